#pragma once

#include "CaptionText.h"

#include <QAbstractButton>
#include <QColor>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>

// What the option radio button and the option check box share: a Tag, a background colour,
// a hot-track flag, a caption drawn as text, and the read-only switch. While the switch is
// on, every change of the checked state, by the program or by the user, is ignored: the
// mouse and Space do nothing, and a change made by the program is undone at once.
// `Button` is QRadioButton or QCheckBox, `Contents` the style's size type for it.
template <class Button, QStyle::ContentsType Contents>
class ReadOnlyOption : public Button
{
public:
    explicit ReadOnlyOption(QWidget *parent)
        : Button(parent)
    {
        QObject::connect(this, &QAbstractButton::toggled, this, [this](bool checked) { toggledTo(checked); });
    }

    bool isReadOnly() const { return m_readOnly; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QColor color() const { return m_color; }
    void setHotTrack(bool on) { m_hotTrack = on; }
    bool hotTrack() const { return m_hotTrack; }

    void setColor(const QColor &color)
    {
        m_color = color;
        this->setBackgroundRole(QPalette::Window);
        this->setAutoFillBackground(color.isValid());
        QPalette p = this->palette();
        p.setColor(QPalette::Window, color.isValid() ? color : QPalette().color(QPalette::Window));
        this->setPalette(p);
    }

    // The caption as the control shows it: each caption line wrapped at word boundaries to
    // the width beside the indicator.
    QStringList shownCaptionLines() const
    {
        const int width = captionWidth();
        QStringList out;
        for (const QString &line : captionLines(this->text()))
            out += wrapCaptionLine(line, this->font(), width);
        return out;
    }

    // The width the caption has beside the indicator, at the control's present width.
    int captionWidth() const
    {
        this->ensurePolished();
        QStyleOptionButton opt;
        Button::initStyleOption(&opt);
        const QStyle::SubElement contents = Contents == QStyle::CT_RadioButton ? QStyle::SE_RadioButtonContents
                                                                               : QStyle::SE_CheckBoxContents;
        return this->style()->subElementRect(contents, &opt, this).width();
    }

    QSize sizeHint() const override
    {
        // As Qt measures a button, but on the caption as it is drawn.
        this->ensurePolished();
        QStyleOptionButton opt;
        initStyleOption(&opt);
        QSize size = this->style()->itemTextRect(this->fontMetrics(), QRect(), Qt::TextShowMnemonic, false, opt.text).size();
        if (!opt.icon.isNull())
            size = QSize(size.width() + opt.iconSize.width() + 4, qMax(size.height(), opt.iconSize.height()));
        return this->style()->sizeFromContents(Contents, &opt, size, this);
    }

protected:
    // Called after a change of the checked state that the switch let through.
    virtual void acceptedToggle(bool checked) { Q_UNUSED(checked); }

    void setReadOnlyFlag(bool readOnly) { m_readOnly = readOnly; }

    void nextCheckState() override
    {
        if (!m_readOnly)
            Button::nextCheckState();
    }

    bool hitButton(const QPoint &pos) const override
    {
        return !m_readOnly && Button::hitButton(pos);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_readOnly && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
            event->accept();
            return;
        }
        Button::keyPressEvent(event);
    }

    bool event(QEvent *event) override
    {
        // The caption is text from the bank: an "&" in it is no keyboard shortcut.
        if (event->type() == QEvent::Shortcut)
            return true;
        return Button::event(event);
    }

    // The caption as text: CR LF or a lone CR breaks the line, a line too long for the
    // control wraps at word boundaries, "&" shows as it is.
    void initStyleOption(QStyleOptionButton *option) const override
    {
        Button::initStyleOption(option);
        option->text = displayCaption(shownCaptionLines().join(QLatin1Char('\n')));
    }

private:
    void toggledTo(bool checked)
    {
        if (m_reverting)
            return;
        if (!m_readOnly) {
            acceptedToggle(checked);
            return;
        }
        m_reverting = true;
        {
            const QSignalBlocker block(this);
            this->setChecked(!checked);
        }
        m_reverting = false;
    }

    bool m_readOnly = false;
    bool m_reverting = false;
    bool m_hotTrack = false;
    int m_tag = 0;
    QColor m_color;
};
