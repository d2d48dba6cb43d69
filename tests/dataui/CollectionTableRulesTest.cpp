/*
 * Checks the rules behind the collection table, mostly as plain functions without showing the
 * table: how a list change is split up, which words are shown, where rows are added or dropped,
 * what an image import may touch, which mode's value a cell shows, and how text is measured and
 * cut. Tests that need a document use the fixture's "Texts" collection with EN as default and DE
 * shown. Its `rows` keeps the ids from the start, while rowOrder() reads the present order, so the
 * two differ once a test has changed the rows.
 */
#include "CollectionTableFixture.h"
#include "dataui/CollectionRowActions.h"
#include "dataui/CollectionRowsDragDrop.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTableCells.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/CollectionTableLayout.h"
#include "dataui/CollectionTableText.h"
#include "dataui/IdentifiedListChange.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// Replays a change on `before` the way an item model would, to check it lands on `after`.
std::vector<UUID> replayListChange(std::vector<UUID> list, const std::vector<UUID>& after, const IdentifiedListChange& change)
{
    // `last` is the block's final index and erase() wants the one past it, hence the + 1. The
    // blocks are taken in the order given and must run from the end, or the later ones would hit
    // shifted rows.
    for (const IdentifiedListChange::Block& block : change.removals)
        list.erase(list.begin() + std::ptrdiff_t(block.first), list.begin() + std::ptrdiff_t(block.last) + 1);
    // No order means that nothing moved. Otherwise each entry is an index into the list after the
    // removals: a, b, c, d with 3, 0, 1, 2 becomes d, a, b, c.
    if (!change.order.empty()) {
        std::vector<UUID> reordered;
        for (std::size_t old : change.order)
            reordered.push_back(list.at(old));
        list = reordered;
    }
    // The indexes are those of the finished list and have to rise. For b, c to a, b, c, d they are
    // 0 and 3: a goes in at 0, and only then is 3 the end where d belongs.
    for (std::size_t index : change.insertions)
        list.insert(list.begin() + std::ptrdiff_t(index), after.at(index));
    return list;
}

class CollectionTableRulesTest : public testing::Test, public CollectionTableFixture {};

} // namespace

