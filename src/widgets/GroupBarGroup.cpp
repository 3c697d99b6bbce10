#include "GroupBarGroup.h"

#include "GroupBarItem.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

GroupBarGroup::GroupBarGroup(const QString &caption, QWidget *parent)
    : QWidget(parent),
      m_caption(new QLabel(caption, this)),
      m_itemsLayout(nullptr),
      m_selection(new QButtonGroup(this))
{
    m_selection->setExclusive(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The caption band: bold caption on a gradient, as a task list shows it.
    m_caption->setObjectName(QStringLiteral("groupCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    m_caption->setContentsMargins(8, 4, 8, 4);
    const QColor dark = palette().color(QPalette::Highlight);
    const QColor light = dark.lighter(160);
    m_caption->setStyleSheet(QStringLiteral(
        "QLabel#groupCaption { color: %1;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3);"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; }")
        .arg(palette().color(QPalette::HighlightedText).name(), dark.name(), light.name()));
    outer->addWidget(m_caption);

    // Divider between caption and items.
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    outer->addWidget(divider);

    auto *items = new QWidget(this);
    m_itemsLayout = new QVBoxLayout(items);
    m_itemsLayout->setContentsMargins(0, 4, 0, 4);
    m_itemsLayout->setSpacing(0);
    outer->addWidget(items);
}

QString GroupBarGroup::caption() const
{
    return m_caption->text();
}

GroupBarItem *GroupBarGroup::addItem(const QString &caption)
{
    auto *item = new GroupBarItem(caption, m_itemsLayout->parentWidget());
    // The group is one stop of the Tab key, at its focused item (the first to begin with);
    // the arrow keys move between the items.
    item->setFocusPolicy(m_items.isEmpty() ? Qt::StrongFocus : Qt::ClickFocus);
    m_itemsLayout->addWidget(item);
    m_selection->addButton(item);
    m_items.append(item);
    return item;
}
