/*
 * Sends key and mouse events to the inspector's text section and checks where the text ends up: in
 * the layer, in a data cell or in one mode's customized copy. The fixture builds the project,
 * shows one section and looks layers and cells up in the document when asked. Typing goes to the
 * layer or, through a link that resolves, to the cell of the mode on show. Changes made in the
 * document reach the widgets through events, so the tests drain or settle before they check what
 * the section shows after one.
 */
#include "InspectorFixture.h"
#include "dataui/DataLinkChip.h"
#include "dataui/DataLinkPicker.h"
#include "dataui/DataLinkPickerRow.h"
#include "dataui/LinkBadge.h"
#include "inspector/TextInputSection.h"
#include "model/TextLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelSmallButton.h"
#include "ui/PanelTextArea.h"
#include "ui/PanelWarningLabel.h"
#include "ui/Popover.h"

#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The inspector project with the input section of the first scene's text layer on screen.
struct TextInputScene {
    TextInputScene()
    {
        // Set before the section exists, so what is stored in the standard defaults from here on
        // lands in the temporary directory.
        UserDefaults::useFileForStandard(defaults.path() / "defaults.ini");
        layerID = p.text(0).id();
        section = new TextInputSection(p.document, p.scene(0).id, layerID);
        shown = std::make_unique<ShownWidget>(section);
    }

    // The layer the document shows now (undo and customizing put new objects in its place).
    TextLayer& layer() const { return *p.scene(0).findLayer(layerID)->textLayer(); }
    // The same layer as layer() until the shown mode has a customized copy; then this one stays
    // with the default mode's content. The layer must exist, as neither lookup is checked for
    // null.
    TextLayer& baseLayer() const { return *p.scene(0).findBaseLayer(layerID)->textLayer(); }
    const UUID& titleField() const { return p.headlines().fields.get()[0].id; }
    const UUID& row(int index) const { return p.headlines().rows.get()[std::size_t(index)].id; }
    // A value that holds no text comes back as an empty string, so a check against "" can't tell
    // the two apart.
    std::string cell(int row, const UUID& mode) const
    {
        // The parameter hides the method of the same name, hence this->.
        const DataValue value = p.headlines().value(this->row(row), titleField(), mode);
        return value.asText() ? *value.asText() : std::string();
    }

    // Applies the link and drains the events before it returns, so a caller can check the field
    // straight away. A row that doesn't resolve leaves the layer's text as it was.
    void link(std::optional<UUID> rowID)
    {
        p.document->setTextLayerLink(DataLink { p.headlines().id, titleField(), rowID }, layerID, p.scene(0));
        p.document->applyLinks();
        drainEvents();
    }
    // Types at the end of the field, as the user would after clicking into it.
    void typeAtEnd(const QString& keys)
    {
        QTextEdit* editor = section->field()->editor();
        editor->setFocus();
        // Ctrl+End goes to the end of the whole text, where End alone would stop at the end of the
        // caret's line. No events are drained here, so callers that check the layer right after
        // typing rely on the write happening within the key event.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, keys);
    }

    // Members are destroyed in reverse order: the shown window goes before the project, and the
    // directory with the defaults file goes last.
    TemporaryDirectory defaults;
    InspectorProject p;
    UUID layerID;
    TextInputSection* section;
    std::unique_ptr<ShownWidget> shown;
};

} // namespace

TEST(TextInputSection, EveryKeystrokeWritesTheLayersTextAndUndoTakesTheBurstBack)
{
    TextInputScene s;
    EXPECT_EQ(s.section->field()->text(), "Hero headline");
    EXPECT_EQ(s.section->linkButton()->toolTip().contains("Link this text to data"), true);
    EXPECT_FALSE(s.section->chip());
    // Counted after the setup, so the check below depends only on the steps that typing adds.
    const std::size_t steps = s.p.undo->undoCount();

    s.typeAtEnd("!");
    QTest::keyClick(s.section->field()->editor(), Qt::Key_Return);
    QTest::keyClicks(s.section->field()->editor(), "2");
    EXPECT_EQ(s.layer().content.get().text, "Hero headline!\n2");
    EXPECT_EQ(s.section->field()->visibleLines(), 2);
    s.p.settle();
    // Three keys, "!", Return and "2", make one step together, so a single undo leads from "Hero
    // headline!\n2" back to "Hero headline".
    EXPECT_EQ(s.p.undo->undoCount(), steps + 1);

    s.p.undo->undo();
    s.p.settle();
    EXPECT_EQ(s.layer().content.get().text, "Hero headline");
    EXPECT_EQ(s.section->field()->text(), "Hero headline");
    // After the undo the section writes the layer the document now shows.
    s.typeAtEnd("?");
    EXPECT_EQ(s.layer().content.get().text, "Hero headline?");
}

