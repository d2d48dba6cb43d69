#include "ModesFixture.h"
#include "dataui/ForkConfirmation.h"
#include "ui/ScriptedDialogs.h"

#include <QTest>

#include <gtest/gtest.h>


using namespace tolvo;
using namespace tolvo::test;

namespace {

class ForkConfirmationTest : public testing::Test, public ModesFixture {
protected:
    ForkConfirmationTest() { host.resize(400, 300); }

    // Asks to customize the headline, as an edit in DE does, and lets the alert open.
    void requestHeadline()
    {
        EXPECT_FALSE(document->requestLayerEdit({ headlineID }, scene()));
        drainEvents();
    }

    std::string deviceTitle() const { return "Customize “" + scene().findLayer(deviceID)->model().displayName() + "” for DE?"; }

    ScriptedDialogs dialogs;
    QWidget host;
    ForkConfirmation confirmation { document, &host };
};

} // namespace

TEST_F(ForkConfirmationTest, TitleNamesTheLayerOrCountsTheLayersInTheActiveModesName)
{
    EXPECT_EQ(forkConfirmationTitle(*document), "");
    requestHeadline();
    EXPECT_EQ(forkConfirmationTitle(*document), "Customize “Title” for DE?");
    EXPECT_EQ(forkConfirmationMessage(*document),
        "Changes you make in DE stay in DE, and changes to the EN layout won’t reach it anymore. You can reset it "
        "from the layers list any time.");
    EXPECT_EQ(forkConfirmationButtonTitle(*document), "Customize for DE");

    headline().customName.set("Hero & Co");
    EXPECT_EQ(forkConfirmationTitle(*document), "Customize “Hero & Co” for DE?");

    const UUID other = document->addMode("FR", std::nullopt, UUID()).id;
    struct Case {
        ForkRequest request;
        std::string title;
    } cases[] = {
        { { UUID(), scene().id, { headlineID, deviceID, UUID() }, de }, "Customize 3 layers for DE?" },
        { { UUID(), scene().id, { headlineID, deviceID }, de }, "Customize 2 layers for DE?" },
        // A layer the scene no longer holds is counted.
        { { UUID(), scene().id, { UUID() }, de }, "Customize 1 layer for DE?" },
        { { UUID(), scene().id, {}, de }, "Customize 0 layers for DE?" },
        // The names are the active mode's, whatever mode the request stored.
        { { UUID(), scene().id, { deviceID }, other }, deviceTitle() },
        { { UUID(), UUID(), { headlineID }, de }, "" },
    };
    for (const Case& c : cases) {
        document->pendingFork.set(c.request);
        EXPECT_EQ(forkConfirmationTitle(*document), c.title);
    }
}

TEST_F(ForkConfirmationTest, CancellingDropsTheRequestAndStoresNothingButKeepsTheBoxTicked)
{
    requestHeadline();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_TRUE(confirmation.isPresenting());
    dialogs.answerMessage({ 1, true });
    settle();
    EXPECT_FALSE(document->pendingFork.peek());
    EXPECT_FALSE(isCustomized(headlineID));
    EXPECT_FALSE(UserDefaults::standard().contains(DefaultsKey::skipsForkConfirmation)
        && UserDefaults::standard().boolValue(DefaultsKey::skipsForkConfirmation));
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(confirmation.suppresses());

    // Closed without a button: dropped as by Cancel; the next alert opens with the box as left.
    requestHeadline();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_TRUE(dialogs.pending().messageRequest.suppressionChecked);
    dialogs.answerMessage({ -1, false });
    settle();
    EXPECT_FALSE(document->pendingFork.peek());
    EXPECT_FALSE(isCustomized(headlineID));
    EXPECT_FALSE(dialogs.hasPending());
}

TEST_F(ForkConfirmationTest, ConfirmingIsOneUndoStepAndWithoutTheBoxKeepsAsking)
{
    requestHeadline();
    dialogs.answerMessage({ 0, false });
    settle();
    EXPECT_TRUE(isCustomized(headlineID));
    EXPECT_FALSE(UserDefaults::standard().boolValue(DefaultsKey::skipsForkConfirmation));
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    settle();
    EXPECT_FALSE(isCustomized(headlineID));

    // Still asked: the choice was not stored.
    EXPECT_FALSE(document->requestLayerEdit({ deviceID }, scene()));
    drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().title.toStdString(), deviceTitle());
}

TEST_F(ForkConfirmationTest, SwitchingToTheDefaultModeWhileAskingThenConfirmingCustomizesNothing)
{
    requestHeadline();
    show(en);
    dialogs.answerMessage({ 0, false });
    settle();
    EXPECT_FALSE(document->pendingFork.peek());
    show(de);
    EXPECT_FALSE(isCustomized(headlineID));

    // A request whose scene went: confirming customizes nothing.
    document->pendingFork.set(ForkRequest { UUID(), UUID(), { headlineID }, de });
    drainEvents();
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().title, "");
    dialogs.answerMessage({ 0, false });
    settle();
    EXPECT_FALSE(document->pendingFork.peek());
    EXPECT_FALSE(isCustomized(headlineID));
}

TEST_F(ForkConfirmationTest, AnAnswerAboutARequestThatWentMeanwhileChangesNothingAndTheNextIsAsked)
{
    requestHeadline();
    // Cleared elsewhere while the alert is up, then a new request for the device.
    document->pendingFork.set(std::nullopt);
    EXPECT_FALSE(document->requestLayerEdit({ deviceID }, scene()));
    drainEvents();
    dialogs.answerMessage({ 0, false });
    drainEvents();
    EXPECT_FALSE(isCustomized(headlineID));
    EXPECT_FALSE(isCustomized(deviceID));
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().title.toStdString(), deviceTitle());
    dialogs.answerMessage({ 0, false });
    drainEvents();
    EXPECT_TRUE(isCustomized(deviceID));
}
