#include "InspectorFixture.h"
#include "inspector/ArrangeSection.h"
#include "model/TextLayer.h"
#include "ui/PanelIconButton.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

TEST(ArrangeSection, AvailabilityFollowsTheTargets)
{
    EXPECT_EQ(arrangeAvailability(0), (ArrangeAvailability { "Aligns to the scene", false, false }));
    EXPECT_EQ(arrangeAvailability(1), (ArrangeAvailability { "Aligns to the scene", true, false }));
    EXPECT_EQ(arrangeAvailability(2), (ArrangeAvailability { "Aligns to the selection", true, false }));
    EXPECT_EQ(arrangeAvailability(3), (ArrangeAvailability { "Aligns to the selection", true, true }));
}

TEST(ArrangeSection, ButtonsAlignAndDistributeTheTargets)
{
    InspectorProject p;
    MockupScene& scene = p.scene(0);
    auto third = scene.makeTextLayer();
    third->center.set({ 400, 1500 });
    scene.insertLayer(SceneLayer(third));
    p.settle();
    const MockupScene::LayerList layers = scene.baseLayers.get();
    ASSERT_EQ(layers.size(), 3u);
    auto* section = new ArrangeSection(p.document);
    ShownWidget shown(section);
    const auto enabled = [&] {
        std::vector<bool> states;
        for (int i = 0; i < 8; ++i)
            states.push_back(section->button(i)->isEnabled());
        return states;
    };
    const std::vector<bool> alignOnly { true, true, true, true, true, true, false, false };

    p.document->selectLayer(layers[1], scene);
    drainEvents();
    EXPECT_EQ(section->caption()->text(), "Aligns to the scene");
    EXPECT_EQ(enabled(), alignOnly);
    EXPECT_EQ(section->button(0)->accessibleName(), "Align Left");

    p.document->selectLayers({ layers[1], layers[2] }, scene);
    drainEvents();
    EXPECT_EQ(section->caption()->text(), "Aligns to the selection");
    EXPECT_EQ(enabled(), alignOnly);

    // Two text boxes aligned on their left edges.
    const std::size_t steps = p.undo->undoCount();
    QTest::mouseClick(section->button(0), Qt::LeftButton);
    p.settle();
    const auto left = [](const SceneLayer& layer) {
        const TextLayer& text = *layer.textLayer();
        return text.center.get().x - text.content.get().width / 2;
    };
    EXPECT_FLOAT_EQ(left(p.scene(0).baseLayers.get()[1]), left(p.scene(0).baseLayers.get()[2]));
    EXPECT_EQ(p.undo->undoCount(), steps + 1);

    p.document->selectLayers(p.scene(0).baseLayers.get(), p.scene(0));
    drainEvents();
    EXPECT_EQ(enabled(), std::vector<bool>(8, true));
    QTest::mouseClick(section->button(7), Qt::LeftButton);
    p.settle();
    EXPECT_EQ(p.undo->undoCount(), steps + 2);

    // A hidden layer is no target: the caption counts what would move.
    p.scene(0).baseLayers.get()[0].model().isVisible.set(false);
    drainEvents();
    EXPECT_EQ(enabled(), alignOnly);
    p.scene(0).baseLayers.get()[1].model().isVisible.set(false);
    drainEvents();
    EXPECT_EQ(section->caption()->text(), "Aligns to the scene");

    // Locking the scene disables every button at once.
    p.scene(0).isLocked.set(true);
    drainEvents();
    EXPECT_EQ(enabled(), std::vector<bool>(8, false));
}
