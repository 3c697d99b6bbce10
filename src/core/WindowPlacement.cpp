#include "WindowPlacement.h"

#include <algorithm>

QRect placeWindowFrame(const QRect &frame, const QRect &available, bool resizable)
{
    if (!available.isValid())
        return frame;
    QRect placed = frame;
    // Shrunk only when it overflows both ways (a scaled-up window on a small screen): a
    // window that is only too wide or only too tall keeps its designed size, at the edge.
    if (resizable && frame.width() > available.width() && frame.height() > available.height())
        placed.setSize(available.size());
    placed.moveCenter(available.center());
    // Too large to fit: the top-left corner stays on the screen.
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    return placed;
}
