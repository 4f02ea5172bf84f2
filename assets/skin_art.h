#pragma once

#include <QImage>

#include <map>

namespace qv::skin {

// Draws every skin image of the program, keyed by its resource number. The artwork is made of
// shapes only (no fonts), so it comes out the same on every machine.
std::map<int, QImage> DrawAllSkins();

}  // namespace qv::skin
