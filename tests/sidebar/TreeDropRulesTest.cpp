/*
 * Checks the rules for dragging scenes and layers over the tree as plain function calls, without
 * any widgets. A row, a height within it and the dragged ids go in, and a target or nothing comes
 * out. A second rule says which targets a row owns, and the delegates use both: they publish the
 * target under the pointer in a variable they share, and on leaving they clear it only if it is
 * their own.
 */
#include "sidebar/TreeDropRules.h"

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

using Row = TreeDropDelegate::Row;

// Default construction has to give each id a value of its own, since the tests expect sceneA,
// layerX and layerY to differ.
const UUID sceneA;
const UUID layerX;
const UUID layerY;
const std::vector<UUID> noIDs;

struct TargetCase {
    const char* name;
    Row row;
    // Measured from the top of the row. The lower half starts at exactly 13: 12.99 gives above, 13
    // gives below.
    double y;
    bool dragScenes;
    std::vector<UUID> layers;
    // Empty means that the row takes no drop at this point, as when it is itself among the dragged
    // layers.
    std::optional<TreeDropTarget> expected;
};

} // namespace

// Slot n is the gap before scene n, so the gap after scene 2 is slot 3. The lower half of an
// expanded scene still gives slot 2, because the gap after it lies beneath its layer rows, and
// those give slot 3 themselves.
TEST(TreeDropRules, TargetForEveryRowAndDrag)
{
    const std::vector<UUID> someScene { UUID() };
    const std::vector<TargetCase> cases {
        { "scenes over a layer row: after its scene", Row::layer(layerX, 2), 3, true, {}, TreeDropTarget::sceneSlot(3) },
        { "scenes over a layer row's lower half too", Row::layer(layerX, 2), 20, true, {}, TreeDropTarget::sceneSlot(3) },
        { "scenes over the upper half of a scene row", Row::scene(sceneA, 2, false), 12.9, true, {}, TreeDropTarget::sceneSlot(2) },
        { "scenes over the lower half of a collapsed scene", Row::scene(sceneA, 2, false), 13, true, {}, TreeDropTarget::sceneSlot(3) },
        { "scenes over the lower half of an expanded scene", Row::scene(sceneA, 2, true), 20, true, {}, TreeDropTarget::sceneSlot(2) },
        { "scenes over an empty-scene row", Row::emptyScene(sceneA, 2), 0, true, {}, TreeDropTarget::sceneSlot(3) },
        { "scenes win over a layer list", Row::layer(layerX, 0), 0, true, { layerX }, TreeDropTarget::sceneSlot(1) },
        { "layers over the top of a layer", Row::layer(layerX, 0), 12.99, false, { layerY }, TreeDropTarget::layer(layerX, LayerDropPlacement::above) },
        { "exactly 13 counts as below", Row::layer(layerX, 0), 13, false, { layerY }, TreeDropTarget::layer(layerX, LayerDropPlacement::below) },
        { "layers over a dragged layer: nothing", Row::layer(layerX, 0), 5, false, { layerY, layerX }, std::nullopt },
        { "layers over a scene row, high", Row::scene(sceneA, 1, true), 1, false, { layerY }, TreeDropTarget::scene(sceneA) },
        { "layers over a scene row, low", Row::scene(sceneA, 1, false), 25, false, { layerY }, TreeDropTarget::scene(sceneA) },
        { "layers over an empty-scene row", Row::emptyScene(sceneA, 1), 25, false, { layerY }, TreeDropTarget::scene(sceneA) },
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists may be filled, and then the scenes decide: layerX dragged over its own row
        // would give nothing, but with a scene in the drag the result is slot 1.
        EXPECT_EQ(treeDropTarget(c.row, c.y, c.layers, c.dragScenes ? someScene : noIDs), c.expected);
    }
}

TEST(TreeDropRules, TargetsAreEqualByCaseAndPayload)
{
    EXPECT_EQ(TreeDropTarget::layer(layerX, LayerDropPlacement::above), TreeDropTarget::layer(layerX, LayerDropPlacement::above));
    EXPECT_NE(TreeDropTarget::layer(layerX, LayerDropPlacement::above), TreeDropTarget::layer(layerX, LayerDropPlacement::below));
    // layerX serves here merely as a different id; the kind of target is the same on both sides.
    EXPECT_NE(TreeDropTarget::scene(sceneA), TreeDropTarget::scene(layerX));
    EXPECT_NE(TreeDropTarget::sceneSlot(1), TreeDropTarget::sceneSlot(2));
    EXPECT_EQ(TreeDropTarget::sceneSlot(1), TreeDropTarget::sceneSlot(1));
}

