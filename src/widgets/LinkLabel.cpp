#include "LinkLabel.h"

#include "ErrorReporter.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>

namespace {
const QColor kVisited(0x80, 0x00, 0x80);   // purple
}

LinkLabel::LinkLabel(const QString &caption, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(caption);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    applyColour();
}

void LinkLabel::setUrl(const QString &url)
{
    m_url = url;
}

bool LinkLabel::openUrl()
{
    if (m_url.isEmpty())
        return false;
    // Tolerant parsing keeps what the URL already encodes ("%20", "%0A") as it is.
    if (!QDesktopServices::openUrl(QUrl(m_url, QUrl::TolerantMode)))
        return false;
    if (!m_visited) {
        m_visited = true;
        applyColour();
    }
    return true;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        ErrorReporter::guard([this] { openUrl(); });
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        ErrorReporter::guard([this] { openUrl(); });
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

QColor LinkLabel::linkColour() const
{
    return m_visited ? kVisited : palette().color(QPalette::Active, QPalette::Highlight);
}

void LinkLabel::applyColour()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, linkColour());
    setPalette(p);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

void LinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange
        && palette().color(QPalette::WindowText) != linkColour())
        applyColour();
}
