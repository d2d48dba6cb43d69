/*
 * Checks how a data link is described and shown: first the badge's texts and severity as plain
 * content, then the chip's widgets, and last how long texts are shortened. A link names a
 * collection, a field and perhaps a row; without a row, the scene's own row link decides. The
 * fixture starts in DE with EN as the default mode, which is what makes a fallback possible. Tests
 * therefore set the scene's row link or the texts before they read the badge.
 */
#include "ModesFixture.h"
#include "dataui/DataLinkChip.h"
#include "dataui/ModeMenuField.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelSmallButton.h"
#include "ui/SymbolView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class DataLinkChipTest : public testing::Test, public ModesFixture {
protected:
    DataLinkChipTest() { addTexts(); }

    DataLink fixedRow(int row) const { return { texts->id, titleField, rows[row] }; }
    // Without a row the link follows the scene, so its result depends on an earlier followRow() or
    // on another change of rowLink.
    DataLink sceneRow() const { return { texts->id, titleField, std::nullopt }; }
    void followRow(int row) { scene().rowLink.set(SceneRowLink { texts->id, rows[row] }); }
};

using Severity = LinkBadge::Severity;

} // namespace

TEST_F(DataLinkChipTest, TheBadgeSaysWhereTheLinkPointsAndWhetherItWorks)
{
    const auto content = [&](const DataLink& link) { return dataLinkBadgeContent(*document, scene(), link); };
    const std::string collectionGone = "The linked collection was deleted.";
    // Links are functions because some of them also change the scene's row link, which must happen
    // when their case runs and not while the table is built. That change stays for later cases, so
    // a new case that follows the scene should set the row link itself.
    struct Case {
        const char* name;
        std::function<DataLink()> link;
        // Of the two text parts at the end of an expected content, the first lies in the detail
        // and the second in the title. They mark what may be shortened: 5 characters for “Hallo”
        // or “Texts”, 11 for “Missing row”. The detail has one only when “ · scene row” follows.
        LinkBadge::Content expected;
    } cases[] = {
        { "fixed row", [&] { return fixedRow(0); }, { "Texts › title", "Hallo", std::nullopt, Severity::fine, {}, TextPart { 0, 5 } } },
        { "scene row", [&] { followRow(0); return sceneRow(); }, { "Texts › title", "Hallo · scene row", std::nullopt, Severity::fine, TextPart { 0, 5 }, TextPart { 0, 5 } } },
        { "no scene row", [&] { scene().rowLink.set(std::nullopt); return sceneRow(); },
            { "Texts › title", "Scene row", "This scene isn’t linked to a row of this collection.", Severity::warning, {}, TextPart { 0, 5 } } },
        { "fallback", [&] { return fixedRow(1); },
            { "Texts › title", "Only English", "DE has no value here yet, so this shows EN.", Severity::note, {}, TextPart { 0, 5 } } },
        { "empty", [&] { return fixedRow(2); },
            { "Texts › title", "Row 3", "The linked cell is empty, so the layer keeps its own content.", Severity::note, {}, TextPart { 0, 5 } } },
        { "missing field", [&] { return DataLink { texts->id, UUID(), rows[0] }; },
            { "Texts › missing", "Hallo", "The linked column was deleted.", Severity::warning, {}, TextPart { 0, 5 } } },
        // A gone row is never named after another row.
        { "missing row", [&] { return DataLink { texts->id, titleField, UUID() }; },
            { "Texts › title", "Missing row", "The linked row was deleted.", Severity::warning, {}, TextPart { 0, 5 } } },
        { "scene row gone", [&] { scene().rowLink.set(SceneRowLink { texts->id, UUID() }); return sceneRow(); },
            { "Texts › title", "Missing row · scene row", "The linked row was deleted.", Severity::warning, TextPart { 0, 11 }, TextPart { 0, 5 } } },
        { "collection gone, fixed row", [&] { return DataLink { UUID(), titleField, rows[0] }; },
            { "Missing › missing", "", collectionGone, Severity::warning, {}, {} } },
        { "collection gone, scene row", [&] { return DataLink { UUID(), titleField, std::nullopt }; },
            { "Missing › missing", "Scene row", collectionGone, Severity::warning, {}, {} } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built before the content is asked for, since building it may change the scene that the
        // content is read from.
        const DataLink link = c.link();
        EXPECT_EQ(content(link), c.expected);
    }
    // In the default mode the same cell is no fallback.
    show(en);
    // In DE this cell is a note with a message about the fallback; in EN the same text is its own
    // value, so the severity is fine and there is no message.
    EXPECT_EQ(content(fixedRow(1)), (LinkBadge::Content { "Texts › title", "Only English", std::nullopt, Severity::fine, {}, TextPart { 0, 5 } }));
}

TEST_F(DataLinkChipTest, TheChipShowsTheBadgeItsButtonsAndTheModeMenuOnlyForSeveralModes)
{
    // The chip's callbacks hold references to both counters, so they are declared before the chip
    // and outlive it.
    int changes = 0;
    int unlinks = 0;
    DataLinkChip chip(*document, scene().id, fixedRow(0), [&] { ++changes; }, [&] { ++unlinks; });
    chip.resize(280, 200);
    chip.show();
    drainEvents();
    // This one reference is used to the end, also after the mode and the link change: the chip
    // updates its badge instead of making a new one.
    LinkBadge& badge = *chip.badge();
    EXPECT_EQ(badge.titleLabel()->text(), "Texts › title");
    EXPECT_EQ(badge.detailLabel()->text(), "Hallo");
    EXPECT_FALSE(badge.messageLabel()->isVisible());
    EXPECT_EQ(badge.symbol()->symbol(), "link");
    ASSERT_TRUE(badge.changeButton());
    EXPECT_TRUE(badge.unlinkButton()->toolTip().contains("Unlink, keeping the current content"));
    EXPECT_EQ(badge.unlinkButton()->accessibleName(), "Unlink");
    QTest::mouseClick(badge.changeButton(), Qt::LeftButton);
    // The button only calls the callback. The chip leaves the unlinking to its owner, so the badge
    // still shows the link afterwards.
    QTest::mouseClick(badge.unlinkButton(), Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(unlinks, 1);

    // The mode menu switches the whole document; the badge follows.
    ASSERT_TRUE(chip.modeField()->isVisible());
    EXPECT_EQ(chip.modeField()->face()->value(), "DE");
    QTest::mouseClick(chip.modeField()->face(), Qt::LeftButton);
    QMenu* menu = chip.modeField()->openedMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    // The modes are listed with the default first: index 0 is EN, and index 1 is DE, the one shown
    // now and therefore checked.
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    menu->actions()[0]->trigger();
    drainEvents();
    EXPECT_TRUE(document->modes->isBaseModeActive());
    // The default mode is stored as no mode id at all, so an empty value here means EN.
    EXPECT_FALSE(scene().shownModeID.get());
    EXPECT_EQ(badge.detailLabel()->text(), "Hello");
    EXPECT_EQ(chip.modeField()->face()->value(), "EN");

    // A warning: orange symbol and message; with one mode left there is no mode menu.
    chip.setLink(scene().id, DataLink { texts->id, titleField, UUID() });
    document->removeMode(de);
    drainEvents();
    EXPECT_EQ(badge.symbol()->symbol(), "exclamationmark.triangle.fill");
    EXPECT_TRUE(badge.messageLabel()->isVisible());
    EXPECT_EQ(badge.messageLabel()->text(), "The linked row was deleted.");
    EXPECT_FALSE(chip.modeField()->isVisible());
}

TEST_F(DataLinkChipTest, AtTheInspectorsWidthALongRowTitleIsShortenedAndTheSceneRowMarkStays)
{
    texts->setValue(DataValue::text("Reisen gemeinsam planen und alles teilen"), rows[0], titleField);
    followRow(0);
    DataLinkChip chip(*document, scene().id, sceneRow(), [] {}, [] {});
    chip.resize(250, 200);
    chip.show();
    settle();
    // shownText() is what remains after shortening. The ellipsis has to come right before “ ·
    // scene row”, which proves that the row's title was cut and not the mark.
    const QString shown = chip.badge()->detailLabel()->shownText();
    EXPECT_TRUE(shown.startsWith("Reisen")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("… · scene row")) << shown.toStdString();
}

// In the inspector at its widths from the narrowest to the usual (290 to 300, less the column's
// and the section's margins), a row title that does not fit keeps every letter that does, and
// " · scene row" whole.
TEST_F(DataLinkChipTest, AtTheInspectorsWidthsARowTitleKeepsAsMuchAsFits)
{
    const QString title = QStringLiteral("Share with friends and family");
    texts->setValue(DataValue::text(title.toStdString()), rows[0], titleField);
    followRow(0);
    DataLinkChip chip(*document, scene().id, sceneRow(), [] {}, [] {});
    chip.show();
    const OneLineLabel* detail = chip.badge()->detailLabel();
    // Measured with the label's own font after the chip is shown; with another font the widths
    // compared below would mean nothing.
    const QFontMetrics metrics(detail->font());
    const QString mark = QStringLiteral("… · scene row");
    // The margins take 44 pixels, so the inspector's 290 to 300 become 246 to 256 here. Trying
    // each width in between catches a rounding error that a single width could miss.
    for (int width = 246; width <= 256; ++width) {
        chip.resize(width, 200);
        settle();
        const QString shown = detail->shownText();
        ASSERT_TRUE(shown.endsWith(mark)) << width << ": " << shown.toStdString();
        // Cuts off the 13 characters of the mark, ellipsis included, which leaves the part of the
        // title that is still shown.
        const QString kept = shown.chopped(mark.size());
        ASSERT_TRUE(title.startsWith(kept)) << width << ": " << shown.toStdString();
        // Five characters is the length of “Share”, so at least the first word has to survive at
        // the narrowest width.
        EXPECT_GE(kept.size(), 5) << width << ": " << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), detail->width()) << width;
        // Up to the next letter would not fit.
        qsizetype next = kept.size() + 1;
        // A space before the ellipsis may have been dropped, so the test measures up to the next
        // letter. With “Share” kept, next goes from 6 over the space to 7, and “Share w” is tried.
        // The size check keeps at() inside the title.
        while (next < title.size() && title.at(next - 1).isSpace())
            ++next;
        EXPECT_GT(metrics.horizontalAdvance(title.left(next) + mark), detail->width()) << width << ": " << shown.toStdString();
    }
}

TEST_F(DataLinkChipTest, ABadgeWithoutAChangeActionHasOnlyTheUnlinkButton)
{
    // A null change action means that the button isn't made at all, so changeButton() is null and
    // must be checked before use.
    LinkBadge badge(nullptr, [] {});
    badge.setContent({ "Texts", "Hello", std::nullopt, Severity::fine, {}, {} });
    EXPECT_FALSE(badge.changeButton());
    EXPECT_TRUE(badge.unlinkButton());
}

// A long collection name gives way before the field's name, which stays whole.
TEST_F(DataLinkChipTest, ALongCollectionNameIsShortenedBeforeTheFieldsName)
{
    // Set before the chip is made, and far too long for 250 pixels. Only the collection's name is
    // marked as the part to shorten, so the cut falls there and “ › title” stays whole.
    texts->name.set("Spring campaign texts for the German and Austrian store listing pages in 2026");
    DataLinkChip chip(*document, scene().id, fixedRow(0), [] {}, [] {});
    chip.resize(250, 200);
    chip.show();
    settle();
    const QString shown = chip.badge()->titleLabel()->shownText();
    EXPECT_TRUE(shown.startsWith("Spring")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("… › title")) << shown.toStdString();
}
