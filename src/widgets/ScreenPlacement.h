#pragma once

class QWidget;

// Places a top-level window being shown by placeWindowFrame's rule on the available area of
// its screen (the desktop without panels and docks): centred, its top-left corner on the
// screen, and, where `resizable`, shrunk to an area smaller than it both ways.
void placeOnScreen(QWidget *window, bool resizable);
