#include "ModesFixture.h"
#include "dataui/ForkConfirmation.h"
#include "ui/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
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

// On Qt's own alert, for mode names of 2 to 300 characters, of words or unbroken: the button names
// the mode cut to its start and stays inside the alert, the alert stays on the screen, and its
// message says the whole name once, wrapped.
TEST(ForkConfirmationAlert, ALongModeNameIsCutOnTheButtonAndSaidWholeOnceInTheWrappedMessage)
{
    std::string words = "Deutsch";
    while (words.size() < 300)
        words += " for customers in Switzerland and Austria";
    const std::string names[] = { "DE", "Deutsch (Schweiz)", words.substr(0, 24), words.substr(0, 60), words.substr(0, 300), std::string(300, 'D') };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ModesFixture project;
        project.document->modes->renameMode(project.de, name);
        QWidget host;
        host.resize(600, 400);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ForkConfirmation confirmation(project.document, &host);
        EXPECT_FALSE(project.document->requestLayerEdit({ project.headlineID }, project.scene()));
        QMessageBox* box = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            box = host.findChild<QMessageBox*>();
            return box && box->isVisible();
        }));
        drainEvents();

        const QRect screen = box->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().width();
        const QString fullName = QString::fromStdString(name);
        QAbstractButton* customize = box->buttons().value(0);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().startsWith("Customize"))
                customize = button;
            const QRect place(button->mapTo(box, QPoint()), button->size());
            EXPECT_TRUE(box->rect().contains(place)) << button->text().toStdString();
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
        ASSERT_TRUE(customize);
        const QString title = customize->text();
        EXPECT_TRUE(title.startsWith("Customize for ")) << title.toStdString();
        if (fullName.size() <= 24) {
            EXPECT_EQ(title, "Customize for " + fullName);
        } else {
            EXPECT_TRUE(title.endsWith("…")) << title.toStdString();
            EXPECT_TRUE(fullName.startsWith(title.mid(14).chopped(1))) << title.toStdString();
        }

        // The texts as read: the zero-width spaces that let a long name break are not seen.
        const auto read = [](QString text) { return text.remove(QChar(0x200B)); };
        // The title names the mode as the button does.
        EXPECT_TRUE(read(box->text()).endsWith(" for " + title.mid(14) + "?")) << box->text().toStdString();
        auto* message = box->findChild<QLabel*>("qt_msgbox_informativelabel");
        ASSERT_TRUE(message);
        // A short name is said whole in both its places; a long one whole only once.
        EXPECT_EQ(read(message->text()).count(fullName), fullName.size() <= 24 ? 2 : 1);
        EXPECT_LE(message->mapTo(box, QPoint(message->width(), 0)).x(), box->width());
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        box->reject();
        drainEvents();
    }
}
