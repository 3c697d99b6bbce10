#pragma once

#include <QAccessibleWidget>

// The role a screen reader is told for a plain container of ours. Qt reports a bare
// QWidget as a "filler" and a QFrame as a "frame" (on AT-SPI a top-level window): neither
// says what a window or a panel is.
class RoleAccessible : public QAccessibleWidget
{
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role);

    // `widget` is reported with `role` from now on; call it before the widget is first
    // read (Qt keeps the interface it made first).
    static void assign(QWidget *widget, QAccessible::Role role);
};
