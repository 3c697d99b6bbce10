#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The program's 16 x 16 pictures, drawn in code.
namespace Glyphs {
QPixmap doorExit();                        // a door with a blue arrow pointing left at it
QPixmap arrowLeft(const QColor &color);    // blue for Previous
QPixmap arrowRight(const QColor &color);   // blue for Next, red for Next Incorrect
QPixmap finishFlag();                      // a chequered finish flag (End testing)
QPixmap jumpToLine();                      // a page with a red arrow pointing at a marked line
QPixmap reviewWindow();                    // a window with a blue title bar and a list
QPixmap tick();                            // a green tick (0x008000) on transparent
QPixmap cross();                           // a red cross (0x0000FF in Windows order: pure red) on transparent
QPixmap greyed(const QPixmap &pixmap);     // the disabled-state copy
QIcon appIcon();                           // the program's icon
}   // namespace Glyphs
