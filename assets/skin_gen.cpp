// Writes the program's skin images as "<number>.png" into the folder given as the only argument.
// The build runs it and embeds the results; the images are never kept in the repository.

#include <QDir>
#include <QString>

#include <cstdio>

#include "assets/skin_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const auto& [id, image] : qv::skin::DrawAllSkins()) {
        const QString path = folder.filePath(QStringLiteral("%1.png").arg(id));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
