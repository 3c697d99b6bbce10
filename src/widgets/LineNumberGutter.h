#pragma once

#include <QWidget>

class CodeViewer;

// The strip left of the code viewer that shows line numbers; the viewer paints it.
class LineNumberGutter : public QWidget
{
    Q_OBJECT
public:
    explicit LineNumberGutter(CodeViewer *viewer);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CodeViewer *m_viewer;
};
