#include "platform/ui/fonts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Installed by set-up: WenQuanYi Micro Hei covers Chinese; Liberation Sans and Serif have the
// metrics of the Latin families the layout was designed with.
const char* const kCjk = "WenQuanYi Micro Hei";
const char* const kSans = "Liberation Sans";
const char* const kSerif = "Liberation Serif";

struct Substitution {
    const char* family;
    QStringList targets;
};

}  // namespace

void RegisterFontSubstitutions() {
    const Substitution table[] = {
        {"微软雅黑", {kCjk, kSans, "Noto Sans CJK SC", "sans-serif"}},
        {"黑体", {kCjk, kSans, "Noto Sans CJK SC", "sans-serif"}},
        {"宋体", {kCjk, kSans, "Noto Serif CJK SC", "sans-serif"}},
        {"Arial", {kSans, kCjk, "sans-serif"}},
        {"Arial Bold", {kSans, kCjk, "sans-serif"}},
        {"Times New Roman", {kSerif, kCjk, "serif", "sans-serif"}},
    };
    for (const auto& entry : table) {
        const QString family = QString::fromUtf8(entry.family);
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, entry.targets);
    }
}

QFont MakeFont(const QString& family, double pixelSize, int style) {
    QString name = family;
    bool bold = (style & kFontBold) != 0;
    static const QString kBoldSuffix = QStringLiteral(" Bold");
    if (name.endsWith(kBoldSuffix)) {
        name.chop(kBoldSuffix.size());
        bold = true;
    }
    QFont font(name);
    // Qt sizes fonts in whole pixels; the nearest keeps fractional design sizes honest.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    font.setItalic((style & kFontItalic) != 0);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace qv
