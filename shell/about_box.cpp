#include "shell/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/skin.h"
#include "platform/ui/ui_text.h"
#include "text/text_table.h"

namespace qv {

namespace {

// The processor model the program is made for; it is also the program's minor version.
constexpr int kModel = 5000;

constexpr LanguageTexts kAboutCaption{"关于", "關於", "About"};
constexpr LanguageTexts kSoftwareVersion{"软件版本 ", "軟件版本 ", "Software version "};

QString VersionText() {
    return QStringLiteral("QV418N") + QStringLiteral("-V6.%1").arg(kModel);
}

}  // namespace

QString BuildStamp() {
    // The compiler's "Mmm dd yyyy" and "hh:mm:ss", taken when this file was compiled.
    static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    const char* time = __TIME__;
    int month = 0;
    for (int m = 0; m < 12; ++m) {
        if (std::strncmp(kMonths + 3 * m, date, 3) == 0) month = m + 1;
    }
    const int day = std::atoi(date + 4);
    const int year = std::atoi(date + 7);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %.5s", year, month, day, time);
    return QString::fromLatin1(stamp);
}

QString AboutCaption() {
    return InLanguage(kAboutCaption);
}

QString AboutText() {
    return InLanguage(kSoftwareVersion) + VersionText() + QStringLiteral("\nVX ") + BuildStamp();
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(AboutCaption() + QStringLiteral(" QV418N"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(LoadSkinPng(kSkinIcon)));
    auto* text = new QLabel(
        QStringLiteral("QV418N ") + VersionText() + QStringLiteral("\n") + BuildStamp(), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
}

}  // namespace qv
