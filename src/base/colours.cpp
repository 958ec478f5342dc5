/*
 * Works out the WCAG 2 contrast of two colours from their relative luminance, and uses it to pick
 * warning and link colours that read on a palette's backgrounds, stepping lightness until the
 * ratio is met.
 */
#include "base/colours.h"

#include <algorithm>
#include <cmath>

namespace stampel {

namespace {

// Turns a gamma-encoded sRGB channel (0 to 1) into linear light; small values follow the straight
// segment.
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
    // The brighter over the darker, so the argument order does not matter: white on black gives
    // 1.05 / 0.05 = 21.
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
    // Hue 0, full saturation, lightness 140 to 240 in steps of 10: eleven tries before the
    // fallback.
    for (int lightness = 140; lightness <= 240; lightness += 10) {
        const QColor light = QColor::fromHsl(0, 255, lightness);
        if (readable(light))
            return light;
    }
    // Backgrounds of middling brightness: the text colour itself reads.
    return palette.color(QPalette::Text);
}

QColor readableOn(const QColor& colour, const QColor& background, double ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    // A luminance of 0.18 splits backgrounds into dark and light; the hue is brightened on a dark
    // one and darkened on a light one.
    const bool darkBackground = luminance(background) < 0.18;
    const QColor hsl = colour.toHsl();
    int lightness = hsl.lightness();
    while (darkBackground ? lightness < 255 : lightness > 0) {
        lightness = darkBackground ? std::min(255, lightness + 5) : std::max(0, lightness - 5);
        const QColor c = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (contrastRatio(c, background) >= ratio)
            return c;
    }
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

QColor linkColour(const QPalette& palette)
{
    return readableOn(palette.color(QPalette::Link), palette.color(QPalette::Window), kTextContrast);
}

}  // namespace stampel
