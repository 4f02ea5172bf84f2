#pragma once

// The notes of the EQ exchange in words: each language's sentences are a table (note_phrases.h)
// that puts the code's arguments in its own order and punctuation; the numbers are written the
// same way in every language.

#include <string>

#include "eq_exchange/eq_note.h"

namespace qv::eq_exchange {

std::string EnglishNote(const Note& note);
std::string SimplifiedChineseNote(const Note& note);
std::string TraditionalChineseNote(const Note& note);

// The note in `language` (the program's language index: 0 simplified Chinese, 1 traditional
// Chinese, 2 English; anything else English).
std::string NoteText(const Note& note, int language);
// The same, after the line it is about ("line 3: ..."), when it has one.
std::string NoteWithLine(const Note& note, int language);
// "line 3" in `language`.
std::string LineName(int line, int language);

// A crossover code as the output page names it: "Butterworth 24 dB/Oct", "6 dB/Oct", "off"; the
// number itself ("code 7") for a code outside the table.
std::string CrossoverName(int code, int language);
// A crossover's setting: its name and where it lies ("Butterworth 24 dB/Oct at 80 Hz"); an "off"
// crossover is only "off".
std::string CrossoverSetting(int code, double frequency, int language);

}  // namespace qv::eq_exchange
