/*
 * Checks how the inspector keeps a layer from being edited by accident in a mode that still
 * follows the default layout. A gate disables its field and lays a cover over it; a click on the
 * cover asks through the fork confirmation, or customizes at once when the question is turned off,
 * and the gate opens when its layers are customized. The layer banner offers the same step from a
 * button, and its reset as well, while the scene note leads back to the default mode. Gates and
 * banners agree because they follow the state of the document, not one another.
 */
#include "ModesFixture.h"
#include "dataui/ForkConfirmation.h"
#include "dataui/ModeEditGate.h"
#include "dataui/ModeLayerBanner.h"
#include "dataui/ModeSceneNote.h"
#include "ui/PanelSmallButton.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The inspector's place for the views: a panel whose window carries the fork confirmation.
class ModeEditGateTest : public testing::Test, public ModesFixture {
protected:
    ModeEditGateTest()
    {
        panel.resize(300, 400);
        // The layout installs itself on the panel. gateOver and the tests add their widgets
        // through panel.layout(), which would be null without it.
        new QVBoxLayout(&panel);
    }

    // Adds a gate around a fresh line edit below what the panel already holds. The panel owns both
    // through its layout, so the pointer is good as long as the panel lives. Events are drained
    // before returning, so that the cover can be read and clicked.
    ModeEditGate* gateOver(std::vector<UUID> layerIDs)
    {
        auto* field = new QLineEdit;
        auto* gate = new ModeEditGate(*document, scene().id, std::move(layerIDs), field);
        panel.layout()->addWidget(gate);
        panel.show();
        drainEvents();
        return gate;
    }

    // This writes to the standard defaults and not to a member of the fixture, so a test that
    // wants the question back has to set the value to false itself.
    void skipQuestion() { UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, true); }

    ScriptedDialogs dialogs;
    QWidget panel;
    // Declared after the panel it points to, and so destroyed before it.
    ForkConfirmation confirmation { document, &panel };
};

} // namespace

TEST_F(ModeEditGateTest, TheGateIsOpenInTheDefaultModeAndWithoutLayers)
{
    ModeEditGate* gate = gateOver({ headlineID });
    EXPECT_TRUE(gate->isClosed());
    show(en);
    drainEvents();
    // The same gate opens on the switch, without being built again, though the headline is still
    // not customized for DE.
    EXPECT_FALSE(gate->isClosed());
    EXPECT_TRUE(gate->content()->isEnabled());
    EXPECT_FALSE(gate->cover()->isVisible());

    show(de);
    ModeEditGate* empty = gateOver({});
    // With no layer there is nothing to customize, so the gate is open even while DE is shown.
    EXPECT_FALSE(empty->isClosed());
    EXPECT_TRUE(empty->content()->isEnabled());
}

TEST_F(ModeEditGateTest, AClickOnAClosedGateAsksAndOpensOnlyOnceConfirmed)
{
    ModeEditGate* gate = gateOver({ headlineID });
    EXPECT_FALSE(gate->content()->isEnabled());
    ASSERT_TRUE(gate->cover()->isVisible());
    // The cover is placed in the gate's own coordinates, so equal rectangles mean that no edge of
    // the field is left uncovered.
    EXPECT_EQ(gate->cover()->geometry(), gate->rect());
    EXPECT_TRUE(gate->cover()->toolTip().contains("Click to customize for DE"));

    // The cover takes the click meant for the field under it.
    QTest::mouseClick(gate->cover(), Qt::LeftButton, {}, gate->cover()->rect().center());
    drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().title, "Customize “Title” for DE?");
    // The question alone must change nothing: until it is answered the layer still follows EN.
    EXPECT_FALSE(isCustomized(headlineID));
    EXPECT_TRUE(gate->isClosed());

    // Answer 0 is the confirming button; answer 1, used further down, declines.
    dialogs.answerMessage({ 0, false });
    settle();
    EXPECT_TRUE(isCustomized(headlineID));
    EXPECT_FALSE(gate->isClosed());
    EXPECT_TRUE(gate->content()->isEnabled());
    EXPECT_FALSE(gate->cover()->isVisible());
    ASSERT_TRUE(undo->canUndo());
    // The fork is an undo step, and taking it back has to close the gate again.
    undo->undo();
    settle();
    EXPECT_TRUE(gate->isClosed());
}

TEST_F(ModeEditGateTest, WithTheQuestionOffAClickOrTheBannersButtonCustomizesAtOnce)
{
    skipQuestion();
    ModeEditGate* gate = gateOver({ headlineID });
    // A click near the corner, away from the field's middle, counts just as well.
    QTest::mouseClick(gate->cover(), Qt::LeftButton, {}, QPoint(2, 2));
    drainEvents();
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_TRUE(isCustomized(headlineID));
    EXPECT_FALSE(gate->isClosed());

    // The keyboard's way: the banner's "Customize", reached by Tab and pressed by Space.
    ModeEditGate* device = gateOver({ deviceID });
    auto* banner = new ModeLayerBanner(*document, scene().id, deviceID);
    panel.layout()->addWidget(banner);
    drainEvents();
    banner->button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(banner->button(), Qt::Key_Space);
    drainEvents();
    EXPECT_TRUE(isCustomized(deviceID));
    // This gate was never clicked. It opens because the banner customized the layer it stands for.
    EXPECT_FALSE(device->isClosed());
}

