#pragma once

class QWidget;

// Places a top-level window being shown by placeWindowFrame's rule on the available area of
// its screen (the desktop without panels and docks): centred, its top-left corner on the
// screen, and, where `resizable`, no larger than that area in either direction.
void placeOnScreen(QWidget *window, bool resizable);