TEST(IdentifiedListChangeTest, ReportsRemovalsMovesAndInsertionsThatRebuildTheNewList)
{
    // Each default-made UUID is a new one, so these six differ.
    const UUID a, b, c, d, e, f;
    struct Case {
        const char* what;
        std::vector<UUID> before;
        std::vector<UUID> after;
        std::size_t removals;
        bool moves;
        std::size_t insertions;
    };
    // `removals` counts blocks and not rows: taking b, c and e out of five is two blocks. In
    // "everything at once" b and d go as two blocks, the remaining a, c, e are reordered to e, c,
    // a, and f is inserted at 1.
    const Case cases[] = {
        { "same", { a, b, c }, { a, b, c }, 0, false, 0 },
        { "one removed in the middle", { a, b, c }, { a, c }, 1, false, 0 },
        { "two runs removed", { a, b, c, d, e }, { a, d }, 2, false, 0 },
        { "appended", { a, b }, { a, b, c, d }, 0, false, 2 },
        { "inserted first and last", { b, c }, { a, b, c, d }, 0, false, 2 },
        { "moved to the top", { a, b, c, d }, { d, a, b, c }, 0, true, 0 },
        { "everything at once", { a, b, c, d, e }, { e, f, c, a }, 2, true, 1 },
        { "from empty", {}, { a, b }, 0, false, 2 },
        { "to empty", { a, b }, {}, 1, false, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const IdentifiedListChange change = identifiedListChange(test.before, test.after);
        EXPECT_EQ(change.removals.size(), test.removals);
        EXPECT_EQ(!change.order.empty(), test.moves);
        EXPECT_EQ(change.insertions.size(), test.insertions);
        // The counts above would accept wrong indexes; replaying the change proves that they lead
        // to the new list.
        EXPECT_EQ(replayListChange(test.before, test.after, change), test.after);
    }
    // Removed blocks run from the end, so earlier indexes still hold while later ones go.
    const IdentifiedListChange two = identifiedListChange({ a, b, c, d, e }, { a, d });
    // Taking out index 4 first leaves b and c at 1 and 2, where the second block expects them.
    EXPECT_EQ(two.removals, (std::vector<IdentifiedListChange::Block> { { 4, 4 }, { 1, 2 } }));
}

TEST(CollectionTableTextTest, SummaryColumnTitlesMenusAndEmptyTitles)
{
    struct Case {
        std::size_t rows, fields, modes;
        std::string summary;
    };
    // Modes are mentioned from two on, so 0 and 1 give the same short form. Each noun follows its
    // own number, and thousands are set apart by a comma.
    const Case cases[] = {
        { 3, 3, 1, "3 rows · 3 fields" },
        { 0, 1, 1, "0 rows · 1 field" },
        { 1, 6, 1, "1 row · 6 fields" },
        { 2, 2, 0, "2 rows · 2 fields" },
        { 1, 1, 2, "1 row · 1 field · 2 modes" },
        { 0, 2, 3, "0 rows · 2 fields · 3 modes" },
        { 3, 3, 2, "3 rows · 3 fields · 2 modes" },
        { 1200, 6, 10, "1,200 rows · 6 fields · 10 modes" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(collectionSummary(c.rows, c.fields, c.modes), c.summary);

    // The last value says whether the field is localized. A field shared by the modes says so in
    // its title, but only if there is more than one mode to share it.
    const DataField shared { UUID(), "shot", DataFieldType::image, false };
    const DataField localized { UUID(), "title", DataFieldType::text, true };
    EXPECT_EQ(collectionColumnTitle(shared, 1), "shot");
    EXPECT_EQ(collectionColumnTitle(shared, 2), "shot (all modes)");
    EXPECT_EQ(collectionColumnTitle(localized, 2), "title");
    EXPECT_EQ(collectionRowNumber(1), "1");
    EXPECT_EQ(collectionRowNumber(1000), "1,000");

    // Without a row there is no menu, and with several only deletion is left, as the other actions
    // apply to a single row.
    EXPECT_TRUE(collectionRowMenu(0).empty());
    using Action = CollectionRowMenuItem::Action;
    std::vector<std::pair<Action, std::string>> one;
    for (const CollectionRowMenuItem& item : collectionRowMenu(1))
        one.emplace_back(item.action, item.title);
    EXPECT_EQ(one, (std::vector<std::pair<Action, std::string>> { { Action::duplicate, "Duplicate Row" }, { Action::moveUp, "Move Up" },
                       { Action::moveDown, "Move Down" }, { Action::separator, "" }, { Action::remove, "Delete Row" } }));
    EXPECT_TRUE(collectionRowMenu(1).back().isDestructive);
    EXPECT_EQ(collectionRowMenu(3), (std::vector<CollectionRowMenuItem> { { Action::remove, "Delete 3 Rows", true } }));

    // The argument tells whether the document has collections: with some there, the editor is
    // empty only because none is selected.
    EXPECT_EQ(collectionEditorEmptyTitle(false), "No Collections");
    EXPECT_EQ(collectionEditorEmptyTitle(true), "No Collection Selected");
    EXPECT_EQ(imageFallbackTooltip("EN", "DE"), "Showing EN; add an image to give DE its own.");
}

TEST_F(CollectionTableRulesTest, AddRowGoesAfterTheOneSelectedRowElseAtTheEndAndIsThenSelectedAlone)
{
    // Just one selected row can be an anchor. With none or several there is no single place to
    // insert after, so the row goes to the end.
    EXPECT_EQ(addRowAnchor({}), std::nullopt);
    EXPECT_EQ(addRowAnchor({ rows[1] }), rows[1]);
    EXPECT_EQ(addRowAnchor({ rows[0], rows[1] }), std::nullopt);

    document->selectedRowIDs.set({});
    const UUID appended = addCollectionRow(*document, *texts);
    EXPECT_EQ(rowOrder().back(), appended);
    EXPECT_EQ(selection(), std::unordered_set<UUID> { appended });

    document->selectedRowIDs.set({ rows[0] });
    // The earlier call left its new row selected, so the selection is set again before each case.
    const UUID afterFirst = addCollectionRow(*document, *texts);
    EXPECT_EQ(rowOrder()[1], afterFirst);
    EXPECT_EQ(selection(), std::unordered_set<UUID> { afterFirst });

    document->selectedRowIDs.set({ rows[0], rows[2] });
    const UUID several = addCollectionRow(*document, *texts);
    EXPECT_EQ(rowOrder().back(), several);

    // A selected id of another collection is no anchor here: the row goes to the end.
    document->selectedRowIDs.set({ UUID() });
    // Three rows from the fixture and the three added above.
    EXPECT_EQ(rowOrder().size(), 6u);
    EXPECT_EQ(rowOrder().back(), addCollectionRow(*document, *texts));
}

TEST_F(CollectionTableRulesTest, RowDropsSkipTextThatIsNoRowOfThisCollection)
{
    const auto other = document->addCollection("Other", DataCollection::defaultFields());
    const UUID foreign = other->rows.peek()[0].id;
    const std::vector<std::string> strings { "hello", foreign.toString(), rows[2].toString(), "", rows[1].toString(), rows[2].toString() };
    // Text that is no id, the id of another collection's row and the empty string are passed over,
    // and the second mention of rows[2] is dropped. The result follows the order of first mention.
    EXPECT_EQ(droppedRowIDs(*texts, strings), (std::vector<UUID> { rows[2], rows[1] }));

    document->selectedRowIDs.set({ rows[0] });
    // With no row of this collection among the strings the drop reports false and leaves order and
    // selection as they were.
    EXPECT_FALSE(dropCollectionRows(*document, *texts, 0, { "not a row", foreign.toString() }));
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[1], rows[2] }));
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rows[0] });

    // Lower-case text names the same row; the moved rows keep their order and are selected.
    std::string lower = rows[2].toString();
    // tolower() is undefined for negative values, so each char is passed as unsigned.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    EXPECT_TRUE(dropCollectionRows(*document, *texts, 0, { lower, rows[1].toString() }));
    // The text named rows[2] first, but the moved rows go in as they stood in the table: 1 before
    // 2.
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[1], rows[2], rows[0] }));
    EXPECT_EQ(selection(), (std::unordered_set<UUID> { rows[1], rows[2] }));
}

