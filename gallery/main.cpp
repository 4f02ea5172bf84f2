// qv418n-gallery: every control in its states: the kit sheet above the value sheet. With
// --screenshot FILE it renders both off screen into one PNG and ends.
#include <QApplication>
#include <QScrollArea>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gallery/value_sheet.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
    }
    if (screenshot != nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    qv::RegisterFontSubstitutions();
    QWidget* sheets = qv::MakeGallerySheets();
    if (screenshot == nullptr) {
        QScrollArea window;  // the two sheets are taller than most screens
        window.setWindowTitle(sheets->windowTitle());
        window.setWidget(sheets);
        window.resize(sheets->width() + 24, 900);
        qv::SetMessageOwner(&window);
        window.show();
        return app.exec();
    }

    qv::SetMessageOwner(sheets);
    sheets->show();
    QApplication::processEvents();
    if (!sheets->grab().save(QString::fromLocal8Bit(screenshot), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", screenshot);
        return 1;
    }
    return 0;
}
