#include "RecordFixtures.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "platform/clock/ManualClock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace std::chrono_literals;
using tolvo::test::fixedID;

namespace {

struct Fixture {
    std::shared_ptr<MockupDocument> document = fromRecord(test::goldenRecord(), {});
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    DocumentHistory history { document, undo, clock };

    void settle()
    {
        test::drainEvents();
        clock->advance(1s);
        test::drainEvents();
    }
};

} // namespace

TEST(DocumentHistory, UndoAndRedoRestoreTheWholeDocumentAndRepairTheSelection)
{
    Fixture f;
    const DocumentRecord original = makeRecord(*f.document);
    const auto added = f.document->addScene();
    f.settle();
    const DocumentRecord withScene = makeRecord(*f.document);
    ASSERT_EQ(f.undo->undoCount(), 1u);
    EXPECT_EQ(f.document->selectedSceneID.get(), added->id);

    f.undo->undo();
    EXPECT_EQ(makeRecord(*f.document), original);
    EXPECT_FALSE(f.document->scene(added->id));
    ASSERT_TRUE(f.document->selectedSceneID.get());
    EXPECT_TRUE(f.document->scene(f.document->selectedSceneID.get()));
    f.settle();
    EXPECT_EQ(f.undo->undoCount(), 0u);

    f.undo->redo();
    EXPECT_EQ(makeRecord(*f.document), withScene);
    f.settle();
    EXPECT_EQ(f.undo->undoCount(), 1u);
    EXPECT_FALSE(f.history.isBurstOpen());
}

TEST(DocumentHistory, SelectionIsNoStepButSwitchingTheActiveModeIs)
{
    Fixture f;
    MockupScene& busy = *f.document->scenes.get()[1];
    f.document->selectLayer(busy.baseLayers.get()[1], busy);
    busy.shownModeID.set(fixedID(2));
    f.settle();
    EXPECT_EQ(f.undo->undoCount(), 0u);

    f.document->modes->selectMode(fixedID(2));
    f.settle();
    EXPECT_EQ(f.undo->undoCount(), 1u);
    f.undo->undo();
    EXPECT_EQ(f.document->modes->activeModeID.get(), fixedID(1));
}

TEST(DocumentHistory, TypingAtASteadyPaceIsOneStep)
{
    Fixture f;
    TextLayer& headline = *f.document->scenes.get()[0]->baseLayers.get()[0].textLayer();
    const std::string before = headline.content.get().text;
    std::string typed;
    for (char c : std::string("Ship it ✓!")) {
        typed += c;
        TextContent content = headline.content.get();
        content.text = typed;
        headline.content.set(content);
        test::drainEvents();
        f.clock->advance(300ms);
    }
    f.settle();
    ASSERT_EQ(f.undo->undoCount(), 1u);
    f.undo->undo();
    TextLayer& restored = *f.document->scenes.get()[0]->baseLayers.get()[0].textLayer();
    EXPECT_EQ(restored.content.get().text, before);
    f.undo->redo();
    EXPECT_EQ(f.document->scenes.get()[0]->baseLayers.get()[0].textLayer()->content.get().text, typed);
}
