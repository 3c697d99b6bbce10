#include "OptionCheckBox.h"

#include "CaptionText.h"

#include <QKeyEvent>
#include <QStyle>
#include <QSignalBlocker>
#include <QStyleOptionButton>

OptionCheckBox::OptionCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    connect(this, &QAbstractButton::toggled, this, &OptionCheckBox::onToggled);
}

void OptionCheckBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void OptionCheckBox::setColor(const QColor &color)
{
    m_color = color;
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(color.isValid());
    QPalette p = palette();
    p.setColor(QPalette::Window, color.isValid() ? color : QPalette().color(QPalette::Window));
    setPalette(p);
}

void OptionCheckBox::nextCheckState()
{
    if (!m_readOnly)
        QCheckBox::nextCheckState();
}

bool OptionCheckBox::hitButton(const QPoint &pos) const
{
    return !m_readOnly && QCheckBox::hitButton(pos);
}

void OptionCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

bool OptionCheckBox::event(QEvent *event)
{
    // The caption is text from the bank: an "&" in it is no keyboard shortcut.
    if (event->type() == QEvent::Shortcut)
        return true;
    return QCheckBox::event(event);
}

QSize OptionCheckBox::sizeHint() const
{
    // As Qt measures a button, but on the caption as it is drawn.
    ensurePolished();
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QSize size = style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, false, opt.text).size();
    if (!opt.icon.isNull())
        size = QSize(size.width() + opt.iconSize.width() + 4, qMax(size.height(), opt.iconSize.height()));
    return style()->sizeFromContents(QStyle::CT_CheckBox, &opt, size, this);
}

void OptionCheckBox::initStyleOption(QStyleOptionButton *option) const
{
    QCheckBox::initStyleOption(option);
    option->text = displayCaption(option->text);
}

void OptionCheckBox::onToggled(bool checked)
{
    if (!m_readOnly || m_reverting)
        return;
    m_reverting = true;
    {
        const QSignalBlocker block(this);
        setChecked(!checked);
    }
    m_reverting = false;
}
