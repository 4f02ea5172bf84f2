#pragma once

#include <QImage>
#include <QRgb>

#include <array>

#include "controls/graph/graph_geometry.h"

// The response graph's background: black, with the gain and frequency grid and their labels.
// Drawn once per size; every frame starts as a copy of it.

namespace qv::graph {

struct GridLine {
    double frequency;
    const char* label;  // null: no text
    bool major;
};

inline constexpr std::array<GridLine, 28> kGridLines{{
    {19, "20", true},       {30, nullptr, false},   {40, nullptr, false},   {50, "50", false},
    {60, nullptr, false},   {70, nullptr, false},   {80, nullptr, false},   {90, nullptr, false},
    {100, "100", true},     {200, "200", false},    {300, nullptr, false},  {400, nullptr, false},
    {500, "500", false},    {600, nullptr, false},  {700, nullptr, false},  {800, nullptr, false},
    {900, nullptr, false},  {1000, "1K", true},     {2000, "2K", false},    {3000, nullptr, false},
    {4000, nullptr, false}, {5000, "5K", false},    {6000, nullptr, false}, {7000, nullptr, false},
    {8000, nullptr, false}, {9000, nullptr, false}, {10000, "10K", true},   {20000, "20KHz ", true},
}};

// The row of horizontal grid line k (0 = top of the plot .. 6 = bottom).
int GainLineRow(const GraphRect& plot, int k);

// Fills `layer` (the client size) with the grid for this plot.
void DrawGridLayer(QImage& layer, const GraphRect& plot, QRgb lineColour, QRgb textColour);

}  // namespace qv::graph
