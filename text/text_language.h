#pragma once

#include <atomic>
#include <cstdint>

#include "text/text_table.h"

namespace qv {

// The language the program shows its texts in. The program makes one for its run and puts it in
// use (TextLanguageInUse); start-up and the language list choose it, and the text lookups of every
// thread read it. Tests make their own.
class TextLanguage {
  public:
    TextLanguage() = default;
    TextLanguage(const TextLanguage&) = delete;
    TextLanguage& operator=(const TextLanguage&) = delete;

    int Index() const { return index_.load(std::memory_order_relaxed); }

    // Accepts 0..2 only; any other value returns false and leaves the language as it was.
    bool Set(int language);

  private:
    // Read by the user-interface thread and the link thread without a lock; a single byte
    // written whole, so relaxed ordering is enough.
    std::atomic<std::int8_t> index_{kEnglish};
};

// Puts a language in use for the short lookups (GetText(id), GetLanguageIndex()) for as long as
// it lives; the latest one made that still lives is in use, so when it ends the one before it is
// again, in whatever order they end. With none in use the texts are English. The language must
// outlive every thread that looks texts up while it is in use.
class TextLanguageInUse {
  public:
    explicit TextLanguageInUse(const TextLanguage& language);
    ~TextLanguageInUse();
    TextLanguageInUse(const TextLanguageInUse&) = delete;
    TextLanguageInUse& operator=(const TextLanguageInUse&) = delete;

  private:
    const TextLanguage& language_;
    TextLanguageInUse* previous_;  // the one made before, still living
};

}  // namespace qv
