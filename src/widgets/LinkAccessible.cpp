/*
 * Exposes LinkLabel widgets to accessibility tools as links: a factory registered once returns a
 * LinkAccessible for them, whose name falls back to the caption, whose value is the URL, and whose
 * press action clicks the label.
 */
#include "LinkAccessible.h"

#include "LinkLabel.h"

namespace {

QAccessibleInterface *linkFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel *>(object));
    return nullptr;
}

}   // namespace

LinkAccessible::LinkAccessible(QWidget *link)
    : QAccessibleWidget(link, QAccessible::Link)
{
}

void LinkAccessible::installFactory()
{
    // The function-local static runs the installation once, however many links call this.
    static const bool installed = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString LinkAccessible::text(QAccessible::Text t) const
{
    const auto *link = static_cast<const LinkLabel *>(widget());
    if (t == QAccessible::Name && link->accessibleName().isEmpty())
        return link->text();
    if (t == QAccessible::Value)
        return link->url();
    return QAccessibleWidget::text(t);
}

QStringList LinkAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void LinkAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction()) {
        static_cast<LinkLabel *>(widget())->click();
        return;
    }
    // Any action other than press goes to the base class.
    QAccessibleWidget::doAction(actionName);
}
