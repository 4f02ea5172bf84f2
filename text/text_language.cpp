#include "text/text_language.h"

#include <mutex>

namespace qv {
namespace {

// The language the short lookups read: the latest TextLanguageInUse's.
std::atomic<const TextLanguage*> LanguageInUse{nullptr};

// The chain of living TextLanguageInUse objects, latest first. Only making and ending one walk
// it; the lookups read LanguageInUse alone.
std::mutex ChainLock;
TextLanguageInUse* Latest = nullptr;

}  // namespace

bool TextLanguage::Set(int language) {
    // Checked as an int: narrowing first would turn 256 into 0 and accept it.
    if (language < 0 || language >= kLanguageCount) return false;
    index_.store(static_cast<std::int8_t>(language), std::memory_order_relaxed);
    return true;
}

TextLanguageInUse::TextLanguageInUse(const TextLanguage& language) : language_(language) {
    const std::lock_guard guard(ChainLock);
    previous_ = Latest;
    Latest = this;
    LanguageInUse.store(&language_);
}

TextLanguageInUse::~TextLanguageInUse() {
    const std::lock_guard guard(ChainLock);
    if (Latest == this) {
        Latest = previous_;
        LanguageInUse.store(Latest != nullptr ? &Latest->language_ : nullptr);
        return;
    }
    // Ended before a later one: the chain skips it and the language in use stays.
    for (TextLanguageInUse* later = Latest; later != nullptr; later = later->previous_) {
        if (later->previous_ == this) {
            later->previous_ = previous_;
            return;
        }
    }
}

int GetLanguageIndex() {
    const TextLanguage* language = LanguageInUse.load();
    return language != nullptr ? language->Index() : kEnglish;
}

}  // namespace qv