TEST(CollectionRowDropGapTest, TheUpperHalfOfARowIsBeforeItTheRestAfter)
{
    // Half of 38 is 19: a pointer at 18 is still before the row and at 19 already after it. Near
    // the foot of row 4 the gap is 5.
    EXPECT_EQ(rowDropGap(0, 0, 38), 0u);
    EXPECT_EQ(rowDropGap(0, 18, 38), 0u);
    EXPECT_EQ(rowDropGap(0, 19, 38), 1u);
    EXPECT_EQ(rowDropGap(4, 37, 38), 5u);
}

TEST_F(CollectionTableRulesTest, MenuTargetsDeletionAndDuplicates)
{
    // A menu opened on a selected row acts on the whole selection, on any other row on that row
    // alone.
    EXPECT_EQ(rowMenuTargets(rows[1], { rows[0], rows[1], rows[2] }), (std::unordered_set<UUID> { rows[0], rows[1], rows[2] }));
    EXPECT_EQ(rowMenuTargets(rows[1], { rows[0] }), std::unordered_set<UUID> { rows[1] });

    // Deleting takes the rows out of the selection and lets go of images only they used.
    const std::string red = imageFile("red.png");
    ASSERT_EQ(importImageIntoCell(*document, texts->id, rows[1], shotField, red).outcome, CellImageImport::Outcome::imported);
    // Noted before the deletion, as afterwards there is no cell left to ask for the id.
    const std::optional<UUID> asset = image(1);
    ASSERT_TRUE(document->asset(asset));
    document->selectedRowIDs.set({ rows[0], rows[1] });
    deleteCollectionRows(*document, *texts, { rows[1] });
    EXPECT_EQ(rowOrder(), (std::vector<UUID> { rows[0], rows[2] }));
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rows[0] });
    EXPECT_FALSE(document->asset(asset));

    duplicateCollectionRow(*document, *texts, rows[0]);
    ASSERT_EQ(rowOrder().size(), 3u);
    // text() looks rows up by their first ids and so reads the source, while the copy has a new id
    // and is found by its place right below. Both modes' texts are copied.
    EXPECT_EQ(text(0, titleField, en), "Hello");
    EXPECT_EQ(*texts->value(rowOrder()[1], titleField, de).asText(), "Hallo");
    EXPECT_EQ(selection(), std::unordered_set<UUID> { rowOrder()[1] });
    // An unknown id is ignored, so the count stays at three.
    duplicateCollectionRow(*document, *texts, UUID());
    EXPECT_EQ(rowOrder().size(), 3u);
}

