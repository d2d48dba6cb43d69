/*
 * Takes two pictures of one toggle, with and without the keyboard focus, and treats the pixels
 * that differ as its focus ring. Each combination of appearance and state gets a fresh window, so
 * nothing carries over but the forced appearance. The counts gathered over the pixels then decide
 * whether a ring exists, keeps off the track and is strong enough.
 */
#include "ui/Appearance.h"
#include "ui/PanelPainting.h"
#include "ui/PanelToggle.h"
#include "ui/WindowTheme.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace tolvo;

// A toggle reached by Tab draws its ring around its switch, clear of the track, so it shows on
// the checked track's accent as well as on the empty one, light and dark: every pixel the ring
// changes lies outside the track, and the ring stands out from what is behind it.
TEST(PanelToggle, ItsRingShowsAroundTheSwitchCheckedOrNotLightAndDark)
{
    for (const Appearance appearance : { Appearance::light, Appearance::dark }) {
        AppearanceMonitor::shared().force(appearance);
        for (const bool on : { true, false }) {
            SCOPED_TRACE(std::string(appearance == Appearance::dark ? "dark, " : "light, ") + (on ? "checked" : "unchecked"));
            QWidget window;
            window.setAutoFillBackground(true);
            window.setFixedWidth(240);
            auto* layout = new QVBoxLayout(&window);
            auto* before = new QLineEdit;
            auto* toggle = new PanelToggle("Bold Highlights");
            toggle->setOn(on);
            layout->addWidget(before);
            layout->addWidget(toggle);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            before->setFocus();
            // A real Tab key gives the focus with the tab reason; a plain setFocus() would pass
            // Qt::OtherFocusReason instead.
            QTest::keyClick(before, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), toggle);
            const QRect place(toggle->mapTo(&window, QPoint(0, 0)), toggle->size());
            const QImage withKeys = window.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
            toggle->clearFocus();
            const QImage withoutKeys = window.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
            // The loop below uses logical coordinates as pixel indices, so a display scale of 2,
            // with pictures twice as large, would misplace the track.
            ASSERT_EQ(withKeys.size(), toggle->size()) << "pictures at another scale";

            const QRectF box = toggle->switchRect();
            const QPainterPath track = continuousRoundedRect(box, box.height() / 2);
            int changed = 0;
            int changedOnTrack = 0;
            int strongest = 0;
            for (int y = 0; y < withKeys.height(); ++y) {
                for (int x = 0; x < withKeys.width(); ++x) {
                    const QRgb a = withKeys.pixel(x, y);
                    const QRgb b = withoutKeys.pixel(x, y);
                    // The channel that differs most counts: (200, 200, 200) against (200, 120,
                    // 190) gives 80, just enough for the last check.
                    const int difference = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
                    if (difference == 0)
                        continue;
                    ++changed;
                    // Tests the pixel's centre, since pixel x spans x to x + 1.
                    if (track.contains(QPointF(x + 0.5, y + 0.5)))
                        ++changedOnTrack;
                    strongest = std::max(strongest, difference);
                }
            }
            // Without this, two identical pictures would pass the track check with a count of
            // zero.
            EXPECT_GT(changed, 40) << "no ring";
            EXPECT_EQ(changedOnTrack, 0) << "the ring is drawn on the track";
            EXPECT_GE(strongest, 80) << "the ring hardly stands out";
        }
    }
    // The monitor is shared, so the forced dark would otherwise outlast the loop.
    AppearanceMonitor::shared().force(Appearance::light);
}
