#pragma once

#include <QPlainTextEdit>

class CSharpHighlighter;
class LineNumberGutter;

// The read-only code viewer: a caret-less, selectable, non-wrapping text view with a
// line-number gutter (from 1, room for 4 digits) and C# colouring. Tabs become 4 spaces
// when text is put in. Selected text is white on navy. With the focus, a frame in the
// selection's navy runs around the text.
class CodeViewer : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CodeViewer(QWidget *parent = nullptr);

    void setCode(const QString &code);   // tabs -> 4 spaces, then the whole text
    int gutterWidth() const;             // room for 4 digits plus margins
    CSharpHighlighter *highlighter() const { return m_highlighter; }
    void paintGutter(QPaintEvent *event);   // called by the gutter
    QFont gutterFont() const;

    // The numbers the gutter shows, with their rectangles in gutter coordinates, for the
    // lines in view (what paintGutter draws).
    struct GutterLine
    {
        int number;
        QRect rect;
    };
    QList<GutterLine> gutterLines() const;

    // Shows a sample of every kind of token, in every column phase, in a scratch viewer off
    // the screen, so that the faces the colouring uses (bold, italic) are loaded and their
    // glyphs rasterised before a real viewer first shows code.
    static void warmUpFaces();

    // A few lines of code with the scroll bars: the least a squeezed window leaves it.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A frame around the text shows the focus; the caret stays hidden.
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateGutter(const QRect &rect, int dy);
    // Colours the lines in view that are not coloured yet (see CSharpHighlighter).
    void formatShownBlocks();
    LineNumberGutter *m_gutter;
    CSharpHighlighter *m_highlighter;
    bool m_formattingShownBlocks = false;
};
