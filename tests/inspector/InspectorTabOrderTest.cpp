#include "InspectorFixture.h"
#include "inspector/BackgroundSection.h"
#include "inspector/InspectorView.h"
#include "ui/PanelTabs.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// What the inspector shows, and the steps that take it there once it is on screen.
struct TabOrderCase {
    const char* name;
    std::function<void(InspectorProject&, InspectorView&)> reach;
};

} // namespace

// Inside every section of the inspector Tab goes through the controls as a person reads them,
// rows from the top and each row from the left, and Shift+Tab goes back the same way; from the
// last control of a section Tab goes on to the first of the next.
TEST(InspectorTabOrder, EachSectionIsWalkedInReadingOrder)
{
    const TabOrderCase cases[] = {
        { "scene", [](InspectorProject& p, InspectorView&) { p.selectScene(0); } },
        { "device layer", [](InspectorProject& p, InspectorView&) { p.document->select(p.scene(0).id, p.device(0).id()); } },
        { "text layer", [](InspectorProject& p, InspectorView&) { p.document->select(p.scene(0).id, p.text(0).id()); } },
        // Controls that show once the inspector is up: the gradient's, a link's chip.
        { "scene after choosing a gradient",
            [](InspectorProject& p, InspectorView&) {
                p.selectScene(0);
                p.settle();
                auto* view = QApplication::activeWindow()->findChild<InspectorView*>();
                auto* background = view->sectionAs<BackgroundSection>(InspectorSectionKind::background);
                QWidget* gradient = background->kindTabs()->tabButton(1);
                QTest::mouseClick(gradient, Qt::LeftButton, {}, gradient->rect().center());
            } },
        { "text layer after linking it",
            [](InspectorProject& p, InspectorView&) {
                p.document->select(p.scene(0).id, p.text(0).id());
                p.settle();
                const DataCollection& headlines = p.headlines();
                p.document->setTextLayerLink(DataLink { headlines.id, headlines.fields.get()[0].id, headlines.rows.get()[0].id }, p.text(0).id(), p.scene(0));
                p.document->applyLinks();
            } },
        // The note that stands for the shared sections in another mode is made after them.
        { "scene in another mode",
            [](InspectorProject& p, InspectorView&) {
                p.selectScene(0);
                p.settle();
                p.switchMode(p.de);
            } },
        { "text layer in another mode",
            [](InspectorProject& p, InspectorView&) {
                p.document->select(p.scene(0).id, p.text(0).id());
                p.settle();
                p.switchMode(p.de);
            } },
        // The size section goes in another mode and comes back between the sections that stayed.
        { "scene after a visit to another mode",
            [](InspectorProject& p, InspectorView&) {
                p.selectScene(0);
                p.settle();
                p.switchMode(p.de);
                p.settle();
                p.switchMode(p.en);
            } },
    };
    for (const TabOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        InspectorProject p;
        auto* view = new InspectorView(p.document);
        ShownWidget shown(view, 320);
        shown.window.resize(320, 4000);
        shown.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
        c.reach(p, *view);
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
