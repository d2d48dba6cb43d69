/*
 * Drives the inspector's part for a single selected row through a DataInspectorView with real key
 * presses, clicks and drops, then checks both the widgets and the document. The fixture selects a
 * row before it builds the inspector, so its tests start with the section on screen. A test
 * changes the document or a widget, calls settle() so that the other side follows, and then reads
 * the result. File dialogs are scripted: a click leaves a pending question, which the test answers
 * with a path or with nothing.
 */
#include "CollectionTableFixture.h"
#include "dataui/DataInspectorView.h"
#include "dataui/RowImageEditor.h"
#include "dataui/RowImagePreview.h"
#include "dataui/RowSection.h"
#include "ui/PanelTextArea.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include "ui/PanelSmallButton.h"
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class RowSectionTest : public testing::Test, public CollectionTableFixture {
protected:
    RowSectionTest()
    {
        // The shot field keeps a picture per mode here, so the default mode's can show greyed.
        texts->setFieldLocalized(true, shotField);
        // The second row, so titles say "Row 2" while the helpers take index 1, as in text(1,
        // titleField, de).
        document->selectedRowIDs.set({ rows[1] });
        inspector = std::make_unique<DataInspectorView>(*document);
        // The width of 300 matters to the test with the long file name, which checks that a
        // message does not widen the inspector.
        inspector->resize(300, 900);
        inspector->show();
        settle();
    }

    RowSection* section() const { return inspector->rowSection(); }
    // Needs a section on screen, since section() is null unless one single row is selected. A
    // field without an editor throws, so the test fails at once instead of going on with a wrong
    // editor.
    const RowSection::Editor& editor(const UUID& field) const
    {
        for (const RowSection::Editor& e : section()->editors()) {
            if (e.fieldID == field)
                return e;
        }
        throw std::runtime_error("no editor");
    }
    // Looked up anew on each call, so a test that goes on after a change asks the section as it is
    // then.
    RowImageEditor* shot() const { return editor(shotField).image; }
    // Files dropped on the shot editor, as a drag from the file manager delivers them.
    bool dropFiles(const std::vector<std::string>& paths)
    {
        // Both events below merely point at this data. sendEvent() delivers before it returns, so
        // the data is still alive while the editor handles them.
        QMimeData data;
        QList<QUrl> urls;
        // A path that starts with "https:" stays a remote address; other paths become file URLs,
        // as a file manager would send them.
        for (const std::string& path : paths)
            urls << (path.starts_with("https:") ? QUrl(QString::fromStdString(path)) : QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(shot(), &enter);
        // Qt sends no drop to a widget that refused the drag, so a refusal ends the sequence here.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(shot(), &drop);
        settle();
        // True means that the editor took the drop, not that the import worked: a text file named
        // "notes.png" is accepted and then shows the error.
        return drop.isAccepted();
    }
    // isHidden() asks about the label itself, whether or not its parents are on screen.
    bool showsError() const { return !section()->loadErrorLabel()->isHidden(); }

    // Declared before the inspector, so the inspector is destroyed first and the scripted dialogs
    // outlive its widgets.
    ScriptedDialogs dialogs;
    std::unique_ptr<DataInspectorView> inspector;
};

} // namespace

TEST(RowSectionTitle, NamesTheModeOnlyFromTwoModesOn)
{
    // The mode's name is passed in but dropped, because a count of 1 leaves nothing to tell apart.
    EXPECT_EQ(rowSectionTitle(3, 1, "EN"), "Row 3");
    EXPECT_EQ(rowSectionTitle(3, 2, "DE"), "Row 3 · DE");
    EXPECT_EQ(rowSectionTitle(12, 5, "日本語"), "Row 12 · 日本語");
}

TEST_F(RowSectionTest, ShownForExactlyOneSelectedRowAndKeptFromOneRowToTheNext)
{
    ASSERT_TRUE(section());
    EXPECT_EQ(section()->headerTitle(), "Row 2 · DE");
    // An id that belongs to no row gives position 1 instead of an error.
    EXPECT_EQ(rowSectionPosition(*texts, UUID()), 1);
    // A QPointer turns null when its object is deleted, so the comparison below fails if the
    // section was rebuilt, even if a new one took the same address.
    QPointer<RowSection> first = section();
    document->selectedRowIDs.set({ rows[2] });
    settle();
    EXPECT_EQ(section(), first.data());
    EXPECT_EQ(section()->headerTitle(), "Row 3 · DE");
    // Without DE a single mode is left, so the title loses its suffix.
    document->removeMode(de);
    settle();
    EXPECT_EQ(section()->headerTitle(), "Row 3");

    // No row and two rows are the cases on either side of one: in both the row section goes and
    // the fields section is there.
    for (const std::unordered_set<UUID>& selection : { std::unordered_set<UUID> {}, std::unordered_set<UUID> { rows[0], rows[1] } }) {
        document->selectedRowIDs.set(selection);
        settle();
        EXPECT_FALSE(section());
        EXPECT_TRUE(inspector->fieldsSection());
    }
}

