#pragma once

#include <QRect>

// Where a window's frame goes on a screen whose available area is `available`: centred,
// and its top-left corner always inside that area, so that its title bar and first controls
// can be reached. A frame larger than the area both ways (a scaled-up window on a small
// screen) is shrunk to the area where the window may be resized.
QRect placeWindowFrame(const QRect &frame, const QRect &available, bool resizable);