TEST_F(CollectionTableRulesTest, ImportsGoOnlyIntoAnImageFieldThatStillExists)
{
    const std::string blue = imageFile("blue.png", Qt::blue);
    using Outcome = CellImageImport::Outcome;
    // The cell went while the file dialog was open: nothing is read or changed.
    const std::size_t assetsBefore = document->assets.peek().size();
    // Each call has one id that no longer leads anywhere: first the collection, then the row, then
    // the field.
    EXPECT_EQ(importImageIntoCell(*document, UUID(), rows[0], shotField, blue).outcome, Outcome::skipped);
    EXPECT_EQ(importImageIntoCell(*document, texts->id, UUID(), shotField, blue).outcome, Outcome::skipped);
    EXPECT_EQ(importImageIntoCell(*document, texts->id, rows[0], UUID(), blue).outcome, Outcome::skipped);
    // A field retyped to text meanwhile keeps its text.
    EXPECT_EQ(importImageIntoCell(*document, texts->id, rows[0], titleField, blue).outcome, Outcome::skipped);
    // Without a mode the fixture reads the one shown, which is DE, hence "Hallo".
    EXPECT_EQ(text(0, titleField), "Hallo");
    EXPECT_EQ(document->assets.peek().size(), assetsBefore);

    // A file that cannot be read is reported as failed, not skipped, with a message that names it.
    // The cell stays empty.
    const CellImageImport failed = importImageIntoCell(*document, texts->id, rows[0], shotField, textFile("notes.txt"));
    EXPECT_EQ(failed.outcome, Outcome::failed);
    EXPECT_NE(failed.message.find("notes.txt"), std::string::npos);
    EXPECT_FALSE(image(0));

    // The shared image field is stored under the default mode even while DE is shown.
    EXPECT_EQ(importImageIntoCell(*document, texts->id, rows[0], shotField, blue).outcome, Outcome::imported);
    ASSERT_TRUE(image(0, en));
    EXPECT_EQ(document->asset(image(0))->name, "blue.png");
    clearCellImage(*document, *texts, rows[0], shotField);
    EXPECT_FALSE(image(0, en));
    // No other cell uses the picture, so clearing this one drops the asset as well and the count
    // is back where it began.
    EXPECT_EQ(document->assets.peek().size(), assetsBefore);
}

TEST_F(CollectionTableRulesTest, CellsShowTheActiveModeWithTheDefaultModesValueGreyedWhenEmpty)
{
    const DataField title = *texts->field(titleField);
    // The three rows stand for three cases: a DE text of its own needs no placeholder, a missing
    // one shows the EN text as placeholder while the cell's text stays empty, and with neither
    // there is nothing to show.
    EXPECT_EQ(cellText(*texts, rows[0], title), "Hallo");
    EXPECT_EQ(cellPlaceholder(*texts, rows[0], title), std::nullopt);
    EXPECT_EQ(cellText(*texts, rows[1], title), "");
    EXPECT_EQ(cellPlaceholder(*texts, rows[1], title), "Only English");
    EXPECT_EQ(cellPlaceholder(*texts, rows[2], title), std::nullopt);

    // An image localized per mode falls back to the default mode's, dimmed with a tooltip.
    texts->setFieldLocalized(true, shotField);
    // A copy of the field, so it is taken after the change above; an earlier one would still say
    // that the image is shared.
    const DataField shot = *texts->field(shotField);
    // An import goes to the mode shown, so switching gives rows[1] an EN picture only and rows[0]
    // a DE one only. With DE shown the first has to fall back and the second does not.
    show(en);
    EXPECT_EQ(importImageIntoCell(*document, texts->id, rows[1], shotField, imageFile("en.png")).outcome, CellImageImport::Outcome::imported);
    show(de);
    EXPECT_EQ(importImageIntoCell(*document, texts->id, rows[0], shotField, imageFile("de.png")).outcome, CellImageImport::Outcome::imported);
    EXPECT_EQ(cellImageAsset(*document, *texts, rows[1], shot)->name, "en.png");
    EXPECT_EQ(imageCellTooltip(*texts, rows[1], shot), "Showing EN; add an image to give DE its own.");
    EXPECT_EQ(cellImageAsset(*document, *texts, rows[0], shot)->name, "de.png");
    EXPECT_EQ(imageCellTooltip(*texts, rows[0], shot), std::nullopt);
    EXPECT_FALSE(cellImageAsset(*document, *texts, rows[2], shot));
}

