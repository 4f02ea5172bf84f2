#pragma once

// What the note renderers of every language share: filling a pattern, and the numbers and words
// of a note written the same way in every language.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "eq_exchange/eq_note.h"

namespace qv::eq_exchange {

// `pattern` with each "{0}" .. "{9}" replaced by that argument (a missing one by nothing).
std::string Compose(std::string_view pattern, std::initializer_list<std::string> args);
std::string Compose(std::string_view pattern, const std::vector<std::string>& args);

// Number i or word i of a note as text; a note that lacks it gives 0 or nothing, so a note
// made wrongly still reads as a sentence.
class NoteArgs {
  public:
    explicit NoteArgs(const Note& note) : note_(note) {}

    std::string G(std::size_t i) const;        // "%g": 6.8, 0.5412, 1e+30
    std::string Whole(std::size_t i) const;    // a line, a count, a band: 10000
    std::string Hex(std::size_t i) const;      // a byte: 0C
    std::string Hz(std::size_t i) const;       // as the processor shows it: 80.2, 1000
    std::string Signed1(std::size_t i) const;  // a gain set: +12.0
    std::string Fixed2(std::size_t i) const;   // a Q written: 2.40
    std::string Word(std::size_t i) const;
    int Code(std::size_t i) const;  // a crossover code
    // The Qs of a kNoSuchHighPass or kNoSuchLowPass note ("Q 0.5412"), each after the one before
    // it with `separator`, then `firstOrder` when a first-order section is left over.
    std::string Sections(std::string_view separator, std::string_view firstOrder) const;
    double Number(std::size_t i) const;  // the number itself

  private:
    const Note& note_;
};

}  // namespace qv::eq_exchange
