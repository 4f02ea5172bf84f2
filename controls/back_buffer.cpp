#include "controls/back_buffer.h"

#include <QPainter>

#include <algorithm>

#include "platform/ui/skin.h"

namespace qv {

namespace {
const QColor kNeutral(240, 240, 240);
}

BackBuffer::BackBuffer(const QRect& extent) {
    Grow(extent.left(), extent.top(), extent.left() + extent.width(),
         extent.top() + extent.height());
}

bool BackBuffer::LoadSkin() {
    m_bReady = false;
    m_image = LoadSkinPng(kSkinMainBackground);
    m_rcExtent = {0, 0, m_image.width(), m_image.height()};
    m_bReady = !m_image.isNull();
    return m_bReady;
}

void BackBuffer::Grow(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    m_rcExtent = {left, top, right, bottom};
    m_image = QImage(std::max(right, 1), std::max(bottom, 1), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(kNeutral);
    m_bReady = true;
}

void BackBuffer::Draw(const QImage& source, int x, int y, int right, int bottom) {
    if (m_rcExtent.right < right || m_rcExtent.bottom < bottom || !m_bReady) {
        Grow(x, y, right, bottom);
    }
    m_rcExtent.right = std::max(m_rcExtent.right, right);
    m_rcExtent.bottom = std::max(m_rcExtent.bottom, bottom);
    if (!m_bReady || source.isNull()) return;
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), source, QRect(0, 0, right - x, bottom - y));
}

void BackBuffer::StretchDraw(const QImage& source, int dstLeft, int dstTop, int dstRight,
                              int dstBottom, int srcLeft, int srcTop, int srcRight, int srcBottom) {
    if (m_rcExtent.bottom < dstBottom || m_rcExtent.right < dstRight || !m_bReady) {
        Grow(dstLeft, dstTop, dstRight, dstBottom);
    }
    if (!m_bReady || source.isNull()) return;
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(QPoint(dstLeft, dstTop), QPoint(dstRight - 1, dstBottom - 1)), source,
                      QRect(QPoint(srcLeft, srcTop), QPoint(srcRight - 1, srcBottom - 1)));
}

}  // namespace qv
