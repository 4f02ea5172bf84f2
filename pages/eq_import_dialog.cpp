/*
 * Builds a modal dialog around an import report and turns the user's answer into a bool. The
 * constructor creates the widgets and sizes the window from the report's font; Run then passes the
 * dialog to the installed hook, or opens its own event loop when there is none. The hook is shared
 * by all dialogs of this class and stays until another, possibly empty, one replaces it.
 */
#include "pages/eq_import_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ui_text.h"

namespace qv {

namespace {

EqImportDialogHook& Hook() {
    static EqImportDialogHook hook;
    return hook;
}

QString WithNumber(Txt text, int number) {
    return UiText(text).replace(QStringLiteral("{0}"), QString::number(number));
}

// The report lines up its columns in a fixed-pitch font. In Chinese a font whose Chinese
// characters are exactly two columns wide comes first, so the columns still line up.
QFont ReportFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Families are tried in order, so the system's fixed font is the last resort here.
    if (GetLanguageIndex() != kEnglish) {
        font.setFamilies({QStringLiteral("WenQuanYi Micro Hei Mono"),
                          QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("NSimSun"),
                          font.family()});
    }
    font.setStyleHint(QFont::Monospace);
    return font;
}

}  // namespace

void SetEqImportDialogHook(EqImportDialogHook hook) {
    Hook() = std::move(hook);
}

EqImportDialog::EqImportDialog(QWidget* parent, const QString& title, int output, bool joint,
                               const QString& report)
    : QDialog(parent) {
    setWindowTitle(title);
    setModal(true);

    heading_ = new QLabel(WithNumber(Txt::ImportEqInto, output), this);
    heading_->setWordWrap(true);
    // Names the opposite output: 2 for output 1, otherwise 1. The text stays empty without joint,
    // which JointNote() relies on.
    joint_ =
        new QLabel(joint ? WithNumber(Txt::JointFollows, output == 1 ? 2 : 1) : QString(), this);
    joint_->setWordWrap(true);
    joint_->setStyleSheet(QStringLiteral("font-weight: bold"));
    joint_->setVisible(joint);

    report_ = new QPlainTextEdit(report, this);
    report_->setReadOnly(true);
    // A wrapped line would break the column alignment; long lines scroll sideways instead.
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_->setFont(ReportFont());

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(UiText(Txt::Ok), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(UiText(Txt::Cancel), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(joint_);
    layout->addWidget(report_, 1);
    layout->addWidget(buttons);
    // Wide enough for the report's lines without scrolling, in most cases.
    const QFontMetrics metrics(report_->font());
    resize(metrics.horizontalAdvance(QLatin1Char('0')) * 124, metrics.lineSpacing() * 24);
}

QString EqImportDialog::Heading() const {
    return heading_->text();
}

QString EqImportDialog::JointNote() const {
    return joint_->text();
}

QString EqImportDialog::Report() const {
    return report_->toPlainText();
}

bool EqImportDialog::Run() {
    // An empty hook tests false, and the dialog is then really shown.
    if (Hook()) return Hook()(*this);
    return exec() == QDialog::Accepted;
}

}  // namespace qv