TEST(CollectionTableLayoutTest, LongTextTakesOneToThreeLinesAndRowsFitTheirCells)
{
    const QFont font("Inter", 13);
    const QFontMetrics metrics(font);
    EXPECT_EQ(CollectionTableLayout::longTextLines(font, "", 200), 1);
    EXPECT_EQ(CollectionTableLayout::longTextLines(font, "Short", 200), 1);
    EXPECT_EQ(CollectionTableLayout::longTextLines(font, "One\nTwo", 200), 2);
    // Five lines are capped at three, while the empty text above still takes one, so a row never
    // has less than a line's height.
    EXPECT_EQ(CollectionTableLayout::longTextLines(font, "1\n2\n3\n4\n5", 200), 3);
    EXPECT_EQ(CollectionTableLayout::longTextLines(font, QString("word ").repeated(40), 200), 3);
    // The width is measured as three words in this font, so six words need two lines whatever the
    // font's real size is.
    EXPECT_EQ(CollectionTableLayout::longTextLines(font, QString("word ").repeated(6), metrics.horizontalAdvance("word word word ")), 2);

    const int line = metrics.lineSpacing();
    EXPECT_EQ(CollectionTableLayout::rowHeight(false, 1, line), line + 12);
    EXPECT_GE(CollectionTableLayout::rowHeight(true, 1, line), 34);
    // The least height that comes with `true` matters only while the text is lower: three lines
    // plus 12 win as soon as they exceed it.
    EXPECT_EQ(CollectionTableLayout::rowHeight(true, 3, line), std::max(3 * line + 12, CollectionTableLayout::rowHeight(true, 1, line)));
    // The row-number column fits its numbers within its bounds, and beyond them rather than cut one.
    EXPECT_EQ(CollectionTableLayout::numberColumnWidthFor(4), 32);
    // A number's width plus 12 counts where it exceeds the floor: 26 gives 38 and 40 gives 52,
    // while 4 would give 16 and gets 32. At 40 even the upper bound, otherwise 44, gives way to
    // 52.
    EXPECT_EQ(CollectionTableLayout::numberColumnWidthFor(26), 38);
    EXPECT_EQ(CollectionTableLayout::numberColumnWidthFor(40), 52);
    EXPECT_EQ(CollectionTableLayout::numberColumnLeastWidth(4), 28);
    EXPECT_EQ(CollectionTableLayout::numberColumnLeastWidth(40), 52);
    EXPECT_EQ(CollectionTableLayout::numberColumnMostWidth(4), 44);
    EXPECT_EQ(CollectionTableLayout::numberColumnMostWidth(40), 52);
    EXPECT_EQ(CollectionTableLayout::fieldColumnWidth(DataFieldType::longText), 280);
    EXPECT_EQ(CollectionTableLayout::fieldColumnWidth(DataFieldType::image), 180);
}

