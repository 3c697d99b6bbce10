#pragma once

#include <QRect>

// Where a window's frame goes on a screen whose available area is `available`: centred,
// and its top-left corner always inside that area, so that its title bar and first controls
// can be reached. Where the window may be resized, a frame wider or taller than the area is
// shrunk to it in that direction.
QRect placeWindowFrame(const QRect &frame, const QRect &available, bool resizable);