// For a row in scene 1, a layer row or an empty-scene row owns slot 2 alone, while the scene row
// owns slots 1 and 2. Neighbouring rows can therefore own the same slot. Ownership matters when
// the pointer leaves a row, as the delegate test shows.
TEST(TreeDropRules, WhichTargetsARowOwns)
{
    struct Case {
        const char* name;
        Row row;
        TreeDropTarget target;
        bool owns;
    };
    const std::vector<Case> cases {
        { "layer row: its layer above", Row::layer(layerX, 1), TreeDropTarget::layer(layerX, LayerDropPlacement::above), true },
        { "layer row: its layer below", Row::layer(layerX, 1), TreeDropTarget::layer(layerX, LayerDropPlacement::below), true },
        { "layer row: the slot after its scene", Row::layer(layerX, 1), TreeDropTarget::sceneSlot(2), true },
        { "layer row: the slot before its scene", Row::layer(layerX, 1), TreeDropTarget::sceneSlot(1), false },
        { "layer row: another layer", Row::layer(layerX, 1), TreeDropTarget::layer(layerY, LayerDropPlacement::above), false },
        { "scene row: the scene", Row::scene(sceneA, 1, true), TreeDropTarget::scene(sceneA), true },
        { "scene row: the slot before", Row::scene(sceneA, 1, true), TreeDropTarget::sceneSlot(1), true },
        { "scene row: the slot after", Row::scene(sceneA, 1, false), TreeDropTarget::sceneSlot(2), true },
        { "scene row: a slot further down", Row::scene(sceneA, 1, false), TreeDropTarget::sceneSlot(3), false },
        { "scene row: another scene", Row::scene(sceneA, 1, false), TreeDropTarget::scene(layerX), false },
        { "empty row: its scene", Row::emptyScene(sceneA, 1), TreeDropTarget::scene(sceneA), true },
        { "empty row: the slot after", Row::emptyScene(sceneA, 1), TreeDropTarget::sceneSlot(2), true },
        { "empty row: the slot before", Row::emptyScene(sceneA, 1), TreeDropTarget::sceneSlot(1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(treeDropTargetBelongs(c.row, c.target), c.owns);
    }
}

TEST(TreeDropRules, DelegatePublishesClearsOnlyItsOwnAndRefusesWithoutADrag)
{
    // The delegates refer to these variables instead of copying them, so a later change here, such
    // as clearing the layers, reaches delegates that already exist.
    std::vector<UUID> layers { layerY };
    std::vector<UUID> scenes;
    std::optional<TreeDropTarget> shown;
    std::vector<TreeDropTarget> performed;
    auto perform = [&](const TreeDropTarget& t) { performed.push_back(t); };
    TreeDropDelegate first { Row::layer(layerX, 0), layers, scenes, shown, perform };
    TreeDropDelegate second { Row::scene(sceneA, 1, true), layers, scenes, shown, perform };

    ASSERT_TRUE(first.validate());
    first.entered(2);
    EXPECT_EQ(shown, TreeDropTarget::layer(layerX, LayerDropPlacement::above));
    first.updated(20);
    EXPECT_EQ(shown, TreeDropTarget::layer(layerX, LayerDropPlacement::below));
    // The next row is entered before the last one is left: the newer target stays.
    second.entered(4);
    // The shown target is now the scene, which the layer row does not own, so leaving that row
    // must not wipe it. Without this check the highlight would vanish whenever the events arrive
    // in this order.
    first.exited();
    EXPECT_EQ(shown, TreeDropTarget::scene(sceneA));
    second.exited();
    EXPECT_FALSE(shown);

    // A drop with no target (on a dragged layer) is refused and clears what is shown.
    TreeDropDelegate dragged { Row::layer(layerY, 0), layers, scenes, shown, perform };
    dragged.entered(3);
    EXPECT_FALSE(shown);
    // Slot 0 is not owned by a layer row in scene 0, whose slot is 1. The refused drop must clear
    // it all the same, so a drop clears without the ownership check that leaving makes.
    shown = TreeDropTarget::sceneSlot(0);
    EXPECT_FALSE(dragged.performDrop(3));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(performed.empty());

    // Nothing is shown at this moment, so the target has to come from the drop's own height: 14 is
    // past 13 and gives below.
    EXPECT_TRUE(first.performDrop(14));
    ASSERT_EQ(performed.size(), 1u);
    EXPECT_EQ(performed[0], TreeDropTarget::layer(layerX, LayerDropPlacement::below));
    EXPECT_FALSE(shown);

    // With nothing recorded as dragged every drop is refused.
    layers.clear();
    // Both lists are empty now. The earlier drop stays the only one performed.
    EXPECT_FALSE(first.validate());
    EXPECT_FALSE(first.performDrop(2));
    EXPECT_EQ(performed.size(), 1u);
}
