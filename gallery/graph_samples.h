#pragma once

class QWidget;

namespace qv {

// A 1170 × 325 panel for the gallery: the response graph with peaks, shelves, both crossovers and
// a shaded selected band; beside it a small graph in graphic mode with the equaliser bypassed.
QWidget* MakeGraphSamples(QWidget* parent);

}  // namespace qv
