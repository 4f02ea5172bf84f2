#pragma once

#include <QImage>

#include <map>

class QPainter;

namespace qv::skin {

// Paints the program's icon into the painter's square of kIcon's size (64 x 64) from its origin;
// a scaled painter gives the other sizes, and an SVG painter the scalable one.
void PaintIcon(QPainter& painter);

// Draws every skin image of the program, keyed by its resource number. The artwork is made of
// shapes only (no fonts), so it comes out the same on every machine.
std::map<int, QImage> DrawAllSkins();

}  // namespace qv::skin
