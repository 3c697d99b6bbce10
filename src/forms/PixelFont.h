#pragma once

#include <QFont>
#include <QString>

// Fonts are given as character heights in pixels, as the windows were laid out.
inline QFont pixelFont(const QString &family, int pixels, bool bold = false, bool underline = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}
