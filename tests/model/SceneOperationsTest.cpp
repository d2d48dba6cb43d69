#include "DocumentFixture.h"
#include "model/IdentifiedMove.h"
#include "support/ChangeCounter.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

std::vector<std::string> names(const MockupDocument& doc)
{
    std::vector<std::string> result;
    for (const auto& scene : doc.scenes.peek())
        result.push_back(scene->name.peek());
    return result;
}

} // namespace

TEST(SceneOperations, AddingToAnEmptyDocument)
{
    MockupDocument doc(MockupDocument::SceneList {});
    EXPECT_TRUE(doc.contentBounds().isNull());
    auto scene = doc.addScene();
    EXPECT_EQ(scene->name.peek(), "Scene 1");
    EXPECT_EQ(scene->position.peek(), (Point { 0, 0 }));
    EXPECT_EQ(scene->size.peek(), MockupScene::defaultSize);
    EXPECT_EQ(doc.selectedSceneID.peek(), scene->id);
    EXPECT_EQ(doc.selectedLayerID.peek(), scene->baseLayers.peek()[0].id());
    EXPECT_FALSE(scene->shownModeID.peek());
}

TEST(SceneOperations, AddingNamesPlacesSizesAndShowsTheActiveMode)
{
    MockupDocument doc(MockupDocument::SceneList {
        makeScene("Scene 1", 0, Point { 0, 0 }, SceneSize { 1080, 1920 }),
        makeScene("Scene 3", 0, Point { 1280, 500 }, SceneSize { 100, 100 }), // overlaps the first vertically
        makeScene("Scene 4", 0, Point { 5000, 1920 }, SceneSize { 100, 100 }), // only touches its bottom edge
    });
    EXPECT_EQ(doc.nextSceneName(), "Scene 5"); // counting starts at 4, which is taken
    doc.modes->addMode("DE", UUID());
    doc.modes->selectMode(doc.modes->modes.peek()[1].id);

    auto added = doc.addScene();
    EXPECT_EQ(added->name.peek(), "Scene 5");
    EXPECT_EQ(added->size.peek(), (SceneSize { 1080, 1920 }));
    EXPECT_EQ(added->position.peek(), (Point { 1580, 0 }));
    EXPECT_EQ(doc.scenes.peek()[1], added);
    EXPECT_EQ(added->shownModeID.peek(), doc.modes->activeModeID.peek());
    EXPECT_EQ(doc.selectedSceneID.peek(), added->id);
}

TEST(SceneOperations, DuplicatingPlacesCopiesSideBySideAndSelectsThem)
{
    auto doc = makeDocument(3, 1);
    const auto sources = MockupDocument::SceneList { doc->scenes.peek()[0], doc->scenes.peek()[1] };
    const UUID primaryBefore = *doc->selectedSceneID.peek();
    auto single = doc->duplicateScene(*sources[0]);
    EXPECT_EQ(single->name.peek(), "S0 Copy");
    EXPECT_EQ(doc->scenes.peek()[1], single);
    EXPECT_EQ(single->position.peek(), (Point { 700, 0 }));
    EXPECT_EQ(doc->selectedSceneID.peek(), primaryBefore);

    auto copies = doc->duplicateScenes(sources);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->name.peek(), "S0 Copy");
    EXPECT_EQ(copies[0]->position.peek(), (Point { 1000, 0 }));
    EXPECT_EQ(copies[1]->position.peek(), (Point { 1300, 0 }));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), idsOf(copies));
    EXPECT_EQ(doc->selectedSceneID.peek(), copies[1]->id);
    EXPECT_TRUE(doc->duplicateScenes({}).empty());
}

TEST(SceneOperations, DuplicatingTheDocumentsOwnSceneListCopiesEachSceneOnce)
{
    auto doc = makeDocument(2, 1);
    const UUID first = doc->scenes.peek()[0]->id;
    const UUID second = doc->scenes.peek()[1]->id;

    // Each insertion changes the list passed in; the copies follow the list as it was.
    const auto copies = doc->duplicateScenes(doc->scenes.peek());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(names(*doc), (std::vector<std::string> { "S0", "S0 Copy", "S1", "S1 Copy" }));
    EXPECT_EQ(doc->scenes.peek()[0]->id, first);
    EXPECT_EQ(doc->scenes.peek()[2]->id, second);
}

