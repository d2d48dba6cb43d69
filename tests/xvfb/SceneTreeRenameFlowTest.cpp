#include "app/ProjectWindowDriving.h"
#include "canvas/CanvasView.h"
#include "model/MockupScene.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Clicks whatever widget of the window lies at `global`, as the pointer would.
void clickAt(QWidget& window, QPoint global)
{
    QWidget* target = window.childAt(window.mapFromGlobal(global));
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
    test::drainEvents();
}

// Double-clicks a row of the tree and types a new name into its field.
void typeRename(TreeRow& row, const QString& name)
{
    QTest::mouseDClick(&row, Qt::LeftButton, {}, QPoint(90, 13));
    test::drainEvents();
    QLineEdit* field = row.renameField();
    ASSERT_TRUE(field && field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, name);
}

} // namespace

// On a real X server: a rename in the sidebar's tree is committed by a click on another row and
// by a click on the canvas, and a Return pressed afterwards renames nothing.
TEST(SceneTreeRenameOnXServer, AClickOnAnotherRowOrOnTheCanvasEndsARename)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Names.tolvo";
    {
        MockupDocument document(MockupDocument::SceneList {
            std::make_shared<MockupScene>("Hero", Point { 0, 0 }),
            std::make_shared<MockupScene>("Gallery", Point { 1500, 0 }),
        });
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }
    DocumentController documents;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(documents, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    const auto scenes = document.scenes.get();
    SceneTreeView* tree = window->findChild<SidebarView*>()->sceneTree();
    ASSERT_TRUE(tree);

    TreeRow* hero = tree->row(scenes[0]->id);
    typeRename(*hero, "Welcome");
    clickAt(*window, tree->row(scenes[1]->id)->mapToGlobal(QPoint(90, 13)));
    EXPECT_EQ(scenes[0]->name.get(), "Welcome");
    EXPECT_FALSE(hero->isRenaming());
    EXPECT_EQ(document.selectedSceneIDs.get(), std::unordered_set<UUID> { scenes[1]->id });

    TreeRow* gallery = tree->row(scenes[1]->id);
    typeRename(*gallery, "Finale");
    // The canvas's empty space, away from the artboards, the rulers and the mode banner.
    CanvasView* canvas = window->canvas();
    clickAt(*window, canvas->mapToGlobal(QPoint(canvas->width() - 30, canvas->height() - 30)));
    EXPECT_EQ(scenes[1]->name.get(), "Finale");
    EXPECT_FALSE(gallery->isRenaming());

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(), Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(scenes[0]->name.get(), "Welcome");
    EXPECT_EQ(scenes[1]->name.get(), "Finale");
    window->close();
    test::drainEvents();
}
