/*
 * Applies placeWindowFrame's result to a window. Any shrink of the frame is taken off the client
 * size, since resize() works without the frame, and then the frame's corner is moved.
 */
#include "ScreenPlacement.h"

#include <core/WindowPlacement.h>

#include <QScreen>
#include <QWidget>

void placeOnScreen(QWidget *window, bool resizable)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QRect placed = placeWindowFrame(frame, screen->availableGeometry(), resizable);
    if (placed.size() != frame.size())
        window->resize(window->size() - (frame.size() - placed.size()));
    window->move(placed.topLeft());
}
