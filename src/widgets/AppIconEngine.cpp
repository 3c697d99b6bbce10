/*
 * Draws the program's icon as vector shapes on a 256-unit grid scaled to any requested rectangle,
 * so one drawing serves every size. pixmap() renders through paint() into a transparent pixmap and
 * keeps the result per size in the shared QPixmapCache. Mode and state are passed along but the
 * drawing ignores them. The engine holds no state, so a clone is simply a new engine.
 */
#include "AppIconEngine.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygonF>

void AppIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State)
{
    // Drawn on a 256 x 256 grid, scaled to the rectangle.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // Each axis scales on its own: a 32 x 16 rectangle gives factors 0.125 and 0.0625 and squashes
    // the drawing vertically.
    painter->scale(rect.width() / 256.0, rect.height() / 256.0);

    QLinearGradient face(0, 8, 0, 248);
    face.setColorAt(0, QColor(0x3C, 0x7D, 0xE0));
    face.setColorAt(1, QColor(0x1A, 0x3E, 0x8C));
    painter->setPen(Qt::NoPen);
    painter->setBrush(face);
    painter->drawRoundedRect(QRectF(8, 8, 240, 240), 46, 46);

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(0x7C, 0xE0, 0x6A), 23, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(QPolygonF({{41, 77}, {72, 108}, {123, 41}}));

    // "C": an arc of radius 40 from (116, 146) round the left to (116, 202).
    const QPointF centre(116 - 28.566, 174);
    const QRectF circle(centre.x() - 40, centre.y() - 40, 80, 80);
    QPainterPath c;
    c.arcMoveTo(circle, 44.43);
    // The sweep of 271.14° is 360 − 2 × 44.43, running counter-clockwise from the upper end round
    // the left to the lower one.
    c.arcTo(circle, 44.43, 271.14);
    painter->setPen(QPen(Qt::white, 21, Qt::SolidLine, Qt::RoundCap));
    painter->drawPath(c);

    // "#"
    painter->setPen(QPen(Qt::white, 13, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(QPointF(162, 136), QPointF(152, 212));
    painter->drawLine(QPointF(192, 136), QPointF(182, 212));
    painter->drawLine(QPointF(141, 160), QPointF(204, 160));
    painter->drawLine(QPointF(137, 188), QPointF(200, 188));
    painter->restore();
}

QPixmap AppIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    // An empty size gets a null pixmap and leaves the cache untouched.
    if (size.isEmpty())
        return QPixmap();
    // The key holds only the size, which suits a drawing that is the same in every mode and state.
    const QString cacheKey = QStringLiteral("kelvo-app-icon-%1x%2").arg(size.width()).arg(size.height());
    QPixmap pm;
    if (QPixmapCache::find(cacheKey, &pm))
        return pm;
    pm = QPixmap(size);
    // Transparent, so the corners outside the rounded square stay see-through.
    pm.fill(Qt::transparent);
    {
        // The painter lives in its own scope so painting has ended before the pixmap is cached and
        // returned.
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
    }
    QPixmapCache::insert(cacheKey, pm);
    return pm;
}

QIconEngine *AppIconEngine::clone() const
{
    return new AppIconEngine;
}

QString AppIconEngine::key() const
{
    return QStringLiteral("KelvoAppIcon");
}
