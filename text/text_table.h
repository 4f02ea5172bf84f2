#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

// The three languages every user-visible text exists in. The values are stored in the
// "Language" settings file, so they must not change.
enum Language : std::int8_t {
    kSimplifiedChinese = 0,
    kTraditionalChinese = 1,
    kEnglish = 2,
};

inline constexpr int kLanguageCount = 3;

// One text in the three languages, element 0 simplified Chinese, 1 traditional Chinese,
// 2 English. The strings are UTF-8; line breaks are '\n' inside the text, and texts with a
// "%5.0f %%" placeholder are format strings for one floating-point percentage.
struct TextEntry {
    std::array<std::string_view, kLanguageCount> text;

    // A language outside 0..2 reads the English text rather than past the entry.
    constexpr std::string_view operator[](int language) const {
        return text[language >= 0 && language < kLanguageCount ? language : kEnglish];
    }
};

// Every entry of the text table, in table order. The rest of the program names an entry by its
// English text, given beside each constant. Texts with "{0}" take one argument in
// its place.
enum class Txt : std::uint8_t {
    ProgramIsRunning,           // "The Program is Running!"
    Linked,                     // "Linked"
    Linking,                    // "Linking"
    Unlink,                     // "unLink"
    MainVol,                    // "MainVOL"
    No,                         // "NO.:" (the mode number label)
    Save,                       // "Save"
    Load,                       // "Load"
    SaveToPc,                   // "save to pc"
    Delete,                     // "delete"
    LoadToDsp,                  // "load to DSP"
    Browser,                    // "browser"
    ReadDeviceData,             // "Read Device Data:%5.0f %%"
    UpdateDisplayData,          // "Update Display Data:%5.0f %%"
    Tip,                        // "Tip!"
    WhetherToExitProgram,       // "Whether to exit the program!"
    WhetherToResetEq,           // "Whether to reset EQ"
    SaveFailed,                 // "Save Failed!"
    WriteDataFailed,            // "Write Data Failed!"
    ReadDataFailed,             // "Read Data Failed!"
    SaveSuccessfully,           // "Save successfully!"
    NoFiles,                    // "No files。"
    DataHasPassword,            // "The data has a password ."
    WrongFileVersion,           // "Wrong file version。"
    PleaseEnterFileName,        // "Please enter the file name!"
    FileAlreadyExists,          // "File already exists!\n Whether or not covered!"
    DeleteFailedNoFiles,        // "Delete failed.\n no files!"
    NoDevice,                   // "No Device!"
    Warning,                    // "Warning"
    UnableToReadEncryptedMode,  // "Unable to read encrypted mode!"
    EquipmentModelIsWrong,      // "Equipment model is wrong!"
    Mute,                       // "MUTE"
    Geq,                        // "GEQ"
    Peq,                        // "PEQ"
    Hpf,                        // "HPF"
    Freq,                       // "Freq:"
    Type,                       // "Type:"
    Slope,                      // "Slope:"
    Lpf,                        // "LPF"
    Limiter,                    // "Limiter"
    Dbu,                        // "DBu:"
    AtTime,                     // "At.Time:"
    ReTime,                     // "Re.Time:"
    Ratio,                      // "Ratio:"
    Joint,                      // "Joint"
    AllPass,                    // "AllPass"
    Route,                      // "Route"
    Reset,                      // "reset"
    Bypass,                     // "bypass"
    ButterW,                    // "butter_w"
    Bassel,                     // "bassel"
    LinkRi,                     // "link_ri"
    Gain,                       // "Gain:"
    QHl,                        // "Q/HL:"
    PeqLimit,                   // "PEQ/Limit"
    Home,                       // "Home"
    Current,                    // "Current"
    System,                     // "System"
    ClearSuccess,               // "Clear Success!"
    Clear,                      // "Clear"
    NotchPass,                  // "Notch Pass"
    FbeOnOff,                   // "FBE ON/OFF"
    Points,                     // "Points"
    SpeedLabel,  // "Speed " with its trailing blank: the label of the detection-speed setting
    Freqb,       // "FREQB"
    Deep,        // "Deep"
    NotchOn,     // "Notch ON"
    NotchOff,    // "Notch OFF"
    FbeOn,       // "FBE ON"
    FbeOff,      // "FBE OFF"
    SpeedFast,   // "Speed": the fast choice of that setting, beside "Default" and "Slow"
    Default,     // "Default"
    Slow,        // "Slow"
    User,        // "User"
    Meet,        // "Meet"
    Model,       // "Model"
    NoiseGate,   // "Noise Gate"
    ModelName,   // "Model Name"
    MachineModeStorage,          // "Machine mode storage(right mouse menu)"
    ComputerModeStorage,         // "Computer mode storage"
    Computer,                    // "Computer"
    SuccessfullyDelete,          // "Successfully delete!"
    Now,                         // "Now"
    ModifySuccessRestart,        // "Modify success, restart the software to work!"
    UpdateSceneData,             // "Update Scene Data:%5.0f %%"
    InvocationPatternOfFailure,  // "Invocation pattern of failure!"
    Call,                        // "Call"
    // The EQ exchange of the output pages (the response graph's menu and the import dialog).
    ImportEqMenu,           // "Import EQ…"
    ExportEqMenu,           // "Export EQ…"
    CopyEqAsText,           // "Copy EQ as text"
    PasteEq,                // "Paste EQ"
    ImportEq,               // "Import EQ"
    ExportEq,               // "Export EQ"
    ImportEqInto,           // "These filters go to output {0}. Nothing is sent ... before OK."
    JointFollows,           // "Joint is on: output {0} follows."
    Ok,                     // "OK"
    Cancel,                 // "Cancel"
    EqTextFiles,            // "EQ text files (*.txt)"
    AllFiles,               // "All files (*)"
    ParametricEqText,       // "Parametric EQ text (*.txt)"
    ParametricEqTextOff,    // "Parametric EQ text, 0 dB bands as OFF lines (*.txt)"
    MeasurementFilterFile,  // "Measurement program filter file (*.txt)"
    EqNotImported,          // "The EQ text was not imported; nothing was changed."
    KeepLargestGains,       // "Keep the 15 with the largest |gain|?"
    ClipboardHasNoText,     // "The clipboard holds no text."
    FileCannotBeOpened,     // "The file cannot be opened."
    EqWrittenWithNotes,     // "Written. What the text cannot say:"
};

// The entries the program has always had, from ProgramIsRunning to Call, and all of them.
inline constexpr std::size_t kFirstTextCount = 87;
inline constexpr std::size_t kTextCount = 107;
static_assert(static_cast<std::size_t>(Txt::Call) + 1 == kFirstTextCount,
              "the program's first entries keep their places");
static_assert(static_cast<std::size_t>(Txt::EqWrittenWithNotes) + 1 == kTextCount,
              "every entry of the table needs its constant");

// The language in use (text/text_language.h): the program's, English when none is in use.
int GetLanguageIndex();

const TextEntry& Entry(Txt id);

// The text of `id` in the current language.
std::string_view GetText(Txt id);

// The text of `id` in `language`; a language outside 0..2 gives the English text.
std::string_view GetText(Txt id, int language);

// The whole table in declaration order, indexed by the value of `Txt`.
std::span<const TextEntry> TextTable();

}  // namespace qv
