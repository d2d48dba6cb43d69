/*
 * Operates the colour, paragraph, font and frame sections for a text layer and compares the stored
 * content with what the controls show. A fixture templated on the section type builds a project
 * and shows one section on the first scene's text layer. Clicks, menu choices and slider drags
 * write to the layer at once, while the controls catch up with the document when events run, hence
 * the drains before their state is read. The last test shows several sections together on one
 * layer to prove that edits in another mode stay out of the base layer.
 */
#include "InspectorFixture.h"
#include "inspector/TextColorSection.h"
#include "inspector/TextFontSection.h"
#include "inspector/TextFrameSection.h"
#include "inspector/TextInputSection.h"
#include "inspector/TextParagraphSection.h"
#include "model/TextLayer.h"
#include "model/TextSwatches.h"
#include "support/PanelMenuChoice.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/ColorWell.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelTabs.h"
#include "ui/PanelTextArea.h"
#include "ui/PanelToggle.h"
#include "ui/PresetSwatch.h"
#include "ui/ValueSlider.h"

#include <QAction>
#include <QColorDialog>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// One text section of the first scene's text layer on screen.
template <class Section>
struct TextStyleScene {
    // The project is a member and so is complete before the body runs; the section needs its
    // document and the ids of a scene and layer in it.
    TextStyleScene()
    {
        layerID = p.text(0).id();
        section = new Section(p.document, p.scene(0).id, layerID);
        shown = std::make_unique<ShownWidget>(section);
    }

    TextLayer& layer() const { return *p.scene(0).findLayer(layerID)->textLayer(); }
    // Until the shown mode has a copy of its own, this and layer() reach the same object.
    TextLayer& baseLayer() const { return *p.scene(0).findBaseLayer(layerID)->textLayer(); }
    // Returns a copy, so a result kept in a variable is a snapshot that later edits don't touch.
    TextContent content() const { return layer().content.get(); }

    // Declared before the window so that it is destroyed after it, while the section still has a
    // document.
    InspectorProject p;
    UUID layerID;
    Section* section;
    std::unique_ptr<ShownWidget> shown;
};

// Presses on the knob where it stands, moves to the target and releases there, so the value
// changes by dragging and not by a click on the track. Positions are rounded to whole pixels, so a
// target that lies between two pixels can come out slightly off.
void dragTextSliderTo(ValueSlider* slider, float value)
{
    FloatSlider* track = slider->slider();
    QTest::mousePress(track, Qt::LeftButton, {}, track->knobCentre(track->value()).toPoint());
    QTest::mouseMove(track, track->knobCentre(value).toPoint());
    QTest::mouseRelease(track, Qt::LeftButton, {}, track->knobCentre(value).toPoint());
}

} // namespace