TEST(TextInputSection, CtrlZInTheFieldNeverUndoesTheShownTextIntoTheLayerOrTheCell)
{
    TextInputScene s;
    QTextEdit* editor = s.section->field()->editor();
    auto undoKey = [&] {
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        drainEvents();
    };
    editor->setFocus(Qt::MouseFocusReason);
    // Nothing has been typed yet. If the editor could step back past the text it was given, the
    // result would count as typing and be written to the layer.
    undoKey();
    EXPECT_EQ(s.layer().content.get().text, "Hero headline");
    EXPECT_EQ(s.section->field()->text(), "Hero headline");

    // A text from elsewhere while the field has the focus.
    s.layer().content.mutate([](TextContent& content) { content.text = "Changed elsewhere"; });
    drainEvents();
    undoKey();
    EXPECT_EQ(s.layer().content.get().text, "Changed elsewhere");

    // A linked layer shown in EN, then in DE with the field still focused: Ctrl+Z writes no
    // English into the DE cell.
    s.p.headlines().setValue(DataValue::text("Plan trips"), s.row(0), s.titleField(), s.p.en);
    s.p.headlines().setValue(DataValue::text("Reisen"), s.row(0), s.titleField(), s.p.de);
    s.link(s.row(0));
    // The mode switch below has to meet a focused field, so the test stops here if linking took
    // the focus away.
    ASSERT_TRUE(editor->hasFocus());
    s.p.switchMode(s.p.de);
    // What the window's link sync does on a mode switch.
    s.p.document->applyLinks();
    s.p.settle();
    EXPECT_EQ(s.section->field()->text(), "Reisen");
    undoKey();
    // Both cells are checked, because a step back to "Plan trips" in the field would be written to
    // the cell of the mode on show, which is now DE.
    EXPECT_EQ(s.cell(0, s.p.de), "Reisen");
    EXPECT_EQ(s.cell(0, s.p.en), "Plan trips");
    EXPECT_EQ(s.section->field()->text(), "Reisen");

    // What was typed is the document's to undo: the field steps nothing of its own.
    s.typeAtEnd("!");
    EXPECT_EQ(s.cell(0, s.p.de), "Reisen!");
    undoKey();
    EXPECT_EQ(s.cell(0, s.p.de), "Reisen!");
    EXPECT_EQ(s.cell(0, s.p.en), "Plan trips");
    EXPECT_EQ(s.section->field()->text(), "Reisen!");
}

