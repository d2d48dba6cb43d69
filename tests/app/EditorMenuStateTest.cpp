/*
 * Checks the state that the editor's menus and Export button are given for a document, without
 * building a menu. The first test runs a table in which each row arranges a document, asks for its
 * menu state once and compares it flag by flag with the row's expectation. The next two cover a
 * missing project and the list of data modes, and the last follows the button through an export
 * session from running to finished.
 */
#include "app/EditorMenuState.h"
#include "canvas/CanvasPreferences.h"
#include "data/DocumentModes.h"
#include "export/ExportSession.h"
#include "model/DocumentFixture.h"
#include "model/MockupScene.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tolvo;

namespace {

// What a row of the table expects of the Layer, Modes and View items.
struct MenuExpectation {
    // The defaults describe a document with nothing usable selected, so a row names only what
    // differs. Designated initializers must follow the order of declaration, so moving a member
    // here can stop the rows from compiling.
    bool newScene = true;
    bool clearGuides = false;
    // Checked against both nextMode and previousMode, as addLayers is against both addDevice and
    // addText.
    bool stepModes = false;
    bool makeDefault = false;
    bool addLayers = false;
    // forward, backward, toFront, toBack
    std::array<bool, 4> move {};
    bool align = false;
    bool distribute = false;
    // Checked against both duplicate and remove. The titles are separate because they follow the
    // number of selected layers even while both items are off.
    bool duplicateAndDelete = false;
    const char* duplicateTitle = "Duplicate Layer";
    const char* deleteTitle = "Delete Layer";
};

struct MenuCase {
    const char* name;
    // Arranges a document of two scenes of three layers each; null for no project.
    std::function<void(MockupDocument&)> arrange;
    MenuExpectation expected;
};

MockupScene& menuScene(MockupDocument& document, std::size_t index) { return *document.scenes.get()[index]; }

// The list of layers runs from bottom to top, so the top ones are its tail: of three layers, a
// count of 2 takes those at index 1 and 2. The count must not exceed the number of layers, or the
// range would begin before the list.
void selectTopLayers(MockupDocument& document, std::size_t count)
{
    MockupScene& scene = menuScene(document, 0);
    const auto layers = scene.layers();
    document.selectLayers(MockupScene::LayerList(layers.end() - static_cast<std::ptrdiff_t>(count), layers.end()), scene);
}

void activateSecondMode(MockupDocument& document)
{
    // Adding a mode leaves the base mode active, so the new one has to be selected by its id
    // before the active mode is applied.
    const DataMode added = document.addMode("DE", std::nullopt, UUID());
    document.modes->selectMode(added.id);
    document.applyActiveMode();
}

} // namespace

TEST(EditorMenuState, FollowsTheDocumentAsThePartsEdgeCasesSay)
{
    // Align needs one layer and distribute three. The move flags depend on the room left in the
    // stack: the top two of three can go backward but not forward, while all three together have
    // nowhere to go.
    const MenuCase cases[] {
        { "scene selected, no layer", [](MockupDocument& d) { d.selectScene(menuScene(d, 0)); },
            { .addLayers = true } },
        { "top layer alone", [](MockupDocument& d) { selectTopLayers(d, 1); },
            { .addLayers = true, .move = { false, true, false, true }, .align = true, .duplicateAndDelete = true } },
        { "bottom layer alone", [](MockupDocument& d) { d.selectLayer(menuScene(d, 0).layers().front(), menuScene(d, 0)); },
            { .addLayers = true, .move = { true, false, true, false }, .align = true, .duplicateAndDelete = true } },
        { "two layers", [](MockupDocument& d) { selectTopLayers(d, 2); },
            { .addLayers = true, .move = { false, true, false, true }, .align = true, .duplicateAndDelete = true,
                .duplicateTitle = "Duplicate Layers", .deleteTitle = "Delete Layers" } },
        { "three layers", [](MockupDocument& d) { selectTopLayers(d, 3); },
            { .addLayers = true, .align = true, .distribute = true, .duplicateAndDelete = true,
                .duplicateTitle = "Duplicate Layers", .deleteTitle = "Delete Layers" } },
        { "three layers of a locked scene",
            [](MockupDocument& d) {
                selectTopLayers(d, 3);
                // The lock takes away align and distribute, which the row above has, but leaves
                // adding, duplicating and deleting on.
                menuScene(d, 0).isLocked.set(true);
            },
            { .addLayers = true, .duplicateAndDelete = true, .duplicateTitle = "Duplicate Layers", .deleteTitle = "Delete Layers" } },
        { "guides only on an unselected scene",
            [](MockupDocument& d) {
                d.selectScene(menuScene(d, 0));
                menuScene(d, 1).rulerGuides.set({ SceneGuide { UUID(), SnapGuide::Axis::vertical, 10 } });
            },
            { .addLayers = true } },
        { "guides on the selected scene",
            [](MockupDocument& d) {
                d.selectScene(menuScene(d, 1));
                menuScene(d, 1).rulerGuides.set({ SceneGuide { UUID(), SnapGuide::Axis::vertical, 10 } });
            },
            { .clearGuides = true, .addLayers = true } },
        { "another mode active, two layers",
            [](MockupDocument& d) {
                selectTopLayers(d, 2);
                // Away from the base mode, adding, moving, duplicating and deleting are off while
                // align stays on.
                activateSecondMode(d);
            },
            { .stepModes = true, .makeDefault = true, .align = true, .duplicateTitle = "Duplicate Layers", .deleteTitle = "Delete Layers" } },
        { "a selected scene id that names no scene",
            [](MockupDocument& d) {
                // A new id matches no scene, so every expectation stays at its default, with New
                // Scene on.
                d.selectedSceneID.set(UUID());
                d.selectedLayerID.set(std::nullopt);
            },
            {} },
    };
    // Destruction runs in reverse, so the preferences and the defaults go before the directory
    // they were given.
    test::TemporaryDirectory home;
    UserDefaults defaults(home.path() / "defaults.ini");
    CanvasPreferences preferences(defaults);
    for (const MenuCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A document of its own for each row keeps locks, guides and added modes from reaching the
        // next one.
        auto document = test::makeDocument(2, 3);
        document->selectedSceneID.set(std::nullopt);
        document->selectedLayerID.set(std::nullopt);
        document->selectedLayerIDs.set({});
        document->selectedSceneIDs.set({});
        row.arrange(*document);
        const EditorMenuState state = editorMenuState(document.get(), preferences, true);
        const MenuExpectation& expected = row.expected;
        EXPECT_EQ(state.newScene, expected.newScene);
        EXPECT_TRUE(state.newCollection);
        EXPECT_EQ(state.clearGuides, expected.clearGuides);
        EXPECT_EQ(state.nextMode, expected.stepModes);
        EXPECT_EQ(state.previousMode, expected.stepModes);
        EXPECT_EQ(state.makeCurrentModeDefault, expected.makeDefault);
        EXPECT_EQ(state.addDevice, expected.addLayers);
        EXPECT_EQ(state.addText, expected.addLayers);
        EXPECT_EQ(state.move, expected.move);
        EXPECT_EQ(state.align, expected.align);
        EXPECT_EQ(state.distribute, expected.distribute);
        EXPECT_EQ(state.duplicate, expected.duplicateAndDelete);
        EXPECT_EQ(state.remove, expected.duplicateAndDelete);
        EXPECT_EQ(state.duplicateTitle, expected.duplicateTitle);
        EXPECT_EQ(state.deleteTitle, expected.deleteTitle);
    }
}