TEST(SceneOperations, DeletingReselects)
{
    auto doc = makeDocument(5, 1);
    auto scenes = doc->scenes.peek();
    doc->selectScene(*scenes[2]);
    doc->deleteScenes({ scenes[2] });
    EXPECT_EQ(doc->selectedSceneID.peek(), scenes[3]->id);

    doc->selectScene(*scenes[4]);
    doc->deleteScenes({ scenes[3], scenes[4] });
    EXPECT_EQ(doc->selectedSceneID.peek(), scenes[1]->id);
    EXPECT_FALSE(doc->selectedLayerID.peek());

    // A deleted scene that was only among the selected ones leaves through the repair.
    doc->selectScenes({ scenes[0], scenes[1] });
    doc->deleteScenes({ scenes[0] });
    EXPECT_EQ(doc->selectedSceneIDs.peek(), idsOf(MockupDocument::SceneList { scenes[1] }));

    ChangeCounter changes([&] { doc->scenes.get(); });
    doc->deleteScenes(doc->scenes.peek());
    doc->deleteScenes({});
    doc->deleteScenes({ makeScene("stranger") });
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(names(*doc), (std::vector<std::string> { "S1" }));
}

TEST(SceneOperations, MovingScenesAsABlock)
{
    auto doc = makeDocument(5, 0);
    auto scenes = doc->scenes.peek();
    doc->moveScenes({ scenes[0]->id, scenes[2]->id }, 4);
    EXPECT_EQ(names(*doc), (std::vector<std::string> { "S1", "S3", "S0", "S2", "S4" }));
    EXPECT_EQ(doc->selectedSceneIDs.peek(), idsOf(MockupDocument::SceneList { scenes[0], scenes[2] }));
    EXPECT_EQ(doc->selectedSceneID.peek(), scenes[0]->id); // the primary scene moved along

    doc->moveScenes({ scenes[1]->id }, 99);
    EXPECT_EQ(names(*doc).back(), "S1");
    EXPECT_EQ(doc->selectedSceneID.peek(), scenes[1]->id);

    ChangeCounter changes([&] { doc->scenes.get(), doc->selectedSceneID.get(); });
    doc->moveScenes({ UUID() }, 0);
    EXPECT_EQ(changes.count(), 0);

    std::vector<int> list { 0, 1, 2, 3 };
    const auto moved = moveIdentifiedElements({ UUID() }, 2, list, [](int) { return UUID(); });
    EXPECT_TRUE(moved.empty());
}

TEST(SceneOperations, ClearGuidesAndContentBounds)
{
    auto doc = makeDocument(3, 0);
    auto scenes = doc->scenes.peek();
    for (const auto& scene : scenes)
        scene->addRulerGuide(SnapGuide::Axis::vertical, 10);
    scenes[1]->isLocked.set(true);
    doc->selectScenes({ scenes[0], scenes[1] });
    doc->clearGuides();
    EXPECT_TRUE(scenes[1]->rulerGuides.peek().empty());
    EXPECT_EQ(scenes[2]->rulerGuides.peek().size(), 1u);

    EXPECT_EQ(doc->contentBounds(), Rect(0, 0, 500, 100));
    scenes[0]->isVisible.set(false);
    scenes[2]->isVisible.set(false);
    EXPECT_EQ(doc->contentBounds(), Rect(200, 0, 100, 100));
    scenes[1]->isVisible.set(false);
    EXPECT_EQ(doc->contentBounds(), Rect(0, 0, 500, 100));

    doc->select(std::nullopt, std::nullopt);
    ChangeCounter changes([&] { scenes[2]->rulerGuides.get(); });
    doc->clearGuides();
    EXPECT_EQ(changes.count(), 0);
}
