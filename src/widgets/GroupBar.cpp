#include "GroupBar.h"

#include "GroupBarGroup.h"
#include "RoleAccessible.h"

#include <QVBoxLayout>

namespace {
constexpr int kGroupBorder = 4;
}

GroupBar::GroupBar(QWidget *parent)
    : QScrollArea(parent),
      m_content(new QWidget)
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The bar itself is no stop of the Tab key: its items are.
    setFocusPolicy(Qt::NoFocus);

    // The bar's background is the window colour (white), as a task list has it.
    m_content->setAutoFillBackground(true);
    // Never wider than the viewport, so that nothing shifts sideways when an item takes the focus.
    m_content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_content->setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(kGroupBorder, kGroupBorder, kGroupBorder, kGroupBorder);
    layout->setSpacing(kGroupBorder);
    layout->addStretch(1);
    setWidget(m_content);
    viewport()->setBackgroundRole(QPalette::Base);
    // What a reader is told: the bar, its viewport and its content are panels.
    RoleAccessible::assign(this, QAccessible::Pane);
    RoleAccessible::assign(viewport(), QAccessible::Pane);
    RoleAccessible::assign(m_content, QAccessible::Pane);
}

GroupBarGroup *GroupBar::addGroup(const QString &caption)
{
    auto *group = new GroupBarGroup(caption, m_content);
    auto *layout = static_cast<QVBoxLayout *>(m_content->layout());
    layout->insertWidget(layout->count() - 1, group);   // before the closing stretch
    return group;
}
