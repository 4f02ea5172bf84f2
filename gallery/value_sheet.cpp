/*
 * Arranges the value control panels on a dark sheet, then stacks that sheet under the kit window.
 * Positions are worked out from the panels' sizes, so each panel must have its final size before
 * the next is placed.
 */
#include "gallery/value_sheet.h"

#include <QPainter>
#include <QVBoxLayout>

#include "gallery/band_samples.h"
#include "gallery/fader_samples.h"
#include "gallery/gallery_window.h"
#include "gallery/numeric_samples.h"
#include "gallery/graph_samples.h"

namespace qv {

namespace {

constexpr int kSheetWidth = 1209;
constexpr int kGap = 12;

}  // namespace

ValueSheet::ValueSheet(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x14, 0x17, 0x1b));
    setPalette(dark);

    // row 1: the band strips at the left, faders above numeric boxes at the right
    QWidget* band = MakeBandSamples(this);
    band->move(kGap, kGap);
    QWidget* fader = MakeFaderSamples(this);
    fader->move(band->x() + band->width() + kGap, kGap);
    QWidget* numeric = MakeNumericSamples(this);
    numeric->move(fader->x(), fader->y() + fader->height());
    // The right column is 190 + 130 = 320 high, so a lower band panel leaves the graphs at y = 12
    // + 320 + 12 = 344.
    const int row1 = std::max(band->height(), fader->height() + numeric->height());

    // row 2: the response graph
    QWidget* graphs = MakeGraphSamples(this);
    graphs->move(kGap, kGap + row1 + kGap);
    setFixedSize(kSheetWidth, graphs->y() + graphs->height() + kGap);
}

QWidget* MakeGallerySheets() {
    auto* sheets = new QWidget;
    auto* column = new QVBoxLayout(sheets);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Both sheets are created without a parent; the layout makes them children of the container,
    // which the caller receives.
    column->addWidget(new GalleryWindow);
    column->addWidget(new ValueSheet);
    sheets->setWindowTitle(QStringLiteral("QV418N control gallery"));
    return sheets;
}

}  // namespace qv
