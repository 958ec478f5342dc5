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

// The colour of a link (the About box's web address): the palette's own link
// colour, made lighter or darker where it would not read at 4.5:1 on the
// window's background (a dark desktop whose palette keeps a dark blue link).
QColor linkColour(const QPalette& palette);

// `colour` where it reads at `ratio` on `background`; else the same hue, ever
// lighter on a dark background or darker on a light one, until it does.
QColor readableOn(const QColor& colour, const QColor& background, double ratio = 4.5);

// The contrast ratio of two colours as WCAG 2 defines it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The lowest contrast text needs against its background (WCAG 2, level AA).
inline constexpr double kTextContrast = 4.5;

}  // namespace stampel
