#pragma once

#include <QColor>

// Colours are written as the bank's authors' tools write them: 0x00BBGGRR.
inline QColor winColor(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
