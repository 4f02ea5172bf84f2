#pragma once

#include <QImage>

namespace qv {

// Resource numbers of the skin images built into the program.
enum SkinId : int {
    kSkinIcon = 128,
    kSkinProgressEmpty = 132,
    kSkinProgressFull = 133,
    kSkinMainBackground = 134,
    kSkinCaptionClose = 135,
    kSkinCaptionMaximise = 136,
    kSkinCaptionMinimise = 137,
    kSkinTab = 138,
    kSkinBand = 140,
    kSkinEqButton = 141,
    kSkinComboBox = 142,
    kSkinMainButton = 143,
    kSkinFader = 144,
};

// The resource path of skin image `id` (":/skin/<id>.png").
QString SkinPath(int id);

// The skin image `id`, or a null image when the program holds none under that number (the
// caller then draws without it).
QImage LoadSkinPng(int id);

}  // namespace qv
