/*
 * Computes the accessibility contrast measure on packed 0xRRGGBB colours. readableOn() moves a
 * text colour toward black or white in 64 steps until it reaches the required ratio.
 */
#include "ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double channel(quint32 value)
{
    const double c = value / 255.0;
    // The guidelines' piecewise conversion of an encoded channel (0..1) to linear light.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

quint32 mix(quint32 from, quint32 to, int step, int steps)
{
    quint32 out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((from >> shift) & 0xFF);
        const int b = int((to >> shift) & 0xFF);
        // Each channel is interpolated in integers, truncated toward zero. Halfway (step 32 of 64)
        // from 0x80 to 0xFF gives 0x80 + 127*32/64 = 0xBF.
        out |= quint32(a + (b - a) * step / steps) << shift;
    }
    return out;
}

}   // namespace

double relativeLuminance(quint32 rgb)
{
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

double contrastRatio(quint32 a, quint32 b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

quint32 readableOn(quint32 text, quint32 background, double minimum)
{
    // Any bits above the 24 colour bits are dropped first.
    text &= 0xFFFFFF;
    background &= 0xFFFFFF;
    if (contrastRatio(text, background) >= minimum)
        return text;
    const quint32 target =
        contrastRatio(0x000000, background) >= contrastRatio(0xFFFFFF, background) ? 0x000000 : 0xFFFFFF;
    constexpr int kSteps = 64;
    for (int step = 1; step < kSteps; ++step) {
        const quint32 candidate = mix(text, target, step, kSteps);
        if (contrastRatio(candidate, background) >= minimum)
            return candidate;
    }
    // Reached when no intermediate step passes; the pure target colour is returned.
    return target;
}
