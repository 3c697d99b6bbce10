#pragma once

#include "CaptionText.h"

#include <QAbstractButton>
#include <QColor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

// What the option radio button and the option check box share: a Tag, a background colour,
// a hot-track flag, a caption drawn as text, and the read-only switch. While the switch is
// on, every change of the checked state, by the program or by the user, is ignored: the
// mouse and Space do nothing, and a change made by the program is undone at once.
// `Button` is QRadioButton or QCheckBox, `Contents` the style's size type for it.
template <class Button, QStyle::ContentsType Contents> class ReadOnlyOption : public Button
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
    // the width beside the indicator. The line that carries a number box (setBoxedLine) wraps
    // further, so that its last part leaves room for the box.
    QStringList shownCaptionLines() const
    {
        const int width = captionWidth();
        QStringList out;
        const QStringList lines = captionLines(this->text());
        for (int i = 0; i < lines.size(); ++i) {
            QStringList parts = wrapCaptionLine(lines[i], this->font(), width);
            if (i == m_boxedLine && m_boxedPartWidth > 0) {
                const QFontMetrics metrics(this->font());
                if (metrics.horizontalAdvance(parts.last()) > m_boxedPartWidth) {
                    const QString last = parts.takeLast();
                    parts += wrapCaptionLine(last, this->font(), qMin(width, m_boxedPartWidth));
                }
                // A single word too wide to leave room: the box goes on a line of its own.
                if (metrics.horizontalAdvance(parts.last()) > m_boxedPartWidth)
                    parts += QString();
            }
            out += parts;
        }
        return out;
    }

    // Caption line `line` carries a number box `boxHeight` high after its last shown part,
    // which must be no wider than `lastPartWidth` (0: any width). Where a shown line follows
    // that part, it moves down as far as the box needs.
    void setBoxedLine(int line, int lastPartWidth, int boxHeight)
    {
        m_boxedLine = line;
        m_boxedPartWidth = lastPartWidth;
        m_boxHeight = boxHeight;
        this->update();
    }

    // The index among the shown lines of the part that the number box follows; -1 without one.
    int boxedPart() const
    {
        const QStringList lines = captionLines(this->text());
        if (m_boxedLine < 0 || m_boxedLine >= lines.size())
            return -1;
        // The shown lines after the boxed line's parts.
        const int width = captionWidth();
        int after = 0;
        for (int i = m_boxedLine + 1; i < lines.size(); ++i)
            after += int(wrapCaptionLine(lines[i], this->font(), width).size());
        return int(shownCaptionLines().size()) - after - 1;
    }

    // Space below the boxed part, so that the next shown line starts below the box.
    int boxGap() const
    {
        const int part = boxedPart();
        if (part < 0 || part + 1 >= int(shownCaptionLines().size()))
            return 0;
        return qMax(0, m_boxHeight - QFontMetrics(this->font()).height());
    }

    // The top of shown line `index`, in the control's coordinates. The lines stand as the
    // style centres them in a control of the lines' height plus 5; a box after a part below
    // the first line stands in its own band, so that it covers no line above or below it.
    int lineTop(int index) const
    {
        const int part = boxedPart();
        const int lineHeight = QFontMetrics(this->font()).height();
        int top = kCaptionTop + index * lineHeight;
        if (part > 0 && index >= part)
            top += kCaptionTop;
        if (index > part && part >= 0)
            top += boxGap();
        return top;
    }

    // The top of the number box, in the control's coordinates: the top of its part, less
    // the caption's offset (so that on the first line it is the control's own top).
    int boxTop() const
    {
        const int part = boxedPart();
        return part < 0 ? 0 : lineTop(part) - kCaptionTop;
    }

    // The height the control needs for its shown lines and its number box.
    int shownHeight() const
    {
        const int lineHeight = QFontMetrics(this->font()).height();
        const int count = int(shownCaptionLines().size());
        int height = lineTop(count - 1) + lineHeight + (5 - kCaptionTop);
        // A box beside the first line keeps the option at its lines' height plus 5, as every
        // option is (the box may reach into the 5 pixels below it); a box on a later part
        // stands in a band that the option holds.
        if (boxedPart() > 0)
            height = qMax(height, boxTop() + m_boxHeight);
        return height;
    }

    // Where shown line `index` is drawn, in the control's coordinates.
    QRect shownLineRect(int index) const
    {
        const QRect contents = captionRect();
        return QRect(contents.left(), lineTop(index), contents.width(), QFontMetrics(this->font()).height());
    }

    // The width the caption has beside the indicator, at the control's present width.
    int captionWidth() const { return captionRect().width(); }

    QSize sizeHint() const override
    {
        // As Qt measures a button, but on the caption as it is drawn.
        this->ensurePolished();
        QStyleOptionButton opt;
        initStyleOption(&opt);
        QSize size =
            this->style()->itemTextRect(this->fontMetrics(), QRect(), Qt::TextShowMnemonic, false, opt.text).size();
        if (!opt.icon.isNull())
            size = QSize(size.width() + opt.iconSize.width() + 4, qMax(size.height(), opt.iconSize.height()));
        return this->style()->sizeFromContents(Contents, &opt, size, this);
    }

protected:
    // The caption's place beside the indicator.
    QRect captionRect() const
    {
        this->ensurePolished();
        QStyleOptionButton opt;
        Button::initStyleOption(&opt);
        const QStyle::SubElement contents =
            Contents == QStyle::CT_RadioButton ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
        return this->style()->subElementRect(contents, &opt, this);
    }

    void paintEvent(QPaintEvent *event) override
    {
        if (boxedPart() <= 0 && boxGap() <= 0) {
            // The caption as the style draws it, centred in the Part's height.
            Button::paintEvent(event);
            return;
        }
        // The lines below a number box stand lower than the style would put them: the
        // indicator is drawn by the style, the caption line by line here.
        QStylePainter painter(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const bool focused = opt.state & QStyle::State_HasFocus;
        opt.text.clear();
        opt.state &= ~QStyle::State_HasFocus;
        painter.drawControl(Contents == QStyle::CT_RadioButton ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, opt);
        const QStringList lines = shownCaptionLines();
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        QRect drawn;
        for (int i = 0; i < lines.size(); ++i) {
            const QRect place = shownLineRect(i);
            painter.drawItemText(place, flags, this->palette(), this->isEnabled(), lines[i], QPalette::WindowText);
            if (!lines[i].isEmpty())
                drawn |= this->fontMetrics().boundingRect(place, flags, lines[i]);
        }
        if (focused && drawn.isValid()) {
            QStyleOptionFocusRect frame;
            frame.initFrom(this);
            frame.rect = drawn.adjusted(-1, 0, 1, 0);
            frame.backgroundColor = this->palette().color(QPalette::Window);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
        }
    }

    // Called after a change of the checked state that the switch let through.
    virtual void acceptedToggle(bool checked) { Q_UNUSED(checked); }

    void setReadOnlyFlag(bool readOnly) { m_readOnly = readOnly; }

    void nextCheckState() override
    {
        if (!m_readOnly)
            Button::nextCheckState();
    }

    bool hitButton(const QPoint &pos) const override { return !m_readOnly && Button::hitButton(pos); }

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
    static constexpr int kCaptionTop = 2;   // (lines' height + 5 - lines' height) / 2
    int m_boxedLine = -1;
    int m_boxedPartWidth = 0;
    int m_boxHeight = 0;
    bool m_hotTrack = false;
    int m_tag = 0;
    QColor m_color;
};