TEST_F(RowSectionTest, AnEmptyCellShowsTheDefaultTextGreyedAndTypingWritesOnlyTheActiveMode)
{
    QLineEdit* title = editor(titleField).line;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "");
    // The fallback is just a placeholder. The line's own text stays empty, so the default mode's
    // words cannot be written into DE by typing.
    EXPECT_EQ(title->placeholderText(), "Only English");
    title->setFocus();
    QTest::keyClicks(title, "Nur");
    settle();
    EXPECT_EQ(text(1, titleField, de), "Nur");
    EXPECT_EQ(text(1, titleField, en), "Only English");
    // The same line edit is still used after the write. It has to outlive its own change with text
    // and focus intact, or typing would break off after an edit.
    EXPECT_EQ(title->placeholderText(), "");
    EXPECT_EQ(title->text(), "Nur");
    EXPECT_TRUE(title->hasFocus());
    // One undo takes back all three letters, so the typed word counts as a single step.
    undo->undo();
    settle();
    EXPECT_EQ(text(1, titleField, de), "");
    EXPECT_EQ(editor(titleField).line->placeholderText(), "Only English");

    // A shared field never falls back: every mode edits the one value.
    current().setFieldLocalized(false, titleField);
    settle();
    // Looked up again, as the change to a shared field may have replaced the line edit.
    title = editor(titleField).line;
    EXPECT_EQ(title->text(), "Only English");
    EXPECT_EQ(title->placeholderText(), "");
    title->setFocus();
    // Selecting first makes the typed word replace "Only English" instead of adding to it.
    title->selectAll();
    QTest::keyClicks(title, "Shared");
    settle();
    EXPECT_EQ(text(1, titleField, en), "Shared");
}

TEST_F(RowSectionTest, LongTextGrowsFromThreeToEightLines)
{
    PanelTextArea* notes = editor(notesField).area;
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->minLines(), 3);
    EXPECT_EQ(notes->maxLines(), 8);
    EXPECT_EQ(notes->visibleLines(), 3);
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QString("line %1").arg(i);
    current().setValue(DataValue::text(lines.join('\n').toStdString()), rows[1], notesField);
    settle();
    EXPECT_EQ(notes->text(), lines.join('\n'));
    // Twenty lines are more than the maximum, so the area stops growing at 8.
    EXPECT_EQ(notes->visibleLines(), 8);
    notes->editor()->setFocus();
    notes->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes->editor(), "!");
    settle();
    EXPECT_TRUE(text(1, notesField).ends_with("line 20!"));
}