TEST(EditorMenuState, WithoutAProjectOnlyTheViewTogglesWork)
{
    test::TemporaryDirectory home;
    UserDefaults defaults(home.path() / "defaults.ini");
    CanvasPreferences preferences(defaults);
    preferences.setShowsRulers(true);
    preferences.setSnappingEnabled(false);
    // Comparing the whole state also catches an item that is on by mistake, since all but these
    // flags and titles keep their default values.
    EditorMenuState expected;
    expected.smartGuides = expected.rulers = expected.guides = true;
    expected.duplicateTitle = "Duplicate Layer";
    expected.deleteTitle = "Delete Layer";
    EXPECT_EQ(editorMenuState(nullptr, preferences, false), expected);
}

TEST(EditorMenuState, ModesListEveryModeWithTheBaseOneMarkedDefault)
{
    test::TemporaryDirectory home;
    UserDefaults defaults(home.path() / "defaults.ini");
    CanvasPreferences preferences(defaults);
    auto document = test::makeDocument(1, 1);
    const DataMode base = document->modes->baseMode();
    EditorMenuState state = editorMenuState(document.get(), preferences, true);
    ASSERT_EQ(state.modes.size(), 1u);
    EXPECT_EQ(state.modes[0], (ModeMenuItem { base.id, base.name + " (Default)", true, {} }));
    EXPECT_FALSE(state.nextMode || state.previousMode || state.makeCurrentModeDefault);

    // A name with "&" stays as typed here; the menu doubles it when it makes the item.
    const DataMode added = document->addMode("R&D", std::nullopt, UUID());
    state = editorMenuState(document.get(), preferences, true);
    ASSERT_EQ(state.modes.size(), 2u);
    EXPECT_EQ(state.modes[1], (ModeMenuItem { added.id, "R&D", false, {} }));
    // Adding a mode does not activate it, yet a second mode is enough to turn on stepping.
    EXPECT_TRUE(state.modes[0].checked);
    EXPECT_TRUE(state.nextMode && state.previousMode);
}

TEST(EditorMenuState, ExportButtonCountsTheFileInProgressAndWaitsForTheSheetToClose)
{
    auto document = test::makeDocument(2, 0);
    EXPECT_EQ(exportButtonState(*document, nullptr), (ExportButtonState { "Export…", false, true }));
    auto empty = test::makeDocument(0, 0);
    EXPECT_FALSE(exportButtonState(*empty, nullptr).enabled);

    std::vector<ExportSession::Item> items(5);
    auto session = std::make_shared<ExportSession>("/tmp/unused", items);
    // Marks the first items done and leaves the rest without a phase. The title names the file in
    // progress, one past the finished ones but no more than the total: 2 done gives 3 of 5, and 5
    // done stays at 5 of 5.
    auto withDone = [&](int done) {
        auto list = session->items.get();
        for (int index = 0; index < 5; ++index)
            list[index].phase = index < done ? std::optional(ExportSession::Phase::done) : std::nullopt;
        session->items.set(list);
        return exportButtonState(*document, session.get());
    };
    EXPECT_EQ(withDone(2), (ExportButtonState { "Exporting 3 of 5…", true, false }));
    EXPECT_EQ(withDone(5), (ExportButtonState { "Exporting 5 of 5…", true, false }));
    // An outcome brings back the plain title, but the button stays off while the session is still
    // passed; with a null session it was on.
    session->outcome.set(ExportSession::Outcome {});
    EXPECT_EQ(exportButtonState(*document, session.get()), (ExportButtonState { "Export…", false, false }));
}
