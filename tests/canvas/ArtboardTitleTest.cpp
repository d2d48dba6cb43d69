/*
 * Checks how a scene's title is fitted into a width, first through artboardTitleText and
 * artboardTitleWidths alone, then on the title bars of a canvas. An empty optional means that no
 * title is shown, while an empty string is a title shown without characters, and the tests keep
 * the two apart. Widths are measured with the title bar's own font and lock constants instead of
 * being written as numbers, so they follow whatever font is in use. On the canvas, changes to
 * scenes and camera are read back only after drainEvents.
 */
#include "CanvasFixture.h"
#include "platform/text/Graphemes.h"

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
    // Rounded up plus one spare point: an advance of 100.4 gives 102. The table expects a cut
    // already at 101, so the spare point belongs to the width a whole name needs.
    const int whole = int(std::ceil(metrics.horizontalAdvance(name))) + 1;
    const int lock = ArtboardTitleBar::lockSize + ArtboardTitleBar::spacing;
    const int oneLetter = int(std::ceil(metrics.horizontalAdvance(QString("A") + ellipsis))) + 1;
    struct Case {
        bool locked;
        int width;
        std::optional<QString> expected; // "…" stands for any cut ending in it
    };
    // A lock takes its room from the text: the width that just holds the name unlocked cuts it
    // when locked, and the one that just holds "A…" then shows nothing.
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
        // The ellipsis alone doesn't count as a title; at least one unit of the name must stand
        // before it.
        EXPECT_GE(shown->size(), 2) << label;
        // The ellipsis is a single QChar, so chopping one leaves just the kept part of the name.
        EXPECT_TRUE(name.startsWith(shown->chopped(1))) << label;
        EXPECT_LE(metrics.horizontalAdvance(*shown) + (c.locked ? lock : 0), c.width) << label;
    }
    // A name without characters is whole at any width.
    EXPECT_EQ(artboardTitleText("", false, 1, font), QString());
}

// The least width keeps the first character (a whole grapheme, whatever the script) before "…";
// a point less shows nothing of a name longer than its first character.
TEST(ArtboardTitle, TheLeastWidthShowsTheFirstCharacterAndTheIdealTheWholeName)
{
    const QFont font = ArtboardTitleBar::titleFont();
    // The first characters of some names span several UTF-16 units, 8 for the family emoji and 2
    // for "e" with its combining accent, so a cut counted in QChars would split them.
    const QString names[] = {
        "App Store Screenshot",
        "Go",
        "W",
        "",
        QString::fromUtf8("👩‍👩‍👧 Family plan"),
        QString::fromUtf8("e\u0301te\u0301 en Provence"),
        QString::fromUtf8("नमस्ते दुनिया"),
        QString::fromUtf8("春のキャンペーン"),
        QString(300, 'W'),
    };
    for (const QString& name : names) {
        for (const bool locked : { false, true }) {
            const std::string label = name.toStdString() + (locked ? ", locked" : "");
            const ArtboardPartWidths widths = artboardTitleWidths(name, locked, font);
            EXPECT_LE(widths.least, widths.ideal) << label;
            EXPECT_EQ(artboardTitleText(name, locked, widths.ideal, font), name) << label;
            const std::optional<QString> least = artboardTitleText(name, locked, widths.least, font);
            ASSERT_TRUE(least) << label;
            // Where the least width already shows the whole name, there is no cut to look at.
            if (widths.least == widths.ideal)
                continue;
            EXPECT_TRUE(least->endsWith(ellipsis)) << label << ": " << least->toStdString();
            // Boundaries are taken on the UTF-16 form so that they can serve as QString positions;
            // the second one ends the first grapheme.
            const std::vector<std::size_t> graphemes = graphemeBoundaries(name.toStdU16String());
            EXPECT_TRUE(least->startsWith(name.left(qsizetype(graphemes.at(1))))) << label << ": " << least->toStdString();
            EXPECT_FALSE(artboardTitleText(name, locked, widths.least - 1, font)) << label;
        }
    }
}

// Zoomed out to 3 %, scenes stand a few points apart: each title keeps to its scene's width, so
// none runs into the next, and comes back whole when zoomed in.
TEST(ArtboardTitle, AtThreePercentNoTwoTitlesOverlap)
{
    // At a zoom of 0.03, origins 1500 apart lie 45 points apart.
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
        // Comparing with the titles collected so far covers each visible pair once.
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
        // At full zoom the scene's width no longer narrows the title, which takes its preferred
        // width.
        EXPECT_EQ(f.title(i)->width(), f.title(i)->sizeHint().width()) << i;
    }
}
