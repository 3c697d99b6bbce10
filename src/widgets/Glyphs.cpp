/*
 * Draws the program's small pictures in code onto transparent 16 x 16 pixmaps, each started from
 * blank(). The arrow pictures share rightArrow, which builds a right-pointing polygon inside a
 * box. They also share drawArrow, which mirrors that polygon for a left point and outlines it in a
 * darker shade of its fill. greyed turns any pixmap into a light grey copy of the same shape, and
 * appIcon hands its drawing to an icon engine.
 */
#include "Glyphs.h"

#include "AppIconEngine.h"
#include "WinColor.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr int kSize = 16;
const QColor kBlue(0x1E, 0x50, 0xC8);

QPixmap blank(int size = kSize)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// A fat arrow across a 16 x 16 box pointing right, drawn within `box`.
QPolygonF rightArrow(const QRectF &box)
{
    // The shaft is 36% of the box high and fills the left half; the head runs from the middle to
    // the right edge at full height. For arrow()'s box (1.5, 2.5, 13, 11): cy is 8 and the neck is
    // at x 8. The shaft spans y 6.02 to 9.98, and the tip is at (14.5, 8).
    const qreal l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const qreal cy = (t + b) / 2, h = box.height();
    const qreal neck = l + box.width() * 0.5;
    return QPolygonF({{l, cy - h * 0.18},
                      {neck, cy - h * 0.18},
                      {neck, t},
                      {r, cy},
                      {neck, b},
                      {neck, cy + h * 0.18},
                      {l, cy + h * 0.18}});
}

void drawArrow(QPainter &p, const QRectF &box, const QColor &colour, bool pointLeft)
{
    QPolygonF arrow = rightArrow(box);
    if (pointLeft) {
        // Mirrors each point across the box's vertical centre line, so x becomes left + right - x.
        // With left 1.5 and right 14.5, the tip at 14.5 moves to 1.5.
        for (QPointF &pt : arrow)
            pt.setX(box.left() + box.right() - pt.x());
    }
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawPolygon(arrow);
}

QPixmap arrow(const QColor &colour, bool pointLeft)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel origin puts the 1-pixel outline on pixel centres, so antialiasing keeps it
    // sharp.
    drawArrow(p, QRectF(1.5, 2.5, 13, 11), colour, pointLeft);
    return pm;
}

}   // namespace

namespace Glyphs {

QPixmap doorExit()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The door, open a little, on the left.
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 1));
    p.setBrush(QColor(0xB0, 0x78, 0x40));
    p.drawRect(QRectF(1.5, 1.5, 7, 13));
    p.setBrush(QColor(0xE8, 0xD0, 0x60));
    p.drawEllipse(QPointF(7, 8.5), 0.8, 0.8);
    // The arrow coming in from the right, pointing left at it.
    drawArrow(p, QRectF(7.5, 4.5, 8, 8), kBlue, true);
    return pm;
}

QPixmap arrowLeft(const QColor &color)
{
    return arrow(color, true);
}

QPixmap arrowRight(const QColor &color)
{
    return arrow(color, false);
}

QPixmap finishFlag()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    // The pole.
    p.fillRect(QRect(2, 1, 2, 15), QColor(0x50, 0x50, 0x50));
    // The chequered cloth: 4 x 3 squares of 3 pixels.
    const QRect cloth(4, 2, 12, 9);
    p.fillRect(cloth, Qt::white);
    // A square is black where row plus column is even, so the top-left one is black and the
    // squares alternate. The white fill shows through in the others.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2 == 0)
                p.fillRect(QRect(cloth.left() + col * 3, cloth.top() + row * 3, 3, 3), Qt::black);
    p.setPen(Qt::black);
    // Shrunk by one, because drawing a QRect with a 1-pixel pen covers one pixel more each way.
    // This keeps the outline on the 12 x 9 cloth.
    p.drawRect(cloth.adjusted(0, 0, -1, -1));
    return pm;
}

QPixmap jumpToLine()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    // A page with a folded corner.
    QPolygon page({{5, 1}, {12, 1}, {15, 4}, {15, 15}, {5, 15}});
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawLine(12, 1, 12, 4);
    p.drawLine(12, 4, 15, 4);
    // Its lines, one of them marked.
    for (int y : {4, 6, 10, 12})
        p.fillRect(QRect(7, y, y == 4 ? 4 : 7, 1), QColor(0x90, 0x90, 0x90));
    // A band 3 pixels high behind the line between rows 6 and 10, with a dark stroke inside it, is
    // the marked line.
    p.fillRect(QRect(6, 7, 9, 3), QColor(0xFF, 0xE0, 0x40));
    p.fillRect(QRect(7, 8, 7, 1), QColor(0x30, 0x30, 0x30));
    // The red arrow pointing at the marked line.
    p.setRenderHint(QPainter::Antialiasing);
    // Antialiasing is switched on only for the arrow, so the page and its lines drawn above stay
    // crisp.
    drawArrow(p, QRectF(0.5, 5.5, 6, 6), winColor(0x0000FF), false);
    return pm;
}

QPixmap reviewWindow()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    const QRect frame(1, 2, 14, 12);
    p.fillRect(frame, Qt::white);
    p.fillRect(QRect(1, 2, 14, 3), kBlue);   // title bar
    p.fillRect(QRect(12, 3, 2, 1), Qt::white);
    for (int y : {7, 9, 11}) {
        p.fillRect(QRect(3, y, 2, 1), kBlue);
        p.fillRect(QRect(6, y, 7, 1), QColor(0x40, 0x40, 0x40));
    }
    p.setPen(QColor(0x30, 0x30, 0x60));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    return pm;
}

QPixmap tick()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(winColor(0x008000), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({{3, 8.5}, {6.5, 12}, {13, 4}}));
    return pm;
}

QPixmap cross()
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(winColor(0x0000FF), 2.4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    return pm;
}

QPixmap greyed(const QPixmap &pixmap)
{
    // Converted so that each scan line can be read as 32-bit QRgb values that carry alpha.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Each pixel's grey is 128 plus half its luminance: black gives 128 and white gives
            // 255. Alpha is kept, so the shape stays.
            const int grey = 128 + qGray(c) / 2;   // light grey, shape kept
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    // Keeps the source's device pixel ratio, so the copy is shown at the same logical size.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

QIcon appIcon()
{
    return QIcon(new AppIconEngine);
}

}   // namespace Glyphs