TEST(TextColorSection, TheRoleSwitchShowsEachRolesOwnColourAndChangesNeitherColour)
{
    TextStyleScene<TextColorSection> s;
    PanelTabsWidget* roles = s.section->roleSwitch();
    EXPECT_EQ(s.section->role(), TextColorSection::Role::text);
    EXPECT_TRUE(roles->tabButton(0)->isSelectedTab());
    EXPECT_EQ(roles->tabButton(0)->accessibleName(), "Text color");
    EXPECT_EQ(s.content().color, textNeutralColors().back().color); // Ink
    EXPECT_EQ(s.content().highlightColor, textAccentColors().front().color); // Coral
    EXPECT_EQ(s.section->textPicker()->nameLabel()->text(), "Ink");
    // Both pickers exist all the time and can be asked for at any moment; the role decides which
    // grid is visible.
    EXPECT_TRUE(s.section->textPicker()->grid()->isVisible());
    EXPECT_FALSE(s.section->highlightPicker()->grid()->isVisible());

    // Kept to show that switching the role is a matter of view and writes nothing to the layer.
    const TextContent before = s.content();
    QTest::mouseClick(roles->tabButton(1), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(s.section->role(), TextColorSection::Role::highlight);
    EXPECT_TRUE(s.section->highlightPicker()->grid()->isVisible());
    EXPECT_FALSE(s.section->textPicker()->grid()->isVisible());
    EXPECT_TRUE(s.section->boldToggle()->isVisible());
    EXPECT_FALSE(s.section->boldToggle()->isOn());
    EXPECT_TRUE(s.section->hint()->isVisible());
    EXPECT_TRUE(s.section->hint()->text().contains("<i>asterisks</i>"));
    // The hint sets its example in italics, so no literal asterisk may be left in the text.
    EXPECT_FALSE(s.section->hint()->text().contains("*"));
    EXPECT_EQ(s.content(), before);

    // A pick in the custom well shows at once in the role's dot; the text's dot keeps its colour.
    QTest::mouseClick(s.section->highlightPicker()->well(), Qt::LeftButton);
    // The dialog is used through this pointer below, so the test stops here if the click opened
    // none.
    ASSERT_TRUE(s.section->highlightPicker()->well()->dialog());
    s.section->highlightPicker()->well()->dialog()->setCurrentColor(QColor(0, 128, 255));
    // Accepting closes the dialog with the colour set above as the choice.
    s.section->highlightPicker()->well()->dialog()->accept();
    drainEvents();
    // Channels from 0 to 255 become fractions of 1: 128 is stored as 128/255 and 255 as 1.
    EXPECT_EQ(s.content().highlightColor, Color(0, 128 / 255.0f, 1));
    EXPECT_EQ(roles->tabButton(1)->dot(), QColor(0, 128, 255));
    EXPECT_EQ(roles->tabButton(0)->dot(), QColor(0x11, 0x12, 0x15));
    EXPECT_EQ(s.content().color, before.color);
}

TEST(TextColorSection, SwatchesAndTheBoldToggleWriteTheLayerAndUndoTakesThemBack)
{
    TextStyleScene<TextColorSection> s;
    const std::size_t steps = s.p.undo->undoCount();
    QTest::mouseClick(s.section->textPicker()->swatch(0), Qt::LeftButton); // Snow
    EXPECT_EQ(s.content().color, Color(1, 1, 1));
    // Ends the first undo step. Without it the text colour could merge with the highlight edits
    // below and the count would no longer be two.
    s.p.settle();
    // Brings the highlight picker and the bold toggle on screen before they are clicked.
    s.section->setRole(TextColorSection::Role::highlight);
    QTest::mouseClick(s.section->highlightPicker()->swatch(6), Qt::LeftButton); // Sky
    QTest::mouseClick(s.section->boldToggle(), Qt::LeftButton);
    EXPECT_EQ(s.content().highlightColor, textAccentColors()[6].color);
    EXPECT_TRUE(s.content().highlightBold);
    // The layer already has the new value; the toggle shows it only after the events have run.
    drainEvents();
    EXPECT_TRUE(s.section->boldToggle()->isOn());
    s.p.settle();
    // One step for the text colour and one for the highlight colour and bold together, as nothing
    // settles between those two.
    EXPECT_EQ(s.p.undo->undoCount(), steps + 2);

    s.p.undo->undo();
    s.p.settle();
    EXPECT_FALSE(s.content().highlightBold);
    EXPECT_FALSE(s.section->boldToggle()->isOn());
    // Undo took back the second step only, so the white text from the first one stays.
    EXPECT_EQ(s.content().color, Color(1, 1, 1));
}

TEST(TextParagraphSection, TheLineLimitMenuStoresNoneOrOneToTwelve)
{
    TextStyleScene<TextParagraphSection> s;
    PanelMenuField* field = s.section->lineLimitField();
    EXPECT_EQ(field->face()->value(), "No Limit");
    EXPECT_TRUE(field->toolTip().contains("cut off and flagged"));

    QTest::mouseClick(field->face(), Qt::LeftButton);
    QMenu* menu = field->openedMenu();
    ASSERT_TRUE(menu);
    QStringList titles;
    // Separators have no title worth comparing, so a dash stands in for them and their place in
    // the list is checked too.
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    // The menu was opened only to read its titles and is closed before the choices below.
    menu->close();
    EXPECT_EQ(titles, QStringList({ "No Limit", "—", "1 line", "2 lines", "3 lines", "4 lines", "5 lines", "6 lines",
                          "7 lines", "8 lines", "9 lines", "10 lines", "11 lines", "12 lines" }));

    choosePanelMenuItem(field, "3 lines");
    EXPECT_EQ(s.content().maxLines, 3);
    EXPECT_EQ(field->face()->value(), "3 lines");
    choosePanelMenuItem(field, "1 line");
    EXPECT_EQ(field->face()->value(), "1 line");
    choosePanelMenuItem(field, "No Limit");
    // No limit is stored as an empty optional, not as 0 or some large number.
    EXPECT_EQ(s.content().maxLines, std::nullopt);
    EXPECT_EQ(field->face()->value(), "No Limit");
}

TEST(TextParagraphSection, TabsSlidersAndBalanceWriteTheLayerAndFollowItsChanges)
{
    TextStyleScene<TextParagraphSection> s;
    PanelTabsWidget* alignment = s.section->alignmentTabs();
    // The tabs run left, centre, right from index 0, and the vertical ones have bottom at index 2.
    EXPECT_EQ(alignment->selectedIndex(), 1); // centre
    EXPECT_EQ(alignment->tabButton(0)->accessibleName(), "Left");
    QTest::mouseClick(alignment->tabButton(0), Qt::LeftButton);
    QTest::mouseClick(s.section->verticalAlignmentTabs()->tabButton(2), Qt::LeftButton);
    EXPECT_EQ(s.content().alignment, TextAlignmentOption::leading);
    EXPECT_EQ(s.content().verticalAlignment, TextVerticalAlignment::bottom);

    dragTextSliderTo(s.section->lineHeightSlider(), 2.5f);
    dragTextSliderTo(s.section->letterSpacingSlider(), -20);
    EXPECT_FLOAT_EQ(s.content().lineHeight, 2.5f);
    EXPECT_FLOAT_EQ(s.content().letterSpacing, -20);
    drainEvents();
    EXPECT_EQ(s.section->lineHeightSlider()->readoutText(), "2.50×");
    // The letter spacing is stored as the percentage itself: -20 reads "-20.0%", with no factor
    // between them.
    EXPECT_EQ(s.section->letterSpacingSlider()->readoutText(), "-20.0%");

    EXPECT_TRUE(s.section->balanceToggle()->isOn());
    EXPECT_TRUE(s.section->balanceToggle()->toolTip().contains("Evens out line lengths"));
    QTest::mouseClick(s.section->balanceToggle(), Qt::LeftButton);
    EXPECT_FALSE(s.content().balanceLines);

    // A change from elsewhere (the canvas, an assistant) moves the tabs.
    s.layer().content.mutate([](TextContent& c) { c.alignment = TextAlignmentOption::trailing; });
    drainEvents();
    EXPECT_EQ(alignment->selectedIndex(), 2);
    // The change from elsewhere touched only the alignment, so the toggle keeps the state the
    // click gave it.
    EXPECT_FALSE(s.section->balanceToggle()->isOn());
}

TEST(TextFrameSection, RangesFollowTheSceneSizeAndDisableAnEmptyOne)
{
    // The expected ranges stand in the order x, y, width, height, each as lower end, upper end and
    // enabled. Positions run from 0 to the scene's size, box sizes from 20 to it. A width of 20
    // still leaves the one value 20 and stays enabled; a width of 12 would give 20 to 12, so the
    // range becomes 20 to 20 and is disabled. A height of 0 disables the box height but not the y
    // position.
    struct Case {
        SceneSize size;
        TextFrameRanges expected;
    } cases[] = {
        { { 1290, 2796 }, { { 0, 1290, true }, { 0, 2796, true }, { 20, 1290, true }, { 20, 2796, true } } },
        { { 20, 64 }, { { 0, 20, true }, { 0, 64, true }, { 20, 20, true }, { 20, 64, true } } },
        { { 12, 2796 }, { { 0, 12, true }, { 0, 2796, true }, { 20, 20, false }, { 20, 2796, true } } },
        { { 1290, 0 }, { { 0, 1290, true }, { 0, 0, true }, { 20, 1290, true }, { 20, 20, false } } },
    };
    for (const Case& c : cases) {
        // Names the scene size in a failure, as the cases share one check.
        SCOPED_TRACE(testing::Message() << c.size.width << "×" << c.size.height);
        EXPECT_EQ(textFrameRanges(c.size), c.expected);
    }
}

TEST(TextFrameSection, CenterHorizontallyAndTheSlidersUseTheScenesCurrentSize)
{
    TextStyleScene<TextFrameSection> s;
    s.p.scene(0).size.set({ 1290, 2796 });
    drainEvents();
    EXPECT_EQ(s.section->xSlider()->slider()->upper(), 1290);
    EXPECT_EQ(s.section->ySlider()->slider()->upper(), 2796);
    EXPECT_EQ(s.section->widthSlider()->slider()->lower(), 20);
    EXPECT_EQ(s.section->widthSlider()->slider()->upper(), 1290);
    EXPECT_EQ(s.section->heightSlider()->slider()->upper(), 2796);

    // Resized elsewhere while the layer stays selected: the button centres in the new width.
    s.p.scene(0).size.set({ 1320, 2868 });
    drainEvents();
    // Read before the click to show that centring horizontally leaves the vertical position alone.
    const float y = s.layer().center.get().y;
    QTest::mouseClick(s.section->centerButton(), Qt::LeftButton);
    // Half of 1320. The width from before the resize would give 645.
    EXPECT_EQ(s.layer().center.get().x, 660);
    EXPECT_EQ(s.layer().center.get().y, y);
    EXPECT_EQ(s.section->xSlider()->slider()->upper(), 1320);

    dragTextSliderTo(s.section->widthSlider(), 20);
    EXPECT_EQ(s.content().width, 20);

    // Narrower than the smallest box of 20, so the width slider has nothing to offer, while the
    // height of 2868 leaves its own slider usable.
    s.p.scene(0).size.set({ 12, 2868 });
    drainEvents();
    EXPECT_FALSE(s.section->widthSlider()->isEnabled());
    EXPECT_TRUE(s.section->heightSlider()->isEnabled());
}

TEST(TextStyleSections, InAnotherModeTheyWriteOnlyTheCustomizedCopy)
{
    TextStyleScene<TextParagraphSection> s;
    auto* font = new TextFontSection(s.p.document, s.p.scene(0).id, s.layerID);
    auto* color = new TextColorSection(s.p.document, s.p.scene(0).id, s.layerID);
    auto* frame = new TextFrameSection(s.p.document, s.p.scene(0).id, s.layerID);
    auto* input = new TextInputSection(s.p.document, s.p.scene(0).id, s.layerID);
    // These windows are locals declared after the fixture, so they are gone before its project is
    // destroyed.
    ShownWidget inputShown(input);
    ShownWidget fontShown(font);
    ShownWidget colorShown(color);
    ShownWidget frameShown(frame);
    s.p.switchMode(s.p.de);
    // Makes the copy directly, so the edits below meet an existing one and no question has to be
    // confirmed first.
    ASSERT_TRUE(s.p.scene(0).forkLayer(s.layerID, s.p.de));
    // Lets the sections move over to the copy before they are used; they were built while the base
    // layer was on show.
    s.p.settle();
    const TextContent base = s.baseLayer().content.get();
    const glm::vec2 baseCenter = s.baseLayer().center.get();
    // If both names reached one object, the comparison with the base at the end would prove
    // nothing.
    ASSERT_NE(&s.layer(), &s.baseLayer());

    choosePanelMenuItem(s.section->lineLimitField(), "2 lines");
    QTest::mouseClick(s.section->alignmentTabs()->tabButton(2), Qt::LeftButton);
    QTest::mouseClick(color->textPicker()->swatch(0), Qt::LeftButton);
    dragTextSliderTo(font->sizeSlider(), 200);
    QTest::mouseClick(frame->centerButton(), Qt::LeftButton);
    input->field()->editor()->setFocus();
    QTest::keyClick(input->field()->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(input->field()->editor(), "Hallo");

    EXPECT_EQ(s.content().text, "Hallo");
    EXPECT_EQ(s.content().maxLines, 2);
    EXPECT_EQ(s.content().alignment, TextAlignmentOption::trailing);
    EXPECT_EQ(s.content().color, Color(1, 1, 1));
    // The drag lands on a whole pixel, so the size may miss 200 by a little.
    EXPECT_NEAR(s.content().fontSize, 200, 1);
    EXPECT_EQ(s.layer().center.get().x, float(s.p.scene(0).size.get().width) / 2);
    // Compares the whole content, so a stray write to a property not named above fails here as
    // well.
    EXPECT_EQ(s.baseLayer().content.get(), base);
    EXPECT_EQ(s.baseLayer().center.get(), baseCenter);
}
