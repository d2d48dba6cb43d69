#include "platform/display/ScreenTranslucency.h"
#include "ui/Popover.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;

// Xvfb runs no compositing manager, as many plain X desktops do not: the popover's rounded
// corners must show the window under them, not black.
TEST(PopoverOnXServer, CornersShowTheWindowUnderneathWithoutACompositingManager)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_FALSE(screenShowsTranslucency());
    const QColor under(250, 200, 40);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, under);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(200, 150, 500, 400);
    auto* anchor = new QLabel("Anchor", &window);
    anchor->setGeometry(210, 20, 80, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    Popover popover;
    auto* content = new QLabel("Content");
    content->setFixedSize(200, 120);
    popover.setContent(content);
    popover.showFor(anchor, Popover::Placement::below);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    test::spinUntil([] { return false; }, 200);

    const QRect frame = popover.geometry();
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    const int bubbleTop = popover.mapFromGlobal(popover.arrowTip()).y() + 8;
    for (const QPoint corner : { QPoint(0, bubbleTop), QPoint(frame.width() - 1, bubbleTop), QPoint(0, frame.height() - 1),
             QPoint(frame.width() - 1, frame.height() - 1), QPoint(0, 0) }) {
        const QColor pixel = screen.pixelColor(corner * screen.devicePixelRatio());
        EXPECT_EQ(pixel.rgb(), under.rgb()) << corner.x() << "," << corner.y() << " " << pixel.name().toStdString();
    }
    // The bubble itself is drawn.
    EXPECT_NE(screen.pixelColor(QPoint(frame.width() / 2, frame.height() / 2) * screen.devicePixelRatio()).rgb(), under.rgb());
    popover.close();
}
