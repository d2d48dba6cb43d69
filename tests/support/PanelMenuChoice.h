#pragma once

#include "support/TestSupport.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace tolvo::test {

// Opens the field's menu with a click on its face and picks the item with that title, then runs
// what the pick posted. Only for suites over the panel kit.
inline void choosePanelMenuItem(PanelMenuField* field, const QString& title)
{
    QTest::mouseClick(field->face(), Qt::LeftButton);
    QMenu* menu = field->openedMenu();
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions()) {
        if (action->text() == title) {
            action->trigger();
            menu->close();
            drainEvents();
            return;
        }
    }
    ADD_FAILURE() << "no item " << title.toStdString();
}

} // namespace tolvo::test
