// Feeds arbitrary bytes to the receive parser in chunks whose sizes the input chooses, as a
// transport's receive thread would, and checks that the buffer stays bounded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "link/frame.h"
#include "link/link_context.h"
#include "link/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static qv::LinkContext link;
    static bool ready = [] {
        link.moduleText = [](std::string_view text) {
            volatile std::size_t sink = text.size();
            (void)sink;
        };
        return true;
    }();
    (void)ready;
    // Half the inputs arrive while the link thread waits for a reply.
    std::optional<qv::ReplyWait> wait;
    if (size % 2 == 0) wait.emplace(link.state.Replies);

    // The first byte of each chunk gives the chunk's length.
    std::size_t at = 0;
    while (at < size) {
        const std::size_t chunk = std::min<std::size_t>(1 + data[at] % 64, size - at);
        qv::ParseReceived(link, data + at, chunk);
        at += chunk;
        if (link.rx.Size() > qv::kMaxFrameLength) std::abort();
    }
    return 0;
}
