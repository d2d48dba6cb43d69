/*
 * Checks popovers as they appear and behave on a real X server. The first test reads the screen's
 * pixels back to see what shows at a popover's corners when nothing composites windows. The second
 * opens the mode list with the server's pointer and walks it with the server's keys, following the
 * focus from row to row. Both wait for exposure first, because neither pixels nor focus can be
 * relied on before it.
 */
#include "app/EditorToolbar.h"
#include "app/ProjectWindowDriving.h"
#include "dataui/ModeList.h"
#include "dataui/ModeSwitcher.h"
#include "platform/display/ScreenTranslucency.h"
#include "ui/Popover.h"
#include "support/TestSupport.h"
#include "xvfb/XServerInput.h"

#include <QApplication>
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
    // The test means something only without translucency; with a compositing manager the corners
    // would blend by themselves.
    EXPECT_FALSE(screenShowsTranslucency());
    const QColor under(250, 200, 40);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, under);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(200, 150, 500, 400);
    auto* anchor = new QLabel("Anchor", &window);
    // The label spans x 210 to 290, so its centre is 250, the middle of the 500 wide window. A
    // popover centred below it lies over the window's plain colour, which the corner checks need.
    anchor->setGeometry(210, 20, 80, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    Popover popover;
    auto* content = new QLabel("Content");
    content->setFixedSize(200, 120);
    popover.setContent(content);
    popover.showFor(anchor, Popover::Placement::below);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    // Exposure doesn't guarantee that the final pixels are on the screen yet, so painting gets
    // some more time.
    test::spinUntil([] { return false; }, 200);

    const QRect frame = popover.geometry();
    // Window 0 stands for the whole screen, so the image holds what is displayed there, including
    // the window behind the popover.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    // The arrow points up from the bubble, so the bubble's upper corners are sampled below the
    // arrow's tip and not at the popover's own top edge.
    const int bubbleTop = popover.mapFromGlobal(popover.arrowTip()).y() + 8;
    for (const QPoint corner : { QPoint(0, bubbleTop), QPoint(frame.width() - 1, bubbleTop), QPoint(0, frame.height() - 1),
             QPoint(frame.width() - 1, frame.height() - 1), QPoint(0, 0) }) {
        // The image is in device pixels: at a ratio of 2 the point (0, 10) is read at (0, 20).
        const QColor pixel = screen.pixelColor(corner * screen.devicePixelRatio());
        EXPECT_EQ(pixel.rgb(), under.rgb()) << corner.x() << "," << corner.y() << " " << pixel.name().toStdString();
    }
    // The bubble itself is drawn.
    EXPECT_NE(screen.pixelColor(QPoint(frame.width() / 2, frame.height() / 2) * screen.devicePixelRatio()).rgb(), under.rgb());
    popover.close();
}

// The mode switcher's list on a real X server, opened by the server's pointer: the keys are on
// its first mode, and Down then Return from the server's keyboard shows the next mode and closes
// the list.
TEST(PopoverOnXServer, TheModeListOpensWithTheKeysOnItsFirstModeAndPicksWithDownAndReturn)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::XServerInput input;
    ASSERT_TRUE(input.isReady()) << "libX11 and libXtst are needed to drive the pointer and keys";
    test::TemporaryDirectory temp;
    const std::filesystem::path path = temp.path() / "Modes.tolvo";
    {
        // The inner scope ends this document before the controller opens the saved file.
        MockupDocument document;
        document.modes->renameMode(document.modes->baseMode().id, "EN");
        document.addMode("DE", std::nullopt, UUID());
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }
    DocumentController documents;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(documents, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    ASSERT_EQ(document.modes->activeMode().name, "EN");
    auto* switcher = qobject_cast<ModeSwitcher*>(window->findChild<EditorToolbar*>()->modeSwitcher());
    ASSERT_TRUE(switcher && switcher->isVisible());

    input.moveTo(switcher->mapToGlobal(switcher->rect().center()));
    // Lets the pointer's arrival be handled before the press.
    test::spinUntil([] { return false; }, 50);
    input.setPressed(true);
    input.setPressed(false);
    ASSERT_TRUE(test::spinUntil([&] { return switcher->isOpen() && switcher->list(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(switcher->popover()));
    EXPECT_TRUE(test::spinUntil([&] { return QApplication::focusWidget() == switcher->list()->rows().front(); }));
    input.pressKeys({ test::XServerInput::downKey });
    // Return acts on the focused row, so it must not be sent until the focus has reached DE.
    ASSERT_TRUE(test::spinUntil([&] { return QApplication::focusWidget() == switcher->list()->rows().at(1); }));
    input.pressKeys({ test::XServerInput::returnKey });
    EXPECT_TRUE(test::spinUntil([&] { return !switcher->isOpen(); }));
    EXPECT_EQ(document.modes->activeMode().name, "DE");
    window->close();
    test::drainEvents();
}
