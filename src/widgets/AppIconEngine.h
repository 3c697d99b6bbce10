#pragma once

#include <QIconEngine>

// The program's icon, drawn at whatever size is asked for and only when it is asked for:
// a tick over "C#" on a blue rounded square, the same drawing as the installed scalable
// icon. The letters are strokes, so no font is needed.
class AppIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
};
