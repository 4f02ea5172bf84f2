#pragma once

// The text files the client reads and writes (EQ texts, tuning texts): files, or standard input
// and output.

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

struct CliContext;

// The text of `file`, or of standard input for "-", kept to at most one byte past maxBytes (the
// reader then refuses it), or an exit status: 4 when the file cannot be read, 2 when it is larger
// than maxBytes, with `kind` ("an EQ file") naming what the file should have been.
int ReadTextInput(const std::string& file, std::size_t maxBytes, std::string_view kind,
                  std::string& text, CliContext& context);

// The text on standard output (no file named) or in `outFile`, replaced in one step: 0, or 5
// when the file cannot be written.
int WriteTextOutput(const std::string& outFile, const std::string& text, CliContext& context);

}  // namespace qv
