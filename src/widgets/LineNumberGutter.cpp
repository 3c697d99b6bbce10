/*
 * A gutter widget whose width hint and painting both come from the owning CodeViewer, which is
 * also its parent.
 */
#include "LineNumberGutter.h"

#include "CodeViewer.h"

LineNumberGutter::LineNumberGutter(CodeViewer *viewer)
    : QWidget(viewer),
      m_viewer(viewer)
{
    setAccessibleName(QStringLiteral("Line numbers"));
}

QSize LineNumberGutter::sizeHint() const
{
    return {m_viewer->gutterWidth(), 0};
}

void LineNumberGutter::paintEvent(QPaintEvent *event)
{
    m_viewer->paintGutter(event);
}
