/*
 * Checks which inspector sections are chosen for a selection, without building widgets. The tests
 * change the document's selection, mode or layers and call inspectorContent() again, since its
 * result is a value that does not follow later changes. The result names the scene and layer
 * shown, carries a summary line when several are selected, and lists the sections in groups, which
 * may name the layers their gate covers.
 */
#include "InspectorFixture.h"
#include "inspector/InspectorContent.h"
#include "model/TextLayer.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
using Kind = InspectorSectionKind;

namespace {

// Gives a braced list a type. EXPECT_EQ could not deduce one from bare braces, and the commas
// would be split into separate macro arguments.
std::vector<Kind> kinds(std::initializer_list<Kind> list) { return list; }

// The stack of a scene in the default mode; three tests below compare with it.
const std::vector<Kind> baseSceneStack = kinds({ Kind::scene, Kind::sceneData, Kind::sceneSize, Kind::background, Kind::lighting, Kind::exportScene });

} // namespace

TEST(InspectorContent, NothingSelectedLeavesThePaneEmpty)
{
    InspectorProject p;
    // The set of selected scenes and the primary scene are separate values, so both are cleared.
    p.document->selectedSceneIDs.set({});
    p.document->selectedSceneID.set(std::nullopt);
    const InspectorContent content = inspectorContent(*p.document);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_FALSE(content.sceneID);

    // A selected id that names no scene is the same as none.
    p.document->selectedSceneID.set(UUID());
    EXPECT_TRUE(inspectorContent(*p.document).isEmpty());
}

TEST(InspectorContent, SceneStackPerMode)
{
    InspectorProject p;
    p.selectScene(1);
    InspectorContent content = inspectorContent(*p.document);
    EXPECT_FALSE(content.summary);
    EXPECT_EQ(content.sceneID, p.scene(1).id);
    EXPECT_FALSE(content.isLayerStack());
    EXPECT_EQ(content.sections(), baseSceneStack);
    ASSERT_EQ(content.groups.size(), 1u);
    // No gate: the scene sections are not tied to a layer's customized copy.
    EXPECT_FALSE(content.groups[0].gateLayerIDs);

    // Scene settings are shared by every mode: another mode shows the note in their place.
    p.switchMode(p.de);
    content = inspectorContent(*p.document);
    // Size, background and lighting give way to the one note, while the scene, its data and the
    // export stay.
    EXPECT_EQ(content.sections(), kinds({ Kind::scene, Kind::sceneData, Kind::modeSceneNote, Kind::exportScene }));
}

TEST(InspectorContent, SeveralScenesShowTheSummaryAboveThePrimaryScene)
{
    InspectorProject p;
    // The second argument makes the middle scene the primary one. The summary counts all three
    // scenes but names this one, and the sections belong to it.
    p.document->selectScenes(p.document->scenes.get(), &p.scene(1));
    const InspectorContent content = inspectorContent(*p.document);
    EXPECT_EQ(content.summary, "3 scenes selected · showing Widgets");
    EXPECT_EQ(content.sceneID, p.scene(1).id);
    EXPECT_EQ(content.sections(), baseSceneStack);
}

TEST(InspectorContent, LayerStacksGateTheArrangeSectionOverAllAndTheRestOverThePrimary)
{
    InspectorProject p;
    MockupScene& scene = p.scene(0);
    const SceneLayer device = p.device(0);
    const SceneLayer text = p.text(0);

    // One layer: no summary.
    p.document->selectLayer(device, scene);
    InspectorContent content = inspectorContent(*p.document);
    EXPECT_FALSE(content.summary);
    EXPECT_EQ(content.layerID, device.id());
    // A group is its gate's layer ids followed by its sections; nullopt means no gate. Arrange has
    // a group of its own even for one layer, because its gate covers the whole selection and the
    // last one only the primary layer.
    const std::vector<InspectorGroup> deviceGroups {
        { std::nullopt, { Kind::modeLayerBanner } },
        { std::vector<UUID> { device.id() }, { Kind::arrange } },
        { std::vector<UUID> { device.id() }, { Kind::deviceModel, Kind::deviceTransform, Kind::display, Kind::deviceFrame } },
    };
    EXPECT_EQ(content.groups, deviceGroups);

    // Two layers, the primary a text layer named by its first line.
    p.document->selectLayers({ device, text }, scene, &text);
    content = inspectorContent(*p.document);
    EXPECT_EQ(content.summary, "2 layers selected · showing Hero headline");
    // With two layers selected the arrange gate lists both ids, in the order of selection, while
    // the text sections are gated by the text layer alone. The device's own sections are gone, as
    // it is not the primary layer.
    const std::vector<InspectorGroup> textGroups {
        { std::nullopt, { Kind::modeLayerBanner } },
        { std::vector<UUID> { device.id(), text.id() }, { Kind::arrange } },
        { std::vector<UUID> { text.id() }, { Kind::textInput, Kind::textFont, Kind::textParagraph, Kind::textColor, Kind::textFrame } },
    };
    EXPECT_EQ(content.groups, textGroups);

    // A custom name wins over the first line.
    text.model().customName.set("Title");
    EXPECT_EQ(inspectorContent(*p.document).summary, "2 layers selected · showing Title");

    // Linked text comes from data: its input stands above the gate, outside it.
    const DataCollection& headlines = p.headlines();
    text.textLayer()->link.set(DataLink { headlines.id, headlines.fields.get().front().id, std::nullopt });
    content = inspectorContent(*p.document);
    // One group more than before, because the text input has split off from the other text
    // sections.
    ASSERT_EQ(content.groups.size(), 4u);
    EXPECT_EQ(content.groups[2], (InspectorGroup { std::nullopt, { Kind::textInput } }));
    EXPECT_EQ(content.groups[3], (InspectorGroup { std::vector<UUID> { text.id() }, { Kind::textFont, Kind::textParagraph, Kind::textColor, Kind::textFrame } }));
}

TEST(InspectorContent, ALayerIDWithoutAPrimaryLayerShowsTheSceneStackWithoutSummary)
{
    InspectorProject p;
    p.selectScene(2);
    // The ids are written directly and name no layer. Two of them would otherwise call for a
    // summary, so the missing summary shows that layers are counted only when a primary one is
    // found.
    p.document->selectedLayerIDs.set({ UUID(), UUID() });
    const InspectorContent content = inspectorContent(*p.document);
    EXPECT_FALSE(content.summary);
    EXPECT_EQ(content.sceneID, p.scene(2).id);
    EXPECT_EQ(content.sections(), baseSceneStack);
}
