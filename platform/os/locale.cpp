/*
 * Takes the first of three environment variables that has text; one set to nothing counts as
 * unset.
 */
#include "platform/os/locale.h"

#include <cstdlib>

namespace qv {

std::string SystemLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return {};
}

}  // namespace qv
