#pragma once
// The colours the program draws with beyond the palette's own roles, each
// worked out from the palette it is drawn on, so that it reads on light and
// dark desktops alike.

#include <QColor>
#include <QPalette>

namespace stampel {

// The colour of a warning or a failure (the next-run line's warnings, the
// sessions list's failed cells, the tray's alert mark): a red with a contrast
// of at least 4.5:1 against the palette's base and window colours.
QColor warningColour(const QPalette& palette);

// The contrast ratio of two colours as WCAG 2 defines it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace stampel
