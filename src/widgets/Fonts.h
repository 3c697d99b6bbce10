#pragma once

// Maps the font families the windows are described with ("MS Sans Serif", "Times New Roman",
// "Courier New", "Tahoma", "Verdana") to the nearest families this machine has, through
// Qt's font substitutions. Call once after the application object exists.
void installFontSubstitutions();

class QWidget;

// Draws the printable ASCII characters, off the screen, in every font that `window` and
// its children use, so that their faces are loaded and their glyphs rasterised before the
// window is first shown.
void warmGlyphCaches(const QWidget &window);
