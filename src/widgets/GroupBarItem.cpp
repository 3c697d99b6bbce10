#include "GroupBarItem.h"

#include "ErrorReporter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QtMath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {
constexpr int kIndent = 12;    // caption inset from the group's left edge
constexpr int kRowPadding = 3;
}

GroupBarItem::GroupBarItem(const QString &caption, QWidget *parent)
    : QToolButton(parent)
{
    setText(caption);
    setAutoRaise(true);
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick)
            ErrorReporter::guard([this] { onClick(this); });
    });
}

QSize GroupBarItem::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return {qCeil(captionText().size().width()) + 2 * kIndent, fm.height() + 2 * kRowPadding};
}

const QStaticText &GroupBarItem::captionText() const
{
    if (m_captionText.text() != text() || m_captionFont != font()) {
        m_captionText.setTextFormat(Qt::PlainText);
        m_captionText.setText(text());
        m_captionText.prepare(QTransform(), font());
        m_captionFont = font();
    }
    return m_captionText;
}

QList<GroupBarItem *> GroupBarItem::siblings() const
{
    if (!parentWidget())
        return {const_cast<GroupBarItem *>(this)};
    return parentWidget()->findChildren<GroupBarItem *>(QString(), Qt::FindDirectChildrenOnly);
}

void GroupBarItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    // Moving is all the arrows do: in an exclusive group Qt would also click the next item,
    // and a click here starts a test.
    const QList<GroupBarItem *> items = siblings();
    const int at = int(items.indexOf(this));
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        target = qMax(at - 1, 0);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        target = qMin(at + 1, int(items.size()) - 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = int(items.size()) - 1;
        break;
    default:
        QToolButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (target >= 0 && items[target] != this)
        items[target]->setFocus(Qt::TabFocusReason);
}

void GroupBarItem::focusInEvent(QFocusEvent *event)
{
    // This item becomes the group's stop of the Tab key.
    for (GroupBarItem *item : siblings())
        item->setFocusPolicy(item == this ? Qt::StrongFocus : Qt::ClickFocus);
    QToolButton::focusInEvent(event);
}

void GroupBarItem::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const QPalette &pal = palette();
    const bool selected = isChecked();
    const bool hot = underMouse() && isEnabled();

    if (selected)
        painter.fillRect(rect(), pal.color(QPalette::Highlight));
    else if (isDown())
        painter.fillRect(rect(), pal.color(QPalette::Midlight));

    QFont f = font();
    f.setUnderline(hot && !selected);
    painter.setFont(f);
    QColor textColour = selected ? pal.color(QPalette::HighlightedText)
                                 : hot ? pal.color(QPalette::Highlight)
                                       : pal.color(QPalette::WindowText);
    if (!isEnabled())
        textColour = pal.color(QPalette::Disabled, QPalette::WindowText);
    painter.setPen(textColour);
    const QRect textRect = rect().adjusted(kIndent, 0, -kRowPadding, 0);
    // The common case, a caption that fits and is not underlined, reuses the layout of the
    // size hint. (A static text draws its underline from the left bearing on, so the hot
    // item goes the ordinary way.)
    const QStaticText &caption = captionText();
    if (!f.underline() && caption.size().width() <= textRect.width()) {
        const QFontMetrics fm(f);
        painter.drawStaticText(QPointF(textRect.left(), textRect.top() + (textRect.height() - fm.height()) / 2.0),
                               caption);
    } else {
        const QString shown = QFontMetrics(f).elidedText(text(), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 1, -2, -1);
        focus.backgroundColor = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
        // Shown from the start, not only after a key has moved the focus: the catalogue
        // opens with its first item focused, and the user should see where that is.
        focus.state |= QStyle::State_KeyboardFocusChange;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
