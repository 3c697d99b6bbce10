/*
 * Routes every user selection on a PageControl's tab bar to the owner's setActivePageIndex through
 * requestTab, which runs the switch inside ErrorReporter::guard. Mouse presses, arrow, Home and
 * End keys, mnemonics and the wheel each work out a target index, mostly with nextEnabledTab,
 * which skips disabled and hidden tabs. tabSizeHint fixes every tab's height at kTabHeight.
 */
#include "PageTabBar.h"

#include "ErrorReporter.h"
#include "PageControl.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QWheelEvent>

PageTabBar::PageTabBar(PageControl *owner)
    : QTabBar(owner),
      m_owner(owner)
{
    setDrawBase(true);
    setExpanding(false);
}

int PageTabBar::nextEnabledTab(int from, int step, bool wrap) const
{
    const int n = count();
    if (n == 0)
        return -1;
    int i = from;
    // At most n steps, so with wrap each other tab is tried once and `from` itself last; e.g. n=4,
    // from=3, step=+1 tries 0, 1, 2, 3.
    for (int k = 0; k < n; ++k) {
        i += step;
        if (i < 0 || i >= n) {
            if (!wrap)
                return -1;
            // Maps -1 to n-1 and n to 0; Home passes -1 and End passes count(), so their first
            // step lands on 0 or n-1 without wrapping.
            i = (i + n) % n;
        }
        if (isTabEnabled(i) && isTabVisible(i))
            return i;
    }
    return -1;
}

void PageTabBar::requestTab(int index)
{
    // -1 (no tab found) and the current tab stop here, so the owner's callbacks do not run.
    if (index < 0 || index == currentIndex())
        return;
    // A user's action comes from Qt's event code: nothing may be thrown through it.
    ErrorReporter::guard([&] { m_owner->setActivePageIndex(index); });
}

QSize PageTabBar::tabSizeHint(int index) const
{
    return {QTabBar::tabSizeHint(index).width(), kTabHeight};
}

bool PageTabBar::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        // A tab mnemonic (Alt+letter): QTabBar would switch on its own, bypassing the guard.
        const auto *se = static_cast<QShortcutEvent *>(event);
        for (int i = 0; i < count(); ++i) {
            // The first enabled, visible tab whose "&" letter matches the shortcut wins.
            if (isTabEnabled(i) && isTabVisible(i) && QKeySequence::mnemonic(tabText(i)) == se->key()) {
                requestTab(i);
                return true;
            }
        }
    }
    return QTabBar::event(event);
}

void PageTabBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0 && index != currentIndex()) {
            // A press on a disabled tab is still accepted, so the base never sees it.
            if (isTabEnabled(index))
                requestTab(index);
            event->accept();
            return;
        }
    }
    QTabBar::mousePressEvent(event);
}

void PageTabBar::keyPressEvent(QKeyEvent *event)
{
    int target = -2;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        target = nextEnabledTab(currentIndex(), -1, false);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = nextEnabledTab(currentIndex(), +1, false);
        break;
    case Qt::Key_Home:
        target = nextEnabledTab(-1, +1, false);
        break;
    case Qt::Key_End:
        target = nextEnabledTab(count(), -1, false);
        break;
    default:
        QTabBar::keyPressEvent(event);
        return;
    }
    // Checked after the target is found; Ctrl or Alt with these keys leaves the event unhandled so
    // it goes on to the page control.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();   // Ctrl+arrows and the like belong to someone else
        return;
    }
    requestTab(target);
    event->accept();
}

void PageTabBar::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // The larger axis wins; e.g. a delta of (10, -120) gives -120, a step to the next tab, while a
    // positive delta steps back.
    const int d = qAbs(delta.y()) >= qAbs(delta.x()) ? delta.y() : delta.x();
    if (d == 0) {
        event->ignore();
        return;
    }
    requestTab(nextEnabledTab(currentIndex(), d > 0 ? -1 : +1, false));
    event->accept();
}