TEST_F(RowSectionTest, ImageStatesWithoutAnImageAndWithTheDefaultModesGreyed)
{
    EXPECT_TRUE(shot()->preview()->isHidden());
    EXPECT_EQ(shot()->chooseButton()->title(), "Choose Image…");
    EXPECT_TRUE(shot()->removeButton()->isHidden());

    current().setValue(DataValue::text(""), rows[1], titleField, de);
    // The import names no mode and lands in the active one, DE, where the next line reads its id.
    // The id then goes into EN before DE is emptied, so a cell uses the image at each step. That
    // leaves a picture in the default mode and none in the active one.
    document->importCellImage(imageFile("en.png", Qt::blue, 400, 800), current(), rows[1], shotField);
    const std::optional<UUID> enImage = image(1, de);
    current().setValue(DataValue::image(enImage), rows[1], shotField, en);
    current().setValue(DataValue::image(std::nullopt), rows[1], shotField, de);
    settle();
    ASSERT_FALSE(shot()->preview()->isHidden());
    EXPECT_DOUBLE_EQ(shot()->preview()->opacity(), 0.45);
    // The picture is 800 pixels high, so both the widget and the picture drawn in it have to be
    // held to the limit of 180.
    EXPECT_LE(shot()->preview()->height(), 180);
    EXPECT_LE(shot()->preview()->imageRect().height(), 180);
    EXPECT_FALSE(shot()->showingLabel()->isHidden());
    EXPECT_EQ(shot()->showingLabel()->text(), "Showing EN");
    EXPECT_EQ(shot()->chooseButton()->title(), "Replace…");
    ASSERT_FALSE(shot()->removeButton()->isHidden());

    // "Remove" empties the active mode, which was empty already: the default's image still shows.
    QTest::mouseClick(shot()->removeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(current().value(rows[1], shotField, de), DataValue::image(std::nullopt));
    EXPECT_FALSE(shot()->preview()->isHidden());

    // With EN active the picture is the cell's own: full opacity and no label naming another mode.
    show(en);
    settle();
    EXPECT_DOUBLE_EQ(shot()->preview()->opacity(), 1);
    EXPECT_TRUE(shot()->showingLabel()->isHidden());
    // This time the click empties the last cell that uses the image, so the document drops the
    // asset too.
    QTest::mouseClick(shot()->removeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(image(1, en));
    EXPECT_TRUE(shot()->preview()->isHidden());
    EXPECT_FALSE(document->asset(enImage)) << "images no cell uses go";
}

TEST_F(RowSectionTest, AFailedImportSaysSoInRedUntilTheNextOneSucceeds)
{
    QTest::mouseClick(shot()->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::openImage);
    // The section remembers which field the open dialog is for, and forgets it once the dialog is
    // answered, even when the import fails.
    EXPECT_EQ(section()->importingField(), shotField);
    // The file has an image's name but holds text, so its contents decide and not its ending.
    dialogs.answerPath(QString::fromStdString(textFile("broken.png")));
    settle();
    EXPECT_FALSE(section()->importingField());
    ASSERT_TRUE(showsError());
    EXPECT_EQ(section()->loadErrorLabel()->text(), "“broken.png” isn’t an image Tolvo can read.");
    EXPECT_FALSE(image(1));

    // Another single row keeps the message; a cancelled dialog changes nothing.
    document->selectedRowIDs.set({ rows[2] });
    settle();
    EXPECT_TRUE(showsError());
    QTest::mouseClick(shot()->chooseButton(), Qt::LeftButton);
    dialogs.answerPath(std::nullopt);
    settle();
    EXPECT_TRUE(showsError());

    QTest::mouseClick(shot()->chooseButton(), Qt::LeftButton);
    dialogs.answerPath(QString::fromStdString(imageFile("chosen.png")));
    settle();
    EXPECT_FALSE(showsError());
    // Index 2, because the selection moved to rows[2] above and the import goes to the row
    // selected now.
    ASSERT_TRUE(image(2));
    EXPECT_EQ(document->asset(image(2))->name, "chosen.png");
    EXPECT_FALSE(shot()->preview()->isHidden());
}

TEST_F(RowSectionTest, ALongFileNameInTheMessageIsCutInTheMiddleAndKeepsTheInspectorNarrow)
{
    QTest::mouseClick(shot()->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(dialogs.hasPending());
    dialogs.answerPath(QString::fromStdString(textFile(std::string(200, 'n') + ".png")));
    settle();
    ASSERT_TRUE(showsError());
    // The name of 204 characters is cut to 32: 16 from the start, the ellipsis, and the last 15,
    // so the ending ".png" stays readable.
    EXPECT_EQ(section()->loadErrorLabel()->text(),
        QString::fromStdString("“" + std::string(16, 'n') + "…" + std::string(11, 'n') + ".png” isn’t an image Tolvo can read."));
    // A long word without a break would raise the label's minimum width, and the inspector's with
    // it.
    EXPECT_LE(inspector->minimumSizeHint().width(), 300);
    EXPECT_EQ(inspector->width(), 300);
}

TEST_F(RowSectionTest, TheDialogsFileGoesOnlyIntoAnImageFieldOfARowStillThere)
{
    QTest::mouseClick(shot()->chooseButton(), Qt::LeftButton);
    // An assistant turns the field into text while the dialog is open.
    current().setFieldType(DataFieldType::text, shotField);
    // Answered without settle() in between, so the import has to check the document as it is now.
    // The cell keeps its empty text, no asset is stored and no error is shown.
    dialogs.answerPath(QString::fromStdString(imageFile("late.png")));
    settle();
    EXPECT_EQ(current().value(rows[1], shotField), DataValue::text(""));
    EXPECT_TRUE(document->assets.get().empty());
    EXPECT_FALSE(showsError());

    current().setFieldType(DataFieldType::image, shotField);
    settle();
    QTest::mouseClick(shot()->chooseButton(), Qt::LeftButton);
    // Now the row itself goes while the dialog is open. There is no cell left to look at, so the
    // test checks that no asset was stored.
    current().removeRows({ rows[1] });
    dialogs.answerPath(QString::fromStdString(imageFile("late.png")));
    settle();
    EXPECT_TRUE(document->assets.get().empty());
}

TEST_F(RowSectionTest, ADropImportsTheFirstLocalFileAndRefusesOtherData)
{
    // The remote address is skipped, "first.png" is imported and "second.png" is ignored, which
    // leaves one asset.
    EXPECT_TRUE(dropFiles({ "https://example.com/remote.png", imageFile("first.png"), imageFile("second.png", Qt::green) }));
    ASSERT_TRUE(image(1));
    EXPECT_EQ(document->asset(image(1))->name, "first.png");
    EXPECT_EQ(document->assets.get().size(), 1u);

    EXPECT_TRUE(dropFiles({ textFile("notes.png") }));
    EXPECT_TRUE(showsError());
    // A failed import leaves the cell's earlier image in place.
    EXPECT_EQ(document->asset(image(1))->name, "first.png");

    // With no local file among the addresses, the editor refuses the drag itself.
    EXPECT_FALSE(dropFiles({ "https://example.com/remote.png" }));
    QMimeData text;
    text.setText("hello");
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(shot(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}
