// The output page's EQ exchange: the response graph's right-click menu, importing EQ text from a
// file or the clipboard through the fidelity report, and exporting or copying the output's EQ.
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdint>
#include <vector>

#include "controls/graph/response_graph.h"
#include "eq_exchange/eq_import.h"
#include "eq_exchange/eq_text_reader.h"
#include "eq_exchange/eq_text_writer.h"
#include "eq_exchange/import_report.h"
#include "eq_exchange/note_text.h"
#include "eq_exchange/output_eq.h"
#include "pages/eq_exchange_menu.h"
#include "pages/eq_file_dialog.h"
#include "pages/eq_import_dialog.h"
#include "pages/output_page.h"
#include "params/page_items.h"
#include "params/slot_map.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_text.h"
#include "presets/file_io.h"

namespace qv {

namespace {

namespace eqx = eq_exchange;
namespace pi = page_item;

// What the exported text names as its writer.
constexpr const char* kProgram = "QV418N";

// The items that hold the output's equaliser and crossovers.
std::vector<int> EqItems() {
    std::vector<int> items;
    for (int item = pi::kBandShapeFirst; item < pi::kBandGainFirst + OutputPage::kBands; ++item) {
        items.push_back(item);
    }
    for (const int item :
         {pi::kHighPassFreq, pi::kHighPassKind, pi::kLowPassFreq, pi::kLowPassKind}) {
        items.push_back(item);
    }
    return items;
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

// A right-click while a marker or a Q handle is being dragged would take the mouse from the drag,
// which would then never see its button released; the drag goes on and the menu stays shut.
void OutputPage::OnGraphMenu(const QPoint& pos) {
    if (graph_->DraggedPoint() >= 0 || graph_->IsLeftQHandleDragged() ||
        graph_->IsRightQHandleDragged()) {
        return;
    }
    // Made at the first right-click, in the language of the moment; relabelled with the page.
    if (eqMenu_ == nullptr) eqMenu_ = new EqExchangeMenu(this);
    switch (eqMenu_->Run(graph_->mapToGlobal(pos))) {
        case EqExchangeMenu::Choice::kImport:
            ImportEqFile();
            break;
        case EqExchangeMenu::Choice::kExport:
            ExportEqFile();
            break;
        case EqExchangeMenu::Choice::kCopy:
            CopyEq();
            break;
        case EqExchangeMenu::Choice::kPaste:
            PasteEq();
            break;
        case EqExchangeMenu::Choice::kFit:
            FitToMeasurement();
            break;
        case EqExchangeMenu::Choice::kNone:
            break;
    }
}

void OutputPage::ImportEqFile() {
    const std::optional<QString> path = AskEqFileToOpen(this);
    if (!path) return;
    const std::string title =
        Utf8(UiText(Txt::ImportEq) + QStringLiteral(": ") + QFileInfo(*path).fileName());
    std::vector<std::uint8_t> bytes;
    // One byte past the limit is enough for the reader to say the file is too large.
    switch (ReadFileBytes(QFile::encodeName(*path).toStdString(), eqx::kMaxTextBytes, bytes)) {
        case FileReadStatus::kOk:
            ImportEqText(std::string(bytes.begin(), bytes.end()), title);
            return;
        case FileReadStatus::kTooLarge:
            ShowNotImported({0, eqx::NoteCode::kFileTooLarge, {}, {}}, title);
            return;
        case FileReadStatus::kMissing:
        case FileReadStatus::kUnreadable:
            ShowMessage(kBoxOk, std::string(GetText(Txt::FileCannotBeOpened)) + "\n" + Utf8(*path),
                        title);
            return;
    }
}

void OutputPage::PasteEq() {
    const std::string title(GetText(Txt::PasteEq));
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        ShowMessage(kBoxOk, GetText(Txt::ClipboardHasNoText), title);
        return;
    }
    ImportEqText(Utf8(text), title);
}

bool OutputPage::ImportEqText(const std::string& text, const std::string& title) {
    if (!IsBuilt()) return false;
    const int language = GetLanguageIndex();
    const eqx::ReadResult read = eqx::ReadEqText(text);
    if (!read.ok) {
        ShowNotImported(read.error, title);
        return false;
    }
    // The report names the crossovers the file leaves as they are.
    eqx::ImportOptions options{.current = ShownEq()};
    eqx::ImportPlan plan = eqx::PlanImport(read.eq, options);
    if (!plan.ok && plan.tooManyBandFilters) {
        const std::string question = eqx::NoteText(plan.error, language) + "\n" +
                                     std::string(GetText(Txt::KeepLargestGains));
        if (ShowMessage(kBoxYesNo, question, title) != kAnswerYes) return false;
        options.keepLargest = true;
        plan = eqx::PlanImport(read.eq, options);
    }
    if (!plan.ok) {
        ShowNotImported(plan.error, title);
        return false;
    }
    const int output = PageNumber() + 1;
    EqImportDialog dialog(this, FromUtf8(title), output, JointIsOn(),
                          FromUtf8(eqx::FormatImportReport(plan, output, language)));
    if (!dialog.Run()) return false;
    ApplyImport(plan);
    return true;
}

// Each value goes out the way an edit of the user's does: the controls and the graph show it,
// then the page reports the item, and the main window writes it (and its "Joint" partner).
void OutputPage::ApplyImport(const eqx::ImportPlan& plan) {
    ApplySlots(eqx::ImportSlotValues(plan, PageNumber()));
}

void OutputPage::ApplySlots(const std::vector<std::pair<int, std::int32_t>>& values) {
    for (const auto& [slot, value] : values) {
        const SlotTarget target = TargetForSlot(slot);
        if (target.kind != SlotTarget::Kind::Page || target.page != PageNumber()) continue;
        ShowItemValue(target.item, value);
        SendItem(target.item);
    }
}

void OutputPage::ShowNotImported(const eqx::Note& why, const std::string& title) {
    ShowMessage(kBoxOk,
                std::string(GetText(Txt::EqNotImported)) + "\n" +
                    eqx::NoteWithLine(why, GetLanguageIndex()),
                title);
}

eqx::OutputEq OutputPage::ShownEq() {
    std::vector<std::int32_t> values(slot_map::kSlotCount, 0);
    for (const int item : EqItems()) {
        const std::optional<int> slot = SlotForPageItem(PageNumber(), item);
        if (slot) values[static_cast<std::size_t>(*slot)] = GetItemValue(item);
    }
    return eqx::ReadOutputEq(values, PageNumber());
}

void OutputPage::ExportEqFile() {
    const std::optional<EqSaveTarget> target = AskEqFileToSave(this);
    if (!target) return;
    eqx::WriteOptions options;
    options.format = target->kind == EqFileKind::kMeasurement ? eqx::TextFormat::kMeasurement
                                                              : eqx::TextFormat::kParametric;
    options.zeroBandsAsOff = target->kind == EqFileKind::kParametricOffLines;
    options.tool = kProgram;
    options.title = "output " + std::to_string(PageNumber() + 1);
    options.date =
        Utf8(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const eqx::WrittenEq written = eqx::WriteEqText(ShownEq(), options);
    const std::vector<std::uint8_t> bytes(written.text.begin(), written.text.end());
    if (!ReplaceFileAtomically(QFile::encodeName(target->path).toStdString(), bytes)) {
        ShowMessage(kBoxOk, GetText(Txt::SaveFailed), GetText(Txt::ExportEq));
        return;
    }
    ShowWrittenNotes(written.notes, Txt::ExportEq);
}

void OutputPage::CopyEq() {
    eqx::WriteOptions options;
    options.tool = kProgram;
    options.title = "output " + std::to_string(PageNumber() + 1);
    const eqx::WrittenEq written = eqx::WriteEqText(ShownEq(), options);
    QGuiApplication::clipboard()->setText(FromUtf8(written.text));
    ShowWrittenNotes(written.notes, Txt::CopyEqAsText);
}

// What the text cannot say (a first-order crossover section written as a comment, a band that
// gives no filter) is told, never dropped.
void OutputPage::ShowWrittenNotes(const std::vector<eqx::Note>& notes, Txt title) {
    if (notes.empty()) return;
    std::string text(GetText(Txt::EqWrittenWithNotes));
    for (const eqx::Note& note : notes) text += "\n" + eqx::NoteText(note, GetLanguageIndex());
    ShowMessage(kBoxOk, text, GetText(title));
}

}  // namespace qv