TEST(CollectionTableLayoutTest, CutTextEndsInAnEllipsis)
{
    const QFont font("Inter", 13);
    const QFontMetricsF metrics(font);
    const qreal wide = 400;
    const QString dots(QChar(0x2026));
    const struct {
        QString text;
        qreal width;
        QString shown;
    } singleLines[] = {
        { "Plan trips", wide, "Plan trips" },
        { "Plan trips\ntogether", wide, "Plan trips" + dots },
        { "Plan trips \n\nwith friends", wide, "Plan trips" + dots },
        { "Plan trips\n", wide, "Plan trips" },
        { "Plan trips\n  \n", wide, "Plan trips" },
    };
    // Later lines earn an ellipsis only if they hold more than blanks, and spaces at the end of
    // the first line are dropped before it.
    for (const auto& c : singleLines)
        EXPECT_EQ(CollectionTableLayout::singleLineCellText(c.text, metrics, c.width), c.shown) << c.text.toStdString();
    // Too narrow for the first line: cut once, still within the width.
    const QString narrow = CollectionTableLayout::singleLineCellText("Plan trips together\nand more", metrics, 60);
    EXPECT_TRUE(narrow.endsWith(dots));
    // There are two reasons to cut here, the second line and the width, and they must not add an
    // ellipsis each.
    EXPECT_EQ(narrow.count(dots), 1);
    EXPECT_LE(metrics.horizontalAdvance(narrow), 60);

    // Long text past its third line ends the third in an ellipsis; text that fits keeps its lines.
    auto shownLines = [&](const QString& text) {
        QTextLayout layout(text, font);
        const int lines = CollectionTableLayout::layOutLongText(layout, 200);
        QStringList shown;
        // The lines are read from the layout's own text, since the layout step puts the shortened
        // text with its ellipsis there. The original string would never show it. Trimming removes
        // the space or break at a line's end.
        for (int i = 0; i < lines; ++i)
            shown << layout.text().mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength()).trimmed();
        return shown;
    };
    EXPECT_EQ(shownLines("1\n2\n3\n4\n5"), (QStringList { "1", "2", "3" + dots }));
    EXPECT_EQ(shownLines("1\n2\n3"), (QStringList { "1", "2", "3" }));
    // A break at the very end starts no fourth line worth showing, so nothing is cut.
    EXPECT_EQ(shownLines("1\n2\n3\n"), (QStringList { "1", "2", "3" }));
    const QStringList wrapped = shownLines(QString("word ").repeated(40));
    ASSERT_EQ(wrapped.size(), 3);
    EXPECT_TRUE(wrapped[2].endsWith(dots));
    // The ellipsis must fit into the width together with the words, so room is made for it.
    EXPECT_LE(metrics.horizontalAdvance(wrapped[2]), 200);
}

TEST(CollectionHeaderMessageTest, WrapsOntoTwoLinesAtMostAndCutsTheRest)
{
    const QFont font("Inter", 11);
    const QFontMetricsF metrics(font);
    const QString message = "“notes.png” isn’t an image Tolvo can read.";
    const QString unbroken = "“" + QString(200, 'n') + ".png” isn’t an image Tolvo can read.";
    // The widths are derived from the message's own length, so the cases hold for any font: a
    // pixel more than the whole fits on one line, half plus 30 leaves slack for breaking between
    // words, and a third cannot hold it in two lines.
    const int whole = int(std::ceil(metrics.horizontalAdvance(message)));
    const struct {
        const char* name;
        QString text;
        int width;
        int lines;
        bool cut;
    } cases[] = {
        { "on one line", message, whole + 1, 1, false },
        { "wrapped between words", message, whole / 2 + 30, 2, false },
        { "cut on the second line", message, whole / 3, 2, true },
        { "an unbroken name wraps inside itself", unbroken, 120, 2, true },
        { "a narrow place", message, 30, 2, true },
        { "no width", message, 0, 0, false },
        { "no text", QString(), 200, 0, false },
    };
    for (const auto& c : cases) {
        const QStringList lines = wrappedLines(c.text, font, c.width, 2);
        ASSERT_EQ(lines.size(), c.lines) << c.name;
        // No width or no text gives no lines at all, and back() needs at least one.
        if (lines.isEmpty())
            continue;
        EXPECT_EQ(lines.back().endsWith(QChar(0x2026)), c.cut) << c.name;
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), c.width + 1) << c.name << ": " << line.toStdString();
        QString shown = lines.join(QString());
        // The ellipsis is not part of the message, so it goes before the comparison.
        if (c.cut)
            shown.chop(1);
        // Breaking between words swallows a space and breaking inside one does not, so spaces are
        // removed from both sides. What is shown must then be the beginning of the message, with
        // nothing skipped or repeated.
        QString plain = c.text;
        plain.remove(' ');
        EXPECT_TRUE(plain.startsWith(shown.remove(' '))) << c.name;
        // Uncut lines joined by single spaces give back the full message.
        if (!c.cut)
            EXPECT_EQ(lines.join(' '), c.text) << c.name;
    }
}
