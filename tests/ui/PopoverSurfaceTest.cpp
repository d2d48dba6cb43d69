/*
 * Checks how a popover's window is cut depending on whether the screen can blend: without blending
 * it is opaque and masked to its bubble, with blending it is translucent and has no mask. One host
 * and one popover serve both showings, so the switch from one state to the other is covered too.
 * Each override of the screen's answer is set before the popover opens and lasts through the
 * checks.
 */
#include "platform/display/ScreenTranslucency.h"
#include "ui/Popover.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// Pretends the screen can or cannot blend see-through windows while it lives.
struct ScreenTranslucency {
    explicit ScreenTranslucency(bool shows) { setScreenTranslucencyForTesting(shows); }
    // Clears the override instead of restoring an earlier one, so two of these must not overlap.
    ~ScreenTranslucency() { setScreenTranslucencyForTesting(std::nullopt); }
};

struct PopoverHost {
    PopoverHost()
    {
        window.setGeometry(300, 200, 400, 300);
        anchor = new QLabel("Anchor", &window);
        anchor->setGeometry(160, 20, 80, 24);
        window.show();
        popover.setContent(new QLabel("Content that takes some room"));
    }

    void open()
    {
        popover.showFor(anchor, Popover::Placement::below);
        test::spinUntil([&] { return popover.isVisible(); });
    }

    // Declared before the popover and so destroyed after it; the anchor is this window's child and
    // goes with it.
    QWidget window;
    QLabel* anchor = nullptr;
    Popover popover;
};

} // namespace

TEST(Popover, IsAnOpaqueWindowCutToItsBubbleWhereTheScreenCannotBlend)
{
    PopoverHost host;
    {
        const ScreenTranslucency screen(false);
        host.open();
        Popover& popover = host.popover;
        EXPECT_FALSE(popover.testAttribute(Qt::WA_TranslucentBackground));
        const QRegion shape = popover.mask();
        // The arrow points up, so the bubble's upper corners lie below its tip: a tip at y = 0
        // puts these probes at y = 8.
        const int arrowRoom = popover.mapFromGlobal(popover.arrowTip()).y() + 8;
        for (const QPoint corner : { QPoint(0, arrowRoom), QPoint(popover.width() - 1, arrowRoom), QPoint(0, popover.height() - 1),
                 QPoint(popover.width() - 1, popover.height() - 1), QPoint(0, 0) })
            EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
        for (const QPoint inside : { popover.rect().center(), popover.mapFromGlobal(popover.arrowTip()) + QPoint(0, 3),
                 QPoint(popover.width() / 2, popover.height() - 2), QPoint(1, popover.height() / 2) })
            EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
        popover.close();
    }
    // Once a compositing manager runs, the next showing is see-through again, uncut.
    const ScreenTranslucency screen(true);
    host.open();
    EXPECT_TRUE(host.popover.testAttribute(Qt::WA_TranslucentBackground));
    // Qt reports a widget without a mask as an empty region.
    EXPECT_TRUE(host.popover.mask().isEmpty());
    host.popover.close();
}
