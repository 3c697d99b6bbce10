#include "WindowPlacement.h"

#include <algorithm>

QRect placeWindowFrame(const QRect &frame, const QRect &available, bool resizable)
{
    if (!available.isValid())
        return frame;
    QRect placed = frame;
    // A sizable window never reaches past the area, in either direction: what lies beyond
    // the screen's edge (the bottom bar of commands, say) could not be reached.
    if (resizable)
        placed.setSize(frame.size().boundedTo(available.size()));
    placed.moveCenter(available.center());
    // Too large to fit: the top-left corner stays on the screen.
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    return placed;
}
