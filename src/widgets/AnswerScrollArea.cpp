#include "AnswerScrollArea.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>

AnswerScrollArea::AnswerScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    // The page shows through beside and below the panel.
    viewport()->setAutoFillBackground(false);
    m_followFocus =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
}

AnswerScrollArea::~AnswerScrollArea()
{
    disconnect(m_followFocus);
}

void AnswerScrollArea::setPanel(QWidget *panel)
{
    setWidget(panel);
    panel->installEventFilter(this);
    updateGeometry();
}

QSize AnswerScrollArea::sizeHint() const
{
    const int height = widget() ? widget()->height() : 0;
    return {QScrollArea::sizeHint().width(), height + 2 * frameWidth()};
}

QSize AnswerScrollArea::minimumSizeHint() const
{
    // Two options of one line each stay in view (each a line and 5 pixels, 5 apart).
    const int lines = 2 * (fontMetrics().height() + 10);
    return {verticalScrollBar()->sizeHint().width(), std::min(sizeHint().height(), lines)};
}

bool AnswerScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The panel sizes itself to its options: the layout gives this area its new height.
    if (watched == widget() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().height() != resize->oldSize().height()) {
            // Now, and once more after the layout pass this may be part of, which would
            // otherwise lose the request.
            updateGeometry();
            QMetaObject::invokeMethod(
                this, [this] { updateGeometry(); }, Qt::QueuedConnection);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void AnswerScrollArea::followFocus(QWidget *now)
{
    if (now && widget() && widget()->isAncestorOf(now))
        ensureWidgetVisible(now, 0, 5);
}
