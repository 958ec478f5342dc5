#include "base/colours.h"

#include <algorithm>
#include <cmath>

namespace stampel {

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor warningColour(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor window = palette.color(QPalette::Window);
    const auto readable = [&](const QColor& c) {
        return contrastRatio(c, base) >= 4.5 && contrastRatio(c, window) >= 4.5;
    };
    // The dark red of light desktops; on a dark one, reds ever lighter until
    // one reads on both backgrounds.
    const QColor dark(0xc0, 0x00, 0x00);
    if (readable(dark))
        return dark;
    for (int lightness = 140; lightness <= 240; lightness += 10) {
        const QColor light = QColor::fromHsl(0, 255, lightness);
        if (readable(light))
            return light;
    }
    // Backgrounds of middling brightness: the text colour itself reads.
    return palette.color(QPalette::Text);
}

}  // namespace stampel
