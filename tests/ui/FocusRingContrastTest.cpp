#include "ui/Appearance.h"
#include "ui/ColorContrast.h"
#include "ui/ThemeColors.h"
#include "ui/WindowTheme.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tolvo;

TEST(ColorContrast, FollowsTheWcagFormula)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0, 1e-9);
    // The grey the guidelines name as the lightest that reads on white at 4.5 : 1.
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // Fusion's old ring colour on a toolbar: far too faint.
    EXPECT_NEAR(contrastRatio(QColor(0xBD, 0xD5, 0xF1), QColor(0xFD, 0xFD, 0xFD)), 1.5, 0.05);
    EXPECT_NEAR(relativeLuminance(QColor(0x80, 0x80, 0x80)), 0.2158605, 1e-6);
    const QColor halfBlackOnWhite = flattened(QColor::fromRgbF(0, 0, 0, 0.5f), Qt::white);
    EXPECT_NEAR(halfBlackOnWhite.redF(), 0.5, 1e-3);
    EXPECT_NEAR(halfBlackOnWhite.blueF(), 0.5, 1e-3);
    EXPECT_EQ(halfBlackOnWhite.alpha(), 255);
}

// The ring stands out at 3 : 1 from every colour it is drawn on or next to, in both appearances:
// the window, the cards and the canvas, the neutral fills of fields, buttons and tiles over them,
// a selected tile's tint and the palette's field and button colours. Where a face is the accent
// (a default button, a selection's edge) the ring keeps a gap of the background from it, and
// that gap stands out from the accent as well.
TEST(FocusRing, StandsOutThreeToOneFromEverythingAroundItLightAndDark)
{
    for (const Appearance appearance : { Appearance::light, Appearance::dark }) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        const ThemeColors& c = themeColors(appearance);
        EXPECT_EQ(c.focusRing.alpha(), 255) << "a translucent ring fades into what it lies on";
        const QPalette palette = WindowTheme::palette(appearance);
        std::vector<std::pair<std::string, QColor>> around {
            { "window", c.windowBackground },
            { "card", c.cardBackground },
            { "canvas", c.canvasBackground },
            { "palette base", palette.color(QPalette::Base) },
            { "palette button", palette.color(QPalette::Button) },
        };
        for (const auto& [name, base] : std::vector<std::pair<std::string, QColor>> {
                 { "window", c.windowBackground }, { "card", c.cardBackground }, { "canvas", c.canvasBackground } }) {
            for (const auto& [fillName, fill] : std::vector<std::pair<std::string, QColor>> { { "fill", c.fill },
                     { "secondary fill", c.secondaryFill }, { "tertiary fill", c.tertiaryFill }, { "selected tint", withOpacity(c.accent, 0.12) } })
                around.push_back({ fillName + " on " + name, flattened(fill, base) });
        }
        for (const auto& [name, color] : around)
            EXPECT_GE(contrastRatio(c.focusRing, color), 3.0) << name << " " << color.name().toStdString();
        for (const QColor& gap : { c.windowBackground, c.cardBackground })
            EXPECT_GE(contrastRatio(gap, c.accent), 3.0) << "gap " << gap.name().toStdString();
    }
}
