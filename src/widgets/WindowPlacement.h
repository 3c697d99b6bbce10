#pragma once

class QWidget;

// Moves a top-level window so that its frame is centred in the available area of the
// screen it is on (the desktop without panels and docks). For a window being shown.
void centreOnScreen(QWidget *window);
