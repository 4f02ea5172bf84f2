// qv418n-gallery: every control of the kit in its states. With --screenshot FILE it renders the
// window off screen into a PNG and ends.
#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gallery/gallery_window.h"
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
    qv::GalleryWindow window;
    qv::SetMessageOwner(&window);
    window.show();
    if (screenshot == nullptr) return app.exec();

    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(screenshot), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", screenshot);
        return 1;
    }
    return 0;
}
