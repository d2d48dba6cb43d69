#include "MCPTestSupport.h"

#include "model/LinkedDocumentFixture.h"
#include "persistence/DocumentHistory.h"
#include "persistence/DocumentSnapshot.h"

namespace tolvo {
namespace {

using namespace std::chrono_literals;

// A tool's change reaches the undo history like an edit by hand: one step, and undoing it
// brings the whole project back.
class ToolUndoTest : public test::ToolCallFixture {
protected:
    ToolUndoTest() { open(linked.document); }

    void settle()
    {
        test::drainEvents();
        clock->advance(1s);
        test::drainEvents();
    }

    test::LinkedDocument linked;
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    DocumentHistory history { linked.document, undo, clock };
};

TEST_F(ToolUndoTest, UndoingEachToolsChangeRestoresTheProject)
{
    linked.document->modes->selectMode(linked.de);
    linked.document->applyActiveMode();
    settle();
    const std::string layer = linked.text(0, 0).id.toString();
    const std::vector<std::pair<std::string, JSONValue>> calls = {
        { "update_text", JSONValue::object({ { "layer_id", layer }, { "text", "Neu" }, { "font_size", 30 } }) },
        { "duplicate_scene", JSONValue::object() },
        { "update_scene", JSONValue::object({ { "width", 300 }, { "background_color", "#102030" } }) },
        { "add_text_layer", JSONValue::object({ { "text", "Top" } }) },
        { "delete_layer", JSONValue::object({ { "layer_id", layer } }) },
        { "delete_scene", JSONValue::object({ { "scene_id", linked.scene(1).id.toString() } }) },
    };
    for (const auto& [tool, arguments] : calls) {
        const DocumentRecord before = makeRecord(*linked.document);
        const std::size_t steps = undo->undoCount();
        const JSONValue result = call(tool, arguments);
        ASSERT_FALSE(lastWasError) << tool << ": " << result.encodedData();
        settle();
        ASSERT_EQ(undo->undoCount(), steps + 1) << tool;
        undo->undo();
        EXPECT_EQ(makeRecord(*linked.document), before) << tool;
        settle();
    }
}

} // namespace
} // namespace tolvo
