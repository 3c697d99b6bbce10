#pragma once

#include "PixelFont.h"

#include <widgets/WinColor.h>

#include <QPalette>
#include <QString>
#include <QWidget>

// The question window's fixed colours, texts and fonts, shared by its layout and its
// handlers, so that each is written once (the review grid's widths are the grid's own).
namespace Form2Style {

inline const QColor kPageColour = winColor(0xF5F6F7);    // page control, pages, answer panel
inline const QColor kRightColour = winColor(0x80FF80);   // a right option, a right number
inline const QColor kRed = winColor(0x0000FF);           // a wrong number, the wrong verdict, "Failed"
inline const QColor kGreen = winColor(0x008000);         // the right verdict, "Passed"
inline const QColor kButtonFace = winColor(0xF0F4F4);
inline const QColor kButtonHighlight = winColor(0xF48D6A);
inline const QColor kHotTrack = winColor(0x3CC7FF);
// Text on the window's fixed light backgrounds (pages, answer panel, buttons, the jump box)
// is the design's window text, whatever the desktop's palette: a dark theme's light text
// would vanish on them. Controls on the system's colours (the button bar, the explanation
// box, the review grid) follow the palette, text and background together.
inline const QColor kWindowText = QColor(0, 0, 0);

inline const QString kVerdictRight = QStringLiteral("   Your answered right");
inline const QString kVerdictWrong = QStringLiteral("   Your answered wrong");
inline const QString kPassed = QStringLiteral("Passed");
inline const QString kFailed = QStringLiteral("Failed");

inline QFont windowFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 11);
}
inline QFont boldFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 11, true);
}
inline QFont linkFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 11, false, true);
}
inline QFont headingFont()
{
    return pixelFont(QStringLiteral("Times New Roman"), 16, true);
}   // question text, verdict
inline QFont resultFont()
{
    return pixelFont(QStringLiteral("Times New Roman"), 35, true);
}

// A label's (or any widget's) text colour.
inline void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

// A control drawn on a fixed light background: its caption, its text and its indicator
// (a radio button's or check box's) keep the design's colours.
inline void setFixedTextColours(QWidget *widget)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, kWindowText);
    p.setColor(QPalette::ButtonText, kWindowText);
    p.setColor(QPalette::Text, kWindowText);
    p.setColor(QPalette::Base, Qt::white);
    widget->setPalette(p);
}

}   // namespace Form2Style
