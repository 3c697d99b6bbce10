#pragma once

#include <QRect>

// Where a window's frame goes on a screen whose available area is `available`: centred,
// and always inside that area. A frame larger than the area is shrunk to it where the window
// may be resized; otherwise its top-left corner stays inside, so that its title bar and its
// first controls can be reached.
QRect placeWindowFrame(const QRect &frame, const QRect &available, bool resizable);
