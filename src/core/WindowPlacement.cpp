#include "WindowPlacement.h"

#include <algorithm>

QRect placeWindowFrame(const QRect &frame, const QRect &available, bool resizable)
{
    if (!available.isValid())
        return frame;
    QRect placed = frame;
    if (resizable)
        placed.setSize(placed.size().boundedTo(available.size()));
    placed.moveCenter(available.center());
    // Too large to fit: the top-left corner stays on the screen.
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    return placed;
}
