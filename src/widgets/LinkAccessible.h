#pragma once

#include <QAccessibleWidget>

// What a screen reader is told about a link caption: a link with its caption as its name,
// whose description says where it leads ("Opens your mail program ...", set by the link),
// and whose press action opens it.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(QWidget *link);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Installed once, by the first link made.
    static void installFactory();
};
