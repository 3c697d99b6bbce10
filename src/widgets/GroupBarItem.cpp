/*
 * A click selects the item in its group first, then guards onClick.
 */
#include "GroupBarItem.h"

#include "ErrorReporter.h"
#include "GroupBarGroup.h"

void GroupBarItem::click()
{
    if (m_group)
        m_group->setSelectedItem(this);
    if (onClick)
        ErrorReporter::guard([this] { onClick(this); });
}
