#pragma once

#include <QtGlobal>

// Contrast between two colours as the Web Content Accessibility Guidelines measure it, on
// colours given as 0xRRGGBB: from 1 (the same luminance) to 21 (black on white). Body text
// wants at least 4.5.
double relativeLuminance(quint32 rgb);
double contrastRatio(quint32 a, quint32 b);

// `text` itself where it has `minimum` against `background`; otherwise the colour nearest to
// it, on the way to black or to white (whichever stands further from the background), that has.
quint32 readableOn(quint32 text, quint32 background, double minimum);
