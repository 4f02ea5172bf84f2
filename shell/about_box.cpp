/*
 * Builds the version texts and the dialog that shows them. The hidden About line and the dialog
 * share VersionText and Stamp, so both give the same version and build time; only the caption and
 * the "Software version" label change with the language.
 */
#include "shell/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/ui/skin.h"
#include "platform/ui/ui_text.h"
#include "text/text_table.h"
#include "version/version.h"

namespace qv {

namespace {

// The processor model the program is made for; it is also the program's minor version.
constexpr int kModel = 5000;

constexpr LanguageTexts kAboutCaption{"关于", "關於", "About"};
constexpr LanguageTexts kSoftwareVersion{"软件版本 ", "軟件版本 ", "Software version "};

// With kModel at 5000 this gives "QV418N-V6.5000".
QString VersionText() {
    return QStringLiteral("QV418N") + QStringLiteral("-V6.%1").arg(kModel);
}

QString Stamp() {
    // The length is passed along, so the stamp need not end in a null character.
    return QString::fromLatin1(BuildStamp().data(), static_cast<qsizetype>(BuildStamp().size()));
}

}  // namespace

QString AboutCaption() {
    return InLanguage(kAboutCaption);
}

QString AboutText() {
    return InLanguage(kSoftwareVersion) + VersionText() + QStringLiteral("\nVX ") + Stamp();
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(AboutCaption() + QStringLiteral(" QV418N"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(LoadSkinPng(kSkinIcon)));
    auto* text = new QLabel(
        QStringLiteral("QV418N ") + VersionText() + QStringLiteral("\n") + Stamp(), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    // Constructed with the dialog as parent, this layout becomes the dialog's own; addLayout then
    // hands it the row, so neither needs deleting here.
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
}

}  // namespace qv
