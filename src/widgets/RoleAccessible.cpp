/*
 * Gives chosen widgets a fixed accessibility role. assign() stores the role as a dynamic property
 * on the widget and, on its first call, installs a factory with Qt. When Qt builds an interface,
 * the factory answers only for widgets that carry the property, wrapping them in a RoleAccessible
 * with the stored role.
 */
#include "RoleAccessible.h"

#include <QWidget>

namespace {

const char *const kRoleProperty = "kelvoAccessibleRole";

QAccessibleInterface *roleFactory(const QString &className, QObject *object)
{
    Q_UNUSED(className);
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRoleProperty);
    // Returning null for widgets without the property lets Qt use its own interface for them.
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(static_cast<QWidget *>(object), QAccessible::Role(role.toInt()));
}

}   // namespace

RoleAccessible::RoleAccessible(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

void RoleAccessible::assign(QWidget *widget, QAccessible::Role role)
{
    // The static initializer runs on the first call only, so the factory is installed once however
    // many widgets are assigned.
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
    // Setting a name, for one, may have made Qt's interface already: it is replaced.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    if (made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
