#include "platform/ui/skin.h"

namespace qv {

QString SkinPath(int id) {
    return QStringLiteral(":/skin/%1.png").arg(id);
}

QImage LoadSkinPng(int id) {
    QImage image(SkinPath(id));
    if (image.isNull()) return {};
    // One pixel format for every skin keeps the painting paths fast and predictable.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace qv
