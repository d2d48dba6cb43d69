#include "CollectionTableFixture.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/DataInspectorView.h"
#include "dataui/ModePicker.h"
#include "dataui/RowSection.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelIconButton.h"
#include "ui/ScriptedDialogs.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// Names of 2 to 300 characters, of words and unbroken.
std::vector<std::string> longNamesToTry()
{
    std::string words = "Deutsch";
    while (words.size() < 300)
        words += " for customers in Switzerland and Austria";
    return { "DE", "Deutsch (Schweiz)", words.substr(0, 34), words.substr(0, 90), words.substr(0, 300), std::string(60, 'D'),
        std::string(300, 'D') };
}

// The collection fixture's project, saved and opened in a project window 1,100 points wide (its
// least width is a little less) showing the data, the first row selected in DE.
class LongNamesInWindowTest : public testing::Test, public CollectionTableFixture {
protected:
    LongNamesInWindowTest()
    {
        writePackage(TolvoPackage::fromDocument(*document).makeFileWrapper(), folder.path() / "Names.tolvo");
        window = ProjectWindow::open(folder.path() / "Names.tolvo");
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1100, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->editor()->setMode(EditorMode::data);
        shown().selectedCollectionID.set(texts->id);
        shown().selectedRowIDs.set({ rows[0] });
        settle();
    }
    ~LongNamesInWindowTest() override { delete window.data(); }

    MockupDocument& shown() const { return *window->document(); }
    CollectionTable& table() const { return *window->findChild<CollectionEditorView*>()->table(); }
    DataInspectorView& inspector() const { return *dynamic_cast<DataInspectorView*>(window->editor()->inspector(EditorMode::data)); }
    void renameDE(const std::string& name)
    {
        shown().modes->renameMode(de, name);
        settle();
    }
    // Clicks the first row's image cell and answers the file dialog with a file that is no image.
    void failImport()
    {
        CollectionRowsView& view = *table().rows();
        const QRect cell = view.visualRect(table().model().index(0, 3));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        ASSERT_TRUE(dialogs.hasPending());
        dialogs.answerPath(QString::fromStdString(textFile("notes.png")));
        settle();
        ASSERT_TRUE(table().header()->loadErrorLabel()->isVisible());
    }

    TemporaryDirectory folder;
    ScriptedDialogs dialogs;
    QPointer<ProjectWindow> window;
};

} // namespace

// A long mode name in the row section's title ("Row 1 · …") is cut there: the window keeps its
// width and its least width, and nothing in the inspector is wider than its column.
TEST_F(LongNamesInWindowTest, ALongModeNameIsCutInTheRowTitleAndNothingInTheInspectorOutgrowsItsColumn)
{
    const int windowWidth = window->width();
    const int leastWidth = window->minimumSizeHint().width();
    for (const std::string& name : longNamesToTry()) {
        renameDE(name);
        SCOPED_TRACE(name);
        RowSection* section = inspector().rowSection();
        ASSERT_TRUE(section);
        EXPECT_EQ(window->width(), windowWidth);
        EXPECT_EQ(window->minimumSizeHint().width(), leastWidth);
        QWidget* content = inspector().widget();
        const int visibleWidth = inspector().viewport()->width();
        EXPECT_LE(content->width(), visibleWidth);
        for (QWidget* widget : content->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(content) || widget->width() == 0)
                continue;
            const QRect place(widget->mapTo(content, QPoint()), widget->size());
            EXPECT_LE(place.right(), visibleWidth - 1) << widget->metaObject()->className();
        }
        const QString title = section->shownHeaderTitle();
        EXPECT_TRUE(title.startsWith("Row 1 · ")) << title.toStdString();
        EXPECT_TRUE(title == section->headerTitle() || (title.endsWith("…") && title.size() > 9)) << title.toStdString();
    }
    // A short name is whole.
    renameDE("DE");
    EXPECT_EQ(inspector().rowSection()->shownHeaderTitle(), "Row 1 · DE");
}

// An import's message in the collection header, at every width the window allows and beside long
// names: the header's parts give way (the message wraps and is cut, the counts are cut) and the
// window keeps its width and its least width.
TEST_F(LongNamesInWindowTest, AnImportErrorInTheHeaderNeverWidensTheWindow)
{
    for (const bool longNames : { false, true }) {
        if (longNames) {
            renameDE(longNamesToTry()[4]);
            shown().collection(texts->id)->name.set(std::string(120, 'C'));
            // Leaving the collection and coming back clears the message.
            shown().selectedCollectionID.set(std::nullopt);
            settle();
            shown().selectedCollectionID.set(texts->id);
            settle();
        }
        ASSERT_FALSE(table().header()->loadErrorLabel()->isVisible());
        const int least = window->minimumSizeHint().width();
        for (const int width : { least, least + 40, 1100, 1310, 1600 }) {
            SCOPED_TRACE(testing::Message() << width << (longNames ? " wide, long names" : " wide"));
            window->resize(width, 800);
            settle();
            ASSERT_EQ(window->width(), width);
            failImport();
            EXPECT_EQ(window->width(), width);
            EXPECT_EQ(window->minimumSizeHint().width(), least);

            CollectionTableHeader& header = *table().header();
            CollectionHeaderMessage& message = *header.loadErrorLabel();
            // Side by side, each inside the header, none over another.
            const std::vector<QWidget*> parts = { header.summaryLabel(), &message, header.modePicker(), header.addModeButton(), header.addRowButton() };
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const QRect place(parts[i]->mapTo(&header, QPoint()), parts[i]->size());
                EXPECT_GE(place.left(), 0) << i;
                EXPECT_LE(place.right(), header.width() - 1) << i;
                if (i > 0)
                    EXPECT_LT(parts[i - 1]->mapTo(&header, QPoint(parts[i - 1]->width() - 1, 0)).x(), place.left()) << i;
            }
            EXPECT_LT(header.nameLabel()->mapTo(&header, QPoint(header.nameLabel()->width() - 1, 0)).x(), message.mapTo(&header, QPoint()).x());
            // The message says at least its start, on two lines at most, cut where it runs over.
            EXPECT_GE(message.width(), CollectionHeaderMessage::leastWidth);
            const QStringList lines = message.shownLines();
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_LE(lines.size(), 2);
            QString start = lines.front();
            if (start.endsWith("…"))
                start.chop(1);
            EXPECT_FALSE(start.isEmpty());
            EXPECT_TRUE(message.text().startsWith(start)) << start.toStdString();
            EXPECT_LE(message.heightForWidth(message.width()), message.height());
            // Where there is room, the names give way before the message is cut.
            if (width >= 1310)
                EXPECT_FALSE(lines.back().endsWith("…")) << lines.join(' ').toStdString();
        }
    }
}
