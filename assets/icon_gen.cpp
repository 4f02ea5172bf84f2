// Writes the program's icon for the desktop's hicolor theme into the folder given first, under
// the name given second: <folder>/<N>x<N>/apps/<name>.png for each size the menus ask for, and
// <folder>/scalable/apps/<name>.svg. The build runs it; the install copies the folder.

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

#include "assets/skin_art.h"
#include "assets/skin_geometry.h"

namespace {

bool MakeFolder(const QString& path) {
    if (QDir().mkpath(path)) return true;
    std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
    return false;
}

bool WritePng(const QDir& root, const QString& name, int side) {
    const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(side));
    if (!MakeFolder(folder)) return false;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(static_cast<qreal>(side) / qv::skin::kIcon.width,
                static_cast<qreal>(side) / qv::skin::kIcon.height);
        qv::skin::PaintIcon(p);
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool WriteSvg(const QDir& root, const QString& name) {
    const QString folder = root.filePath(QStringLiteral("scalable/apps"));
    if (!MakeFolder(folder)) return false;
    const QString path = QDir(folder).filePath(name + QStringLiteral(".svg"));
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(qv::skin::kIcon.width, qv::skin::kIcon.height));
    svg.setViewBox(QRect(0, 0, qv::skin::kIcon.width, qv::skin::kIcon.height));
    svg.setTitle(QStringLiteral("QV418N"));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    // The icon has no text; a font of its own keeps the generator from writing an unset one
    // (size -1) into every group.
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(12);
    p.setFont(font);
    qv::skin::PaintIcon(p);
    return p.end();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER ICON_NAME\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int side : {48, 128, 256}) {
        if (!WritePng(root, name, side)) return 1;
    }
    return WriteSvg(root, name) ? 0 : 1;
}
