#pragma once

// Maps the font families the windows are described with ("MS Sans Serif", "Times New Roman",
// "Courier New", "Tahoma", "Verdana") to the nearest families this machine has, through
// Qt's font substitutions. Call once after the application object exists.
void installFontSubstitutions();
