/*
 * Drives the background and lighting sections of the scene inspector with mouse and key events,
 * then checks the widgets and the scene model behind them. Each test puts the model in a known
 * state, settles the project, builds a section from the document and a scene id, and shows it.
 * After a click the project has to settle before the scene or the undo count is read. The scene is
 * fetched again through the project for each check, so what is compared is the document's current
 * state.
 */
#include "InspectorFixture.h"
#include "inspector/BackgroundGradientPicker.h"
#include "inspector/BackgroundSection.h"
#include "inspector/LightSetupTile.h"
#include "inspector/LightingSection.h"
#include "model/SceneBackground.h"
#include "support/ChangeCounter.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/PanelTabs.h"
#include "ui/PresetSwatch.h"
#include "ui/ValueSlider.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

TEST(BackgroundSection, KindTabsConvertTheBackground)
{
    InspectorProject p;
    // Starting from preset 3 lets the swatch check below tell a picker that follows the scene from
    // one that just marks its first swatch.
    p.scene(0).background.set(SceneBackground::color(BackgroundPresets::colors()[3].color));
    p.settle();
    auto* section = new BackgroundSection(p.document, p.scene(0).id);
    ShownWidget shown(section);
    PanelTabsWidget* tabs = section->kindTabs();
    // An assertion, because the loop below reaches for tab button 4 and must not run with fewer
    // tabs.
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(section->colorPanel()->isVisible());
    EXPECT_FALSE(section->gradientPicker()->isVisible());
    EXPECT_TRUE(section->colorPicker()->swatch(3)->isSelected());
    for (int i : { 2, 3, 4 })
        EXPECT_FALSE(tabs->tabButton(i)->isEnabled());
    EXPECT_TRUE(tabs->tabButton(2)->toolTip().contains("Image (coming soon)"));

    const std::size_t steps = p.undo->undoCount();
    QTest::mouseClick(tabs->tabButton(1), Qt::LeftButton);
    p.settle();
    // A plain colour becomes the first gradient preset whole, both stops and angle, and the
    // conversion counts as one undo step.
    const BackgroundPresets::NamedGradient& pearl = BackgroundPresets::gradients().front();
    EXPECT_EQ(pearl.name, "Pearl");
    ASSERT_TRUE(p.scene(0).background.get().isGradient());
    EXPECT_EQ(*p.scene(0).background.get().gradientValue(), pearl.gradient);
    EXPECT_EQ(p.scene(0).background.get().gradientValue()->angle, 180);
    EXPECT_EQ(p.undo->undoCount(), steps + 1);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_TRUE(section->gradientPicker()->isVisible());
    EXPECT_TRUE(section->gradientPicker()->swatch(0)->isSelected());

    // Back to a colour: the first stop's.
    QTest::mouseClick(tabs->tabButton(0), Qt::LeftButton);
    p.settle();
    // The expected colour comes from Pearl's stops and not from preset 3, so going to a gradient
    // and back is not expected to restore the colour the scene began with.
    EXPECT_EQ(p.scene(0).background.get(), SceneBackground::color(pearl.gradient.stops.front().color));

    // A disabled kind does nothing.
    QTest::mouseClick(tabs->tabButton(3), Qt::LeftButton);
    p.settle();
    EXPECT_TRUE(p.scene(0).background.get().isColor());
}

TEST(BackgroundSection, PresetsAndTheAngle)
{
    InspectorProject p;
    const auto& gradients = BackgroundPresets::gradients();
    p.scene(0).background.set(SceneBackground::gradient(gradients[2].gradient));
    p.settle();
    auto* section = new BackgroundSection(p.document, p.scene(0).id);
    ShownWidget shown(section);
    BackgroundGradientPicker* picker = section->gradientPicker();

    // One step of the slider keeps the stops, and their preset stays marked.
    ValueSlider* angle = picker->angleSlider();
    angle->slider()->setFocus();
    QTest::keyClick(angle->slider(), Qt::Key_Right);
    p.settle();
    const BackgroundGradient moved = *p.scene(0).background.get().gradientValue();
    // Equal stops with a different angle show that the key press wrote just the angle. The swatch
    // stays marked because the match ignores the angle.
    EXPECT_EQ(moved.stops, gradients[2].gradient.stops);
    EXPECT_NE(moved.angle, gradients[2].gradient.angle);
    EXPECT_TRUE(picker->swatch(2)->isSelected());

    // Clicking the marked preset again puts its own angle back.
    QTest::mouseClick(picker->swatch(2), Qt::LeftButton);
    p.settle();
    EXPECT_EQ(*p.scene(0).background.get().gradientValue(), gradients[2].gradient);

    // After an undo the section edits the scene the document now shows.
    p.undo->undo();
    p.settle();
    // The section was built before the undo. If it still held the scene from that time, this click
    // would write to a place that p.scene(0) no longer reads.
    QTest::mouseClick(picker->swatch(4), Qt::LeftButton);
    p.settle();
    EXPECT_EQ(*p.scene(0).background.get().gradientValue(), gradients[4].gradient);
    EXPECT_TRUE(picker->swatch(4)->isSelected());
    EXPECT_FALSE(picker->swatch(2)->isSelected());

    // Picking the colour already set notifies nothing.
    p.scene(0).background.set(SceneBackground::color(BackgroundPresets::colors()[1].color));
    p.settle();
    // The callback reads the background, which names the value whose changes are counted. It is
    // made after settling, so the assignment above is not part of the count.
    ChangeCounter changes([&] { p.scene(0).background.get(); });
    QTest::mouseClick(section->colorPicker()->swatch(1), Qt::LeftButton);
    // Pending events run before the count is read, so a notification that arrives late would still
    // show up.
    drainEvents();
    EXPECT_EQ(changes.count(), 0);
}

TEST(LightingSection, TilesChooseTheSetup)
{
    InspectorProject p;
    p.scene(0).lighting.set(LightSetup::daylight);
    p.settle();
    auto* section = new LightingSection(p.document, p.scene(0).id);
    ShownWidget shown(section);
    EXPECT_TRUE(section->tile(2)->isSelected());
    EXPECT_FALSE(section->tile(0)->isSelected());
    EXPECT_EQ(section->summaryLabel()->text(), "Warm window light from the side with airy fill.");
    EXPECT_EQ(section->tile(2)->accessibleName(), "Daylight");

    // Clicking the tile that is already selected must not notify anyone, just as with the colour
    // swatch above.
    ChangeCounter changes([&] { p.scene(0).lighting.get(); });
    QTest::mouseClick(section->tile(2), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(changes.count(), 0);

    const std::size_t steps = p.undo->undoCount();
    QTest::mouseClick(section->tile(1), Qt::LeftButton);
    p.settle();
    // Tile 1 stands for spotlight and tile 2 for daylight, so this also pins the order of the
    // tiles.
    EXPECT_EQ(p.scene(0).lighting.get(), LightSetup::spotlight);
    EXPECT_EQ(p.undo->undoCount(), steps + 1);
    EXPECT_TRUE(section->tile(1)->isSelected());
    EXPECT_FALSE(section->tile(2)->isSelected());
    EXPECT_EQ(section->summaryLabel()->text(), "A single hard light with deep shadows and a pool of light.");
}
