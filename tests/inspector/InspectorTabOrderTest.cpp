#include "InspectorFixture.h"
#include "inspector/InspectorView.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace tolvo;
using namespace tolvo::test;

namespace {

struct SelectionCase {
    const char* name;
    std::function<void(InspectorProject&)> select;
};

} // namespace

// Inside every section of the inspector Tab goes through the controls as a person reads them,
// line by line from the top and each line from the left, and Shift+Tab goes back the same way.
TEST(InspectorTabOrder, EachSectionIsWalkedInReadingOrder)
{
    const SelectionCase cases[] = {
        { "scene", [](InspectorProject& p) { p.selectScene(0); } },
        { "device layer", [](InspectorProject& p) { p.document->select(p.scene(0).id, p.device(0).id()); } },
        { "text layer", [](InspectorProject& p) { p.document->select(p.scene(0).id, p.text(0).id()); } },
        // The size section goes in another mode and comes back between the sections that stayed.
        { "scene after a visit to another mode",
            [](InspectorProject& p) {
                p.selectScene(0);
                p.settle();
                p.switchMode(p.de);
                p.settle();
                p.switchMode(p.en);
            } },
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        InspectorProject p;
        auto* view = new InspectorView(p.document);
        ShownWidget shown(view, 320);
        shown.window.resize(320, 4000);
        QApplication::setActiveWindow(&shown.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
        c.select(p);
        p.settle();
        for (QWidget* section : view->shownSections()) {
            const std::vector<QWidget*> order = tabStopsInReadingOrder(section);
            if (order.empty())
                continue;
            SCOPED_TRACE(section->metaObject()->className());
            const std::vector<QWidget*> forward = tabWalk(section, order.front());
            EXPECT_EQ(widgetNames(forward), widgetNames(order));
            const std::vector<QWidget*> backward = tabWalk(section, order.back(), true);
            EXPECT_EQ(widgetNames(backward), widgetNames({ order.rbegin(), order.rend() }));
        }
        const std::vector<QWidget*> all = tabStopsInReadingOrder(view);
        EXPECT_EQ(widgetNames(tabWalk(view, all.front())), widgetNames(all)) << "whole column";
    }
}
