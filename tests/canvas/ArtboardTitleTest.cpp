#include "CanvasFixture.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

constexpr QChar ellipsis(0x2026);

} // namespace

TEST(ArtboardTitle, TheNameIsCutToTheWidthOrLeftOutWhenNothingOfItFits)
{
    const QFont font = ArtboardTitleBar::titleFont();
    const QFontMetricsF metrics(font);
    const QString name = "App Store Screenshot";
    const int whole = int(std::ceil(metrics.horizontalAdvance(name))) + 1;
    const int lock = ArtboardTitleBar::lockSize + ArtboardTitleBar::spacing;
    const int oneLetter = int(std::ceil(metrics.horizontalAdvance(QString("A") + ellipsis))) + 1;
    struct Case {
        bool locked;
        int width;
        std::optional<QString> expected; // "…" stands for any cut ending in it
    };
    const Case cases[] = {
        { false, whole, name },
        { false, whole + 50, name },
        { true, whole + lock, name },
        { true, whole, QString(ellipsis) },
        { false, whole - 1, QString(ellipsis) },
        { false, whole / 2, QString(ellipsis) },
        { false, oneLetter, QString(ellipsis) },
        { true, oneLetter + lock, QString(ellipsis) },
        { true, oneLetter, std::nullopt },
        { false, oneLetter - 3, std::nullopt },
        { false, 1, std::nullopt },
        { true, lock, std::nullopt },
        { false, 0, std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<QString> shown = artboardTitleText(name, c.locked, c.width, font);
        const std::string label = (c.locked ? "locked, " : "") + std::to_string(c.width);
        ASSERT_EQ(shown.has_value(), c.expected.has_value()) << label;
        if (!shown)
            continue;
        if (*c.expected == name) {
            EXPECT_EQ(*shown, name) << label;
            continue;
        }
        EXPECT_TRUE(shown->endsWith(ellipsis)) << label << ": " << shown->toStdString();
        EXPECT_GE(shown->size(), 2) << label;
        EXPECT_TRUE(name.startsWith(shown->chopped(1))) << label;
        EXPECT_LE(metrics.horizontalAdvance(*shown) + (c.locked ? lock : 0), c.width) << label;
    }
    // A name without characters is whole at any width.
    EXPECT_EQ(artboardTitleText("", false, 1, font), QString());
}

// Zoomed out to 3 %, scenes stand a few points apart: each title keeps to its scene's width, so
// none runs into the next, and comes back whole when zoomed in.
TEST(ArtboardTitle, AtThreePercentNoTwoTitlesOverlap)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 }, { 3000, 0 }, { 4500, 0 }, { 6000, 0 } });
    const std::vector<std::string> names = { "Mit Freunden teilen", "Screenshots in every language", "A", "", "Dark Mode Preview" };
    for (std::size_t i = 0; i < names.size(); ++i)
        f.scene(i).name.set(names[i]);
    f.scene(4).isLocked.set(true);
    f.camera.setZoom(0.03);
    f.camera.setOffset({ 0, 0 });
    drainEvents();

    std::vector<QRect> shown;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ArtboardTitleBar* title = f.title(i);
        const QRect scene = f.artboard(i)->geometry();
        ASSERT_LT(scene.width(), 60);
        EXPECT_EQ(title->isVisible(), title->shownText().has_value()) << i;
        if (!title->isVisible())
            continue;
        EXPECT_EQ(title->x(), scene.x()) << i;
        EXPECT_LE(title->width(), scene.width()) << i;
        for (const QRect& other : shown)
            EXPECT_FALSE(other.intersects(title->geometry())) << i;
        shown.push_back(title->geometry());
    }
    EXPECT_TRUE(f.title(0)->shownText()->endsWith(ellipsis));
    EXPECT_TRUE(f.title(1)->shownText()->endsWith(ellipsis));
    EXPECT_EQ(f.title(2)->shownText(), "A");
    EXPECT_EQ(f.title(3)->shownText(), "");
    EXPECT_GE(shown.size(), 3u);

    f.camera.setZoom(1);
    drainEvents();
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(f.title(i)->isVisible()) << i;
        EXPECT_EQ(f.title(i)->shownText(), QString::fromStdString(names[i])) << i;
        EXPECT_EQ(f.title(i)->width(), f.title(i)->sizeHint().width()) << i;
    }
}
