#include "controls/text_box.h"

#include <QFontMetricsF>

namespace qv {

int QtTextFlags(int textFlags) {
    int flags = Qt::TextDontClip;
    if (textFlags & kTextCentre) {
        flags |= Qt::AlignHCenter;
    } else if (textFlags & kTextRight) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    if (textFlags & kTextMiddle) {
        flags |= Qt::AlignVCenter;
    } else if (textFlags & kTextBottom) {
        flags |= Qt::AlignBottom;
    } else {
        flags |= Qt::AlignTop;
    }
    flags |= (textFlags & kTextSingleLine) ? Qt::TextSingleLine : Qt::TextWordWrap;
    return flags;
}

QSizeF MeasureText(const QString& text, const QFont& font, const QRectF& box, int textFlags) {
    return QFontMetricsF(font).boundingRect(box, QtTextFlags(textFlags), text).size();
}

}  // namespace qv
