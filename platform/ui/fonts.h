#pragma once

#include <QFont>
#include <QString>

namespace qv {

// Maps the families the program's texts are designed for onto fonts installed here: a CJK
// family for the Chinese faces, metric-compatible Latin families for the rest, and the generic
// sans-serif family last. Call once after the application object exists (repeating is harmless).
void RegisterFontSubstitutions();

// The two families the skin's texts are designed in: the interface's, and the one of figures in
// edits and the progress panel.
inline const QString kInterfaceFamily = QStringLiteral("微软雅黑");
inline const QString kFigureFamily = QStringLiteral("黑体");

// Font styles as the drawing code names them (bits may be combined).
enum FontStyle : int { kFontRegular = 0, kFontBold = 1, kFontItalic = 2 };

// A font of `family` with a size in pixels. A family named "<name> Bold" is <name> in bold,
// the way the desktop resolves such names.
QFont MakeFont(const QString& family, double pixelSize, int style = kFontRegular);

}  // namespace qv
