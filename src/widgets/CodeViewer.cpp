#include "CodeViewer.h"

#include "CSharpHighlighter.h"
#include "LineNumberGutter.h"
#include "WinColor.h"

#include <core/TextLines.h>

#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>

namespace {
constexpr int kDigits = 4;
constexpr int kGutterLeft = 3;
constexpr int kGutterRight = 5;
constexpr int kEagerBlocks = 100;   // more than a maximised viewer shows
constexpr int kFocusFrameWidth = 2;

QFont courier13()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(13);
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}
}   // namespace

CodeViewer::CodeViewer(QWidget *parent)
    : QPlainTextEdit(parent),
      m_gutter(new LineNumberGutter(this)),
      m_highlighter(new CSharpHighlighter(document()))
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setCursorWidth(0);   // selectable, but no caret
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFont(courier13());
    viewport()->setCursor(Qt::IBeamCursor);
    setAccessibleName(QStringLiteral("Code"));

    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, winColor(0x800000));   // navy
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Window, winColor(0xF0F0F0));   // the gutter, behind its black numbers
    setPalette(p);

    m_gutter->setFont(courier13());
    setViewportMargins(gutterWidth(), 0, 0, 0);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeViewer::updateGutter);

    // A question may hold thousands of lines and the viewer shows a few dozen: the first
    // lines are coloured with the text, the others when they scroll into view, before
    // they are painted.
    // The viewer announces every scroll (by scroll bar, keyboard, mouse wheel or its own
    // cursor) with updateRequest, before it paints.
    m_highlighter->setEagerBlockCount(kEagerBlocks);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeViewer::formatShownBlocks);
}

void CodeViewer::scrollContentsBy(int dx, int dy)
{
    QPlainTextEdit::scrollContentsBy(dx, dy);
    // A scroll moves the painted text, the focus frame with it: paint it again in place.
    if (hasFocus())
        viewport()->update();
}

void CodeViewer::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    const QColor colour = palette().color(QPalette::Highlight);
    const QRect r = viewport()->rect();
    const int w = kFocusFrameWidth;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
    painter.fillRect(QRect(r.left(), r.bottom() + 1 - w, r.width(), w), colour);
    painter.fillRect(QRect(r.left(), r.top(), w, r.height()), colour);
    painter.fillRect(QRect(r.right() + 1 - w, r.top(), w, r.height()), colour);
}

void CodeViewer::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void CodeViewer::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void CodeViewer::setCode(const QString &code)
{
    // The code is taken as lines, the way the bank's text is cut everywhere else: CR LF, CR or
    // LF end a line, and a line break at the very end adds no empty line.
    QString text = splitTextLines(code).join(QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1String("    "));
    setPlainText(text);
    formatShownBlocks();
}

void CodeViewer::formatShownBlocks()
{
    // Colouring a block asks for its repaint, which announces itself again.
    if (m_formattingShownBlocks)
        return;
    m_formattingShownBlocks = true;
    const auto done = qScopeGuard([this] { m_formattingShownBlocks = false; });
    const qreal bottom = viewport()->height();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > bottom)
            break;
        m_highlighter->formatBlock(block);
    }
}

QFont CodeViewer::gutterFont() const
{
    return m_gutter->font();
}

int CodeViewer::gutterWidth() const
{
    const QFontMetrics fm(m_gutter->font());
    return kGutterLeft + fm.horizontalAdvance(QLatin1Char('9')) * kDigits + kGutterRight;
}

void CodeViewer::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    m_gutter->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
    formatShownBlocks();
}

void CodeViewer::updateGutter(const QRect &rect, int dy)
{
    if (dy)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
}

QList<CodeViewer::GutterLine> CodeViewer::gutterLines() const
{
    QList<GutterLine> lines;
    // The gutter's top edge is the viewport's top edge.
    const int bottom = viewport()->height();
    QTextBlock block = firstVisibleBlock();
    const QPointF offset = contentOffset();
    while (block.isValid()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(offset);
        if (geometry.top() > bottom)
            break;
        if (block.isVisible()) {
            lines.append({block.blockNumber() + 1,
                          QRect(0, qRound(geometry.top()), m_gutter->width(), qRound(geometry.height()))});
        }
        block = block.next();
    }
    return lines;
}

QSize CodeViewer::minimumSizeHint() const
{
    constexpr int kLines = 4;
    const int bars = horizontalScrollBar()->sizeHint().height();
    return {gutterWidth() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 40,
            kLines * fontMetrics().lineSpacing() + 2 * frameWidth() + bars + 2 * int(document()->documentMargin())};
}

void CodeViewer::paintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setFont(m_gutter->font());
    painter.setPen(Qt::black);
    for (const GutterLine &line : gutterLines()) {
        if (!line.rect.intersects(event->rect()))
            continue;
        // Top-aligned: the last block is taller by the document's bottom margin, and a
        // centred number would sit lower than its line.
        painter.drawText(line.rect.adjusted(kGutterLeft, 0, -kGutterRight, 0), Qt::AlignRight | Qt::AlignTop,
                         QString::number(line.number));
    }
}

void CodeViewer::warmUpFaces()
{
    const QString ascii = QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                         "abcdefghijklmnopqrstuvwxyz{|}~");
    const QString keywords = QStringLiteral(
        "abstract as base bool break byte case catch char checked class const continue decimal default delegate do "
        "double else enum event explicit extern false finally fixed float for foreach get goto if implicit in int "
        "interface internal is lock long namespace new null object operator out override params private protected "
        "public readonly ref return sbyte sealed set short sizeof stackalloc static string struct switch this throw "
        "true try typeof uint ulong unchecked unsafe ushort using value virtual void volatile where while yield");
    // Short lines, so that the scratch viewer stays small: every character as a comment, a
    // region name and plain code, every keyword, and numbers.
    constexpr int kChunk = 48;
    QStringList sample;
    for (int at = 0; at < ascii.size(); at += kChunk) {
        const QString part = ascii.mid(at, kChunk);
        sample << QStringLiteral("// ") + part << QStringLiteral("#region ") + part << QStringLiteral("x ") + part;
    }
    for (int at = 0; at < keywords.size(); at += kChunk)
        sample << keywords.mid(at, kChunk);
    sample << QStringLiteral("0123456789 0x0123456789ABCDEFabcdef 1.5e10 10L 10UL 1.5f 2.5m 3.5d");

    // Glyphs are cached per fraction of a pixel along the line: shift every line by whole
    // columns, whose widths are fractional, to meet each fraction.
    QStringList lines;
    for (int shift = 0; shift < 4; ++shift)
        for (const QString &line : sample)
            lines << QString(shift, QLatin1Char(' ')) + line;
    CodeViewer scratch;
    const QFontMetrics fm(scratch.font());
    // Room for the longest line beside the gutter and the scroll bar.
    scratch.resize(scratch.gutterWidth() + fm.horizontalAdvance(QString(kChunk + 16, QLatin1Char('M'))) + 20,
                   fm.lineSpacing() * int(lines.size() + 2));
    scratch.setCode(lines.join(QLatin1Char('\n')));
    QImage image(scratch.size(), QImage::Format_RGB32);
    scratch.render(&image);
}
