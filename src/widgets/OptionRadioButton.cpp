#include "OptionRadioButton.h"

#include "CaptionText.h"

#include <QKeyEvent>
#include <QStyle>
#include <QSignalBlocker>
#include <QStyleOptionButton>

OptionRadioButton::OptionRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
    connect(this, &QAbstractButton::toggled, this, &OptionRadioButton::onToggled);
}

void OptionRadioButton::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (readOnly) {
        // Out of the exclusive set, so that checking a sibling cannot uncheck this one
        // and a revert of this one cannot disturb the siblings.
        m_wasAutoExclusive = autoExclusive();
        setAutoExclusive(false);
    } else {
        setAutoExclusive(m_wasAutoExclusive);
    }
}

void OptionRadioButton::setColor(const QColor &color)
{
    m_color = color;
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(color.isValid());
    QPalette p = palette();
    p.setColor(QPalette::Window, color.isValid() ? color : QPalette().color(QPalette::Window));
    setPalette(p);
}

void OptionRadioButton::nextCheckState()
{
    if (!m_readOnly)
        QRadioButton::nextCheckState();
}

bool OptionRadioButton::hitButton(const QPoint &pos) const
{
    return !m_readOnly && QRadioButton::hitButton(pos);
}

void OptionRadioButton::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys would move on and check the next radio button of the set.
    if (m_readOnly && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        event->accept();
        return;
    }
    QRadioButton::keyPressEvent(event);
}

bool OptionRadioButton::event(QEvent *event)
{
    // The caption is text from the bank: an "&" in it is no keyboard shortcut.
    if (event->type() == QEvent::Shortcut)
        return true;
    return QRadioButton::event(event);
}

QSize OptionRadioButton::sizeHint() const
{
    // As Qt measures a button, but on the caption as it is drawn.
    ensurePolished();
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QSize size = style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, false, opt.text).size();
    if (!opt.icon.isNull())
        size = QSize(size.width() + opt.iconSize.width() + 4, qMax(size.height(), opt.iconSize.height()));
    return style()->sizeFromContents(QStyle::CT_RadioButton, &opt, size, this);
}

void OptionRadioButton::initStyleOption(QStyleOptionButton *option) const
{
    QRadioButton::initStyleOption(option);
    option->text = displayCaption(option->text);
}

void OptionRadioButton::onToggled(bool checked)
{
    if (m_reverting)
        return;
    if (!m_readOnly) {
        // Checking one unchecks every other radio button on the same parent, not only
        // the one Qt remembers (a read-only sibling may have kept its check meanwhile).
        if (checked && autoExclusive() && parentWidget()) {
            const auto siblings = parentWidget()->findChildren<OptionRadioButton *>(
                QString(), Qt::FindDirectChildrenOnly);
            for (OptionRadioButton *other : siblings) {
                if (other != this && other->isChecked() && !other->isReadOnly() && other->autoExclusive())
                    other->setChecked(false);
            }
        }
        return;
    }
    m_reverting = true;
    {
        const QSignalBlocker block(this);
        setChecked(!checked);
    }
    m_reverting = false;
}
