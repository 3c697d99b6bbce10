#include "PageControl.h"

#include "ErrorReporter.h"
#include "PageControlStyle.h"
#include "PageTabBar.h"
#include "WinColor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

QString css(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

}   // namespace

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new PageTabBar(this));

    const QColor back = winColor(0xF5F6F7);
    const QColor frame = winColor(0x9C9B91);
    // One style for every page control, alive as long as the application.
    static QPointer<PageControlStyle> style;
    if (!style) {
        style = new PageControlStyle(back, frame);
        style->setParent(QCoreApplication::instance());
    }
    setStyle(style);
    // The tabs are fixed light colours, their captions fixed black. The tabs' look is a style sheet of the tab bar
    // alone: one on the page control would reach every control on the pages and give them the application's font.
    tabBar()->setFont(font());
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 0 10px; margin-right: 1px; color: #000000;"
                                           " border: 1px solid %2; border-bottom: none; background: %1; }"
                                           "QTabBar::tab:selected { border-top: 3px solid %3; }"
                                           "QTabBar::tab:!selected { margin-top: 2px; background: #e4e4e4; }"
                                           "QTabBar::tab:hover { border-top: 3px solid %3; }")
                                .arg(css(back), css(frame), css(winColor(0x3CC7FF))));
}

void PageControl::changeEvent(QEvent *event)
{
    QTabWidget::changeEvent(event);
    // The tab bar has a style sheet of its own, which keeps it from following our font.
    if (event->type() == QEvent::FontChange)
        tabBar()->setFont(font());
}

void PageControl::setActivePageIndex(int index)
{
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    bool allow = true;
    if (onChanging)
        onChanging(index, allow);
    if (!allow)
        return;
    setCurrentIndex(index);
    if (onChange)
        onChange();
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    const auto *bar = static_cast<PageTabBar *>(tabBar());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int target = -2;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (ctrl && event->key() == Qt::Key_Tab)
        target = bar->nextEnabledTab(currentIndex(), shift ? -1 : +1, true);
    else if (ctrl && event->key() == Qt::Key_Backtab)
        target = bar->nextEnabledTab(currentIndex(), -1, true);
    else if (ctrl && event->key() == Qt::Key_PageDown)
        target = bar->nextEnabledTab(currentIndex(), +1, true);
    else if (ctrl && event->key() == Qt::Key_PageUp)
        target = bar->nextEnabledTab(currentIndex(), -1, true);

    if (target == -2) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (target >= 0 && target != currentIndex())
        ErrorReporter::guard([&] { setActivePageIndex(target); });
}
