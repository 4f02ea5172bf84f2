/*
 * Moves a whole text between a command and a file or the standard streams, turning each file
 * failure into a printed reason and an exit status.
 */
#include "cli/text_input.h"

#include <istream>
#include <iterator>
#include <ostream>
#include <vector>

#include "cli/cli_context.h"
#include "cli/preset_commands.h"
#include "presets/file_io.h"

namespace qv {

int ReadTextInput(const std::string& file, std::size_t maxBytes, std::string_view kind,
                  std::string& text, CliContext& context) {
    if (file == "-") {
        // Characters are appended to what `text` already holds, while the file path below replaces
        // it, so callers pass an empty string. With maxBytes 4 the fifth byte is still stored and
        // the loop stops at size 5.
        std::istreambuf_iterator<char> in(context.in);
        const std::istreambuf_iterator<char> end;
        for (; in != end && text.size() <= maxBytes; ++in) text.push_back(*in);
        return 0;  // one byte past the limit is enough for the reader to refuse it
    }
    std::vector<std::uint8_t> bytes;
    switch (ReadFileBytes(file, maxBytes, bytes)) {
        case FileReadStatus::kOk:
            text.assign(bytes.begin(), bytes.end());
            return 0;
        case FileReadStatus::kTooLarge:
            context.err << "qv418n-cli: " << file << ": the file is larger than "
                        << (maxBytes >> 20) << " MiB, more than " << kind << " may hold\n";
            return kUsageError;
        // Both leave the switch for the shared message below; the other cases return by
        // themselves.
        case FileReadStatus::kMissing:
        case FileReadStatus::kUnreadable:
            break;
    }
    return ReportPresetResult(PresetResult::kCannotOpen, file, context.err);
}

int WriteTextOutput(const std::string& outFile, const std::string& text, CliContext& context) {
    if (outFile.empty()) {
        context.out << text;
        return 0;
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!ReplaceFileAtomically(outFile, bytes)) {
        return ReportPresetResult(PresetResult::kCannotCreate, outFile, context.err);
    }
    return 0;
}

}  // namespace qv
