#include "ui/Appearance.h"
#include "ui/PanelSection.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tolvo;

TEST(WindowTheme, ThePaletteFollowsTheAppearanceLive)
{
    AppearanceMonitor& monitor = AppearanceMonitor::shared();
    QSignalSpy changes(&monitor, &AppearanceMonitor::appearanceChanged);
    PanelSection section("Scene", "number");
    monitor.force(Appearance::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x18, 0x19, 0x1C));
    EXPECT_EQ(WindowTheme::cardBackground(), QColor(0x2C, 0x2D, 0x32));
    EXPECT_EQ(WindowTheme::canvasBackground(), QColor(0x0F, 0x10, 0x12));
    // Widgets hear of it through the palette and repaint with the new colours.
    test::drainEvents();
    EXPECT_EQ(section.palette().color(QPalette::Window), QColor(0x18, 0x19, 0x1C));
    monitor.force(Appearance::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xF5, 0xF5, 0xF7));
    EXPECT_EQ(WindowTheme::cardBackground(), QColor(Qt::white));
    EXPECT_EQ(WindowTheme::canvasBackground(), QColor(0xE9, 0xEA, 0xED));
    EXPECT_EQ(changes.count(), 2);
}

TEST(WindowTheme, PortalValuesMapToAppearances)
{
    EXPECT_EQ(appearanceFromPortalValue(1), Appearance::dark);
    EXPECT_EQ(appearanceFromPortalValue(2), Appearance::light);
    EXPECT_EQ(appearanceFromPortalValue(0), std::nullopt);
    EXPECT_EQ(appearanceFromPortalValue(7), std::nullopt);
}

TEST(TextStyle, StylesUseInterAtTheirSizes)
{
    const QFont body = textStyleFont(TextStyle::body);
    EXPECT_EQ(body.family(), "Inter");
    EXPECT_EQ(body.pixelSize(), 13);
    EXPECT_EQ(textStyleFont(TextStyle::headline).weight(), QFont::DemiBold);
    EXPECT_LT(textStyleFont(TextStyle::caption2).pixelSize(), textStyleFont(TextStyle::callout).pixelSize());
    EXPECT_GT(textStyleFont(TextStyle::title3).pixelSize(), body.pixelSize());
}
