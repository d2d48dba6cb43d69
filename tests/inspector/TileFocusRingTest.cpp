#include "inspector/DisplayContentTile.h"
#include "inspector/LightSetupTile.h"
#include "model/LightSetup.h"
#include "support/FocusRingPixels.h"
#include "support/TestSupport.h"
#include "ui/Appearance.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace tolvo;
using namespace tolvo::test;

// A tile that is selected and has the keys keeps its selected edge and shows the ring outside
// it, clear of the edge, where it shows nothing without the keys, light and dark.
TEST(TileFocusRing, ASelectedTileWithTheKeysShowsTheRingOutsideTheSelection)
{
    const std::pair<const char*, std::function<QWidget*()>> tiles[] = {
        { "lighting", [] {
             auto* tile = new LightSetupTile(LightSetup::softbox);
             tile->setSelected(true);
             return tile;
         } },
        { "display", [] {
             auto* tile = new DisplayContentTile("Wallpaper");
             tile->setSelected(true);
             return tile;
         } },
    };
    for (const Appearance appearance : { Appearance::light, Appearance::dark }) {
        AppearanceMonitor::shared().force(appearance);
        for (const auto& [name, make] : tiles) {
            SCOPED_TRACE(std::string(name) + (appearance == Appearance::dark ? ", dark" : ", light"));
            QWidget window;
            window.setAutoFillBackground(true);
            auto* layout = new QHBoxLayout(&window);
            layout->setSpacing(6);
            auto* field = new QLineEdit;
            QWidget* tile = make();
            layout->addWidget(field);
            layout->addWidget(tile);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            field->setFocus();
            const QRect face(tile->mapTo(&window, QPoint(0, 0)), tile->size());
            const QRect around = face.adjusted(-4, -4, 4, 4);
            const QImage before = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(focusRingPixels(before, around, face), 0);
            QTest::keyClick(field, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), tile);
            const QImage after = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_GT(focusRingPixels(after, around, face), 2 * (face.width() + face.height())) << "a ring round the tile";
            // The tile itself, its selected edge too, is drawn as before (its rounded corners aside,
            // where the ring's curve passes by).
            constexpr int corner = 10;
            for (const QRect& band : { face.adjusted(corner, 0, -corner, 0), face.adjusted(0, corner, 0, -corner) })
                EXPECT_EQ(after.copy(band), before.copy(band)) << "the tile is drawn over";
        }
    }
    AppearanceMonitor::shared().force(Appearance::light);
}
