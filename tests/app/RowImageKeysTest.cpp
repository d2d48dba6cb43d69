#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "dataui/CollectionListView.h"
#include "dataui/DataInspectorView.h"
#include "dataui/RowImageEditor.h"
#include "dataui/RowSection.h"
#include "export/ui/ExportSheetHost.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "support/TestSupport.h"
#include "ui/PanelSmallButton.h"
#include "ui/PanelTabs.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

// "Remove" goes once the image has gone; the keys it had go to "Choose Image…", which takes its
// place, and never on to the next control of the window (the toolbar's Export…).
TEST(RowImageKeys, TheKeysOfRemoveGoToChooseImage)
{
    QCursor::setPos(QPoint(5000, 5000));
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Shots.tolvo";
    {
        const fs::path picture = temp.path() / "Home.png";
        QImage image(12, 24, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));
        MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Hero", Point { 0, 0 }) });
        auto collection = document.addCollection("Shots", { DataField { UUID(), "shot", DataFieldType::image, true } });
        const DataRow& row = collection->rows.peek()[0];
        document.importCellImage(picture.string(), *collection, row.id, collection->fields.peek()[0].id);
        document.selectedCollectionID.set(std::nullopt);
        document.selectedRowIDs.set({});
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }
    ScriptedDialogs dialogs;
    DocumentController controller;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();

    auto* sidebar = window->findChild<SidebarView*>();
    QTest::mouseClick(sidebar->tabs()->tabButton(1), Qt::LeftButton, {}, sidebar->tabs()->tabButton(1)->rect().center());
    test::drainEvents();
    const std::shared_ptr<DataCollection> collection = document.collections.get()[0];
    TreeRow* row = window->findChild<CollectionListView*>()->row(collection->id);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    document.selectedRowIDs.set({ collection->rows.get()[0].id });
    test::drainEvents();
    auto* inspector = qobject_cast<DataInspectorView*>(window->editor()->inspector(EditorMode::data));
    ASSERT_TRUE(inspector && inspector->rowSection());
    ASSERT_EQ(inspector->rowSection()->editors().size(), 1u);
    RowImageEditor* editor = inspector->rowSection()->editors()[0].image;
    ASSERT_TRUE(editor && editor->removeButton()->isVisible());

    editor->removeButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(editor->removeButton()->hasFocus());
    QTest::keyClick(editor->removeButton(), Qt::Key_Space);
    test::drainEvents();
    ASSERT_FALSE(collection->value(collection->rows.get()[0].id, collection->fields.get()[0].id).imageID());
    EXPECT_FALSE(editor->removeButton()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor->chooseButton());
    EXPECT_EQ(editor->chooseButton()->title(), "Choose Image…");

    // The next Space chooses an image rather than exporting.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::drainEvents();
    EXPECT_FALSE(window->exportSheets().picker());
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::openImage);
    dialogs.answerPath(std::nullopt);
    delete window.data();
}
