#pragma once

// The notes of one language as data: a sentence pattern for every code, in code order, and the
// few words the arguments of some codes are written with. NoteText (note_text.h) phrases every
// language the same way from these.

#include <array>
#include <cstddef>

#include "eq_exchange/eq_note.h"

namespace qv::eq_exchange {

inline constexpr std::size_t kNoteCodeCount = static_cast<std::size_t>(kLastNoteCode) + 1;

struct NotePhrase {
    NoteCode code;
    const char* pattern;  // "{0}".. stand for the code's arguments
};

struct LanguageNotes {
    std::array<NotePhrase, kNoteCodeCount> phrases;  // entry i is code i
    const char* sectionSeparator;  // between the Qs of kNoSuchHighPass and kNoSuchLowPass
    const char* firstOrder;        // after them, when a first-order section is left over
    const char* highPass;          // the crossover of kHighPassFirstOrder
    const char* lowPass;           // the crossover of kLowPassFirstOrder
};

// True when entry i of the table is code i and has a pattern: no code is missing or repeated.
constexpr bool InCodeOrder(const LanguageNotes& notes) {
    for (std::size_t i = 0; i < kNoteCodeCount; ++i) {
        const NotePhrase& phrase = notes.phrases[i];
        if (static_cast<std::size_t>(phrase.code) != i || phrase.pattern == nullptr) return false;
    }
    return true;
}

extern const LanguageNotes kEnglishNotes;
extern const LanguageNotes kSimplifiedChineseNotes;
extern const LanguageNotes kTraditionalChineseNotes;

}  // namespace qv::eq_exchange