TEST(TextInputSection, TypingIntoALinkedLayerWritesTheCellOfTheShownMode)
{
    TextInputScene s;
    s.p.headlines().setValue(DataValue::text("Plan trips"), s.row(0), s.titleField(), s.p.en);
    s.link(s.row(0));
    EXPECT_EQ(s.section->field()->text(), "Plan trips");
    ASSERT_TRUE(s.section->chip());
    EXPECT_TRUE(s.section->chip()->isVisible());
    EXPECT_TRUE(s.section->linkButton()->isAccented());
    EXPECT_TRUE(s.section->linkButton()->toolTip().contains("Change the linked data"));

    s.typeAtEnd("!");
    EXPECT_EQ(s.cell(0, s.p.en), "Plan trips!");
    // The cell takes the keystroke and the layer's own text follows it, without a call to
    // applyLinks here.
    EXPECT_EQ(s.layer().content.get().text, "Plan trips!");

    // In DE the cell of DE is written; the layer needs no customized copy for it.
    s.p.switchMode(s.p.de);
    s.p.settle();
    s.section->field()->editor()->setFocus();
    // With everything selected, the typed word replaces whatever the field shows in DE, where no
    // value has been set yet.
    QTest::keyClick(s.section->field()->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(s.section->field()->editor(), "Reisen");
    EXPECT_EQ(s.cell(0, s.p.de), "Reisen");
    EXPECT_EQ(s.cell(0, s.p.en), "Plan trips!");
    EXPECT_FALSE(s.p.scene(0).hasFork(s.layerID, s.p.de));
    // Neither a copy nor a question about making one: the two modes already differ by their cells.
    EXPECT_FALSE(s.p.document->pendingFork.get());
}

TEST(TextInputSection, InAnotherModeADanglingLinkAsksBeforeTheTextChanges)
{
    TextInputScene s;
    s.link(UUID()); // a row that does not exist
    // With no cell behind the link, the keystroke can only go to the layer.
    s.typeAtEnd("1");
    // In the default mode the layer's own text changes.
    EXPECT_EQ(s.layer().content.get().text, "Hero headline1");

    s.p.switchMode(s.p.de);
    s.p.settle();
    s.typeAtEnd("2");
    drainEvents();
    // The pending fork is the open question. Until it is answered the "2" is dropped: the base
    // layer keeps "Hero headline1" and the field goes back to it.
    ASSERT_TRUE(s.p.document->pendingFork.get());
    EXPECT_EQ(s.p.document->pendingFork.get()->layerIDs, std::vector<UUID> { s.layerID });
    EXPECT_EQ(s.baseLayer().content.get().text, "Hero headline1");
    EXPECT_EQ(s.section->field()->text(), "Hero headline1");

    // Once confirmed, typing changes the DE copy only.
    s.p.document->confirmPendingFork();
    drainEvents();
    s.typeAtEnd("3");
    EXPECT_TRUE(s.p.scene(0).hasFork(s.layerID, s.p.de));
    // The "3" follows the "1" directly, so the dropped "2" doesn't come back when the question is
    // confirmed.
    EXPECT_EQ(s.layer().content.get().text, "Hero headline13");
    EXPECT_EQ(s.baseLayer().content.get().text, "Hero headline1");
}

TEST(TextInputSection, PickingALinkShowsTheCellAndUnlinkingKeepsTheText)
{
    TextInputScene s;
    s.p.headlines().setValue(DataValue::text("Hallo"), s.row(0), s.titleField(), s.p.en);
    QTest::mouseClick(s.section->linkButton(), Qt::LeftButton);
    ASSERT_TRUE(s.section->isPicking());
    auto* picker = s.section->linkPopover()->findChild<DataLinkPicker*>();
    ASSERT_TRUE(picker);
    // Guards the back() below, which is undefined on an empty list.
    ASSERT_FALSE(picker->entries(2).empty());
    EXPECT_FALSE(picker->entries(2).back()->isEnabled()); // the image field
    QTest::mouseClick(picker->entries(1)[0], Qt::LeftButton);
    // The entries are fetched again after the first click instead of being kept from before it.
    QTest::mouseClick(picker->entries(2)[0], Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(s.section->isPicking());
    ASSERT_TRUE(s.layer().link.get());
    EXPECT_EQ(s.layer().link.get()->fieldID, s.titleField());
    // Picking is enough to bring the cell's text into the layer; the test applies no links itself.
    EXPECT_EQ(s.layer().content.get().text, "Hallo");
    EXPECT_EQ(s.section->field()->text(), "Hallo");

    ASSERT_TRUE(s.section->chip());
    // The chip is gone once the events have run, so it is reached through the section each time
    // and no pointer to it is kept.
    QTest::mouseClick(s.section->chip()->badge()->unlinkButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(s.layer().link.get());
    EXPECT_EQ(s.layer().content.get().text, "Hallo");
    EXPECT_FALSE(s.section->chip());
    EXPECT_FALSE(s.section->linkButton()->isAccented());
}

TEST(TextInputSection, TheFitWarningComesAndGoesWithTheBox)
{
    TextInputScene s;
    EXPECT_FALSE(s.section->fitWarning()->isVisible());
    // The text stays the same and only the box shrinks, so the warning has to follow the layer's
    // height as well as typing. At 20 the headline is cut off, at 280 it fits again.
    s.layer().content.mutate([](TextContent& content) { content.height = 20; });
    drainEvents();
    EXPECT_TRUE(s.section->fitWarning()->isVisible());
    EXPECT_EQ(s.section->fitWarning()->texts(),
        QStringList({ "The text doesn’t fit its box and is cut off.", "Make the box bigger in Frame, or the text smaller." }));
    s.layer().content.mutate([](TextContent& content) { content.height = 280; });
    drainEvents();
    EXPECT_FALSE(s.section->fitWarning()->isVisible());
}