// The cover of a closed gate only takes the click: Tab passes it and the disabled fields under
// it, so Space can never ask to customize from a stop that shows nothing.
TEST_F(ModeEditGateTest, TabPassesTheCoverOfAClosedGate)
{
    // One field goes above the gate and one below it, so a Tab from the first would stop at the
    // cover or the gated field if either took the focus.
    auto* before = new QLineEdit;
    panel.layout()->addWidget(before);
    ModeEditGate* gate = gateOver({ headlineID });
    auto* after = new QLineEdit;
    panel.layout()->addWidget(after);
    drainEvents();
    panel.activateWindow();
    // Focus is only reported for an active window, so the Tab check would say nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    ASSERT_TRUE(gate->cover()->isVisible());
    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    drainEvents();
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Space);
    drainEvents();
    EXPECT_FALSE(document->pendingFork.peek());
}

TEST_F(ModeEditGateTest, AGateOverTwoLayersStaysClosedUntilBothAreCustomizedAndAsksOnlyForTheOther)
{
    skipQuestion();
    ModeEditGate* headline = gateOver({ headlineID });
    QTest::mouseClick(headline->cover(), Qt::LeftButton, {}, QPoint(2, 2));
    // The headline was customized without a question. Turning the question back on makes the next
    // gate leave a pending fork that can be read.
    UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, false);
    ModeEditGate* both = gateOver({ headlineID, deviceID });
    EXPECT_TRUE(both->isClosed());
    QTest::mouseClick(both->cover(), Qt::LeftButton, {}, QPoint(2, 2));
    drainEvents();
    ASSERT_TRUE(document->pendingFork.peek());
    // The headline is left out because it is customized already, though the gate was built over
    // both layers.
    EXPECT_EQ(document->pendingFork.peek()->layerIDs, std::vector<UUID> { deviceID });

    // A press that leaves the cover before its release is no click.
    dialogs.answerMessage({ 1, false });
    drainEvents();
    QTest::mousePress(both->cover(), Qt::LeftButton, {}, QPoint(2, 2));
    // The release is sent to the cover with a point outside its rectangle, as happens when the
    // mouse is dragged off before letting go.
    QTest::mouseRelease(both->cover(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(document->pendingFork.peek());
}

TEST_F(ModeEditGateTest, TheBannerSaysWhetherTheLayerFollowsAndCustomizesOrResets)
{
    skipQuestion();
    auto* banner = new ModeLayerBanner(*document, scene().id, headlineID);
    panel.layout()->addWidget(banner);
    panel.show();
    drainEvents();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->textLabel()->text(), "Follows the EN layout.");
    EXPECT_EQ(banner->button()->title(), "Customize");
    EXPECT_TRUE(banner->button()->toolTip().contains("Change this layer for DE only"));

    QTest::mouseClick(banner->button(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(isCustomized(headlineID));
    // The banner is not rebuilt: the same widget changes its sentence, button title and tooltip,
    // and its one button now does the opposite.
    EXPECT_TRUE(banner->isCustomized());
    EXPECT_EQ(banner->textLabel()->text(), "Customized for DE. Changes to the EN layout don’t reach it.");
    EXPECT_EQ(banner->button()->title(), "Reset");
    EXPECT_TRUE(banner->button()->toolTip().contains("Show the EN layout again in DE"));

    // Reset asks nothing; undo brings the customized copy back.
    headline().content.mutate([](TextContent& c) { c.text = "Titel"; });
    settle();
    QTest::mouseClick(banner->button(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(dialogs.hasPending());
    EXPECT_FALSE(isCustomized(headlineID));
    // Without a copy of its own DE shows the EN text again, so the "Titel" typed into the copy is
    // out of sight.
    EXPECT_EQ(headline().content.get().text, "Title");
    EXPECT_EQ(banner->textLabel()->text(), "Follows the EN layout.");
    undo->undo();
    settle();
    EXPECT_TRUE(isCustomized(headlineID));
    // Undo has to restore the copy with its edited text, not make a new one from EN.
    EXPECT_EQ(headline().content.get().text, "Titel");

    // In the default mode the banner takes no space.
    show(en);
    drainEvents();
    EXPECT_FALSE(banner->isVisible());
    // The content function returns nothing for the default mode.
    EXPECT_FALSE(modeLayerBannerContent(*document, scene(), headlineID));
}

TEST_F(ModeEditGateTest, TheSceneNoteNamesTheDefaultModeAndSwitchesToIt)
{
    auto* note = new ModeSceneNote(*document);
    panel.layout()->addWidget(note);
    panel.show();
    drainEvents();
    EXPECT_EQ(note->textLabel()->text(),
        "Scene settings and the layer stack are shared by every mode. Switch to EN to change them; here you can "
        "customize single layers.");
    EXPECT_EQ(note->button()->title(), "EN");
    EXPECT_TRUE(note->button()->toolTip().contains("Switch to the default mode"));
    QTest::mouseClick(note->button(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(document->modes->isBaseModeActive());
    EXPECT_FALSE(scene().shownModeID.get());

    // A name with "&" is shown as it is.
    document->modes->renameMode(en, "EN & US");
    drainEvents();
    // In Qt's button texts a single "&" marks the shortcut letter and is not drawn, so a name has
    // to be kept from being read that way.
    EXPECT_EQ(note->button()->title(), "EN & US");
}
