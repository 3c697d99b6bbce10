#pragma once

#include <QTabWidget>

#include <functional>

// A tab widget whose every switch of the active page, whether the program asks for it,
// the mouse selects a tab, or the keyboard does (arrows or mnemonic on the tab bar,
// Ctrl+Tab, Ctrl+PgUp/PgDown), runs through setActivePageIndex(): onChanging first (it
// may veto), then the switch, then onChange. A switch to the active page runs neither.
class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    void setActivePageIndex(int index);
    int activePageIndex() const { return currentIndex(); }

    std::function<void(int newIndex, bool &allowChange)> onChanging;
    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
};
