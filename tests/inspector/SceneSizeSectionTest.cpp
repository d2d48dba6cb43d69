/*
 * Covers the scene's size and name as edited in the inspector, from the pure text and clamping
 * helpers up to typed keys, tabs and preset menus. The width and height fields hold drafts: typing
 * changes a draft, Return parses and clamps both and resizes the scene, and a size change in the
 * scene fills the drafts again. The name field works differently and writes to the scene with each
 * key. Undo counts are read after the project settles and show which actions became a step.
 */
#include "InspectorFixture.h"
#include "inspector/ScenePresetButton.h"
#include "inspector/SceneSection.h"
#include "inspector/SceneSizeSection.h"
#include "inspector/SceneSizeTexts.h"
#include "model/TextLayer.h"
#include "ui/PanelNumberField.h"
#include "ui/PanelTabs.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <limits>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// Members are initialised in the order they are declared: the section needs the project's
// document, and the shown widget needs the section. Destruction runs the other way, so the shown
// widget goes before the project does.
struct SizeSectionShown {
    InspectorProject project;
    SceneSizeSection* section;
    ShownWidget shown;

    SizeSectionShown()
        : section(new SceneSizeSection(project.document, project.scene(0).id))
        , shown(section)
    {
    }

    // Looks the scene up on each call, so no reference is kept across an undo.
    MockupScene& scene() const { return project.scene(0); }

    // Replaces the whole text of the field, since the typed keys overwrite the selection, and
    // commits with Return. It settles at the end so that callers can read the scene and the undo
    // count straight away.
    void typeAndSubmit(PanelNumberField* field, const QString& text) const
    {
        QLineEdit* edit = field->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        project.settle();
    }
};

} // namespace

TEST(SceneSizeTexts, AspectRatios)
{
    // Sides are reduced by their common divisor when that gives a handy ratio: 1920 × 1080 divided
    // by 120 is 16:9. Otherwise the shorter side becomes 1 and the longer is rounded to two
    // decimals. 1320 × 2868 would reduce to 110:239, so it shows 2868 / 1320 = 2.17; 1200 × 630
    // would be 40:21 and shows 1.9 without a trailing zero. A zero or negative side gives an empty
    // text.
    const struct {
        SceneSize size;
        QString text;
    } cases[] = {
        { { 1920, 1080 }, "16:9" }, { { 2560, 1600 }, "8:5" }, { { 2048, 2048 }, "1:1" }, { { 1080, 1350 }, "4:5" },
        { { 1320, 2868 }, "1:2.17" }, { { 2868, 1320 }, "2.17:1" }, { { 1200, 630 }, "1.9:1" }, { { 8192, 64 }, "128:1" },
        { { 0, 2868 }, "" }, { { 1320, -4 }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(aspectRatioText(c.size), c.text) << c.size.width << "x" << c.size.height;
}

TEST(SceneSizeTexts, PresetTitlesAndClamping)
{
    const SceneSizePreset& first = SceneSizePreset::all().front();
    EXPECT_EQ(presetMenuTitle(first), QString::fromStdString(first.name) + "  1320 × 2868");
    // Sides are held between 64 and 8192, both included, and negative numbers end at the lower
    // bound too.
    EXPECT_EQ(clampedSceneSide(20), 64);
    EXPECT_EQ(clampedSceneSide(10000), 8192);
    EXPECT_EQ(clampedSceneSide(-3), 64);
    // The largest 64-bit value must reach the upper bound, which would fail if it were narrowed to
    // a smaller integer before clamping.
    EXPECT_EQ(clampedSceneSide(std::numeric_limits<std::int64_t>::max()), 8192);
    // Digits beyond the 64-bit range saturate and are not refused, so a number that is far too
    // long still clamps to 8192 like the line above.
    EXPECT_EQ(PanelNumberField::parse("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(PanelNumberField::parse(" 1290 "), 1290);
    EXPECT_EQ(PanelNumberField::parse("-12"), -12);
    // A number followed by other characters is refused as a whole; it is not read as 12.
    EXPECT_FALSE(PanelNumberField::parse("12px"));
    EXPECT_FALSE(PanelNumberField::parse(""));
}

TEST(SceneSizeSection, LabelTabsAndFieldsFollowTheScene)
{
    SizeSectionShown s;
    const SceneSizePreset& first = SceneSizePreset::all().front();
    // The first preset is listed as 1320 × 2868, yet 2868 × 1320 must show the same title, so a
    // size matches its preset in either orientation. Tab 0 is portrait and tab 1 landscape. A
    // square disables both and leaves tab 0 selected, whether it is a listed preset like 2048 or a
    // custom size like 1000.
    const struct {
        SceneSize size;
        QString title, subtitle, aspect;
        bool tabsEnabled;
        int selected;
    } cases[] = {
        { { 2868, 1320 }, QString::fromStdString(first.name), "App Store", "2.17:1", true, 1 },
        { { 1320, 2868 }, QString::fromStdString(first.name), "App Store", "1:2.17", true, 0 },
        { { 2048, 2048 }, "Square 1:1", "Aspect Ratios", "1:1", false, 0 },
        { { 1000, 1000 }, "Custom", "Your own size", "1:1", false, 0 },
    };
    for (const auto& c : cases) {
        // The scene is resized directly and not through the section, so what is checked below has
        // to come from following the model.
        s.scene().resize(c.size);
        drainEvents();
        EXPECT_EQ(s.section->presetButton()->title(), c.title);
        EXPECT_EQ(s.section->presetButton()->subtitle(), c.subtitle);
        EXPECT_EQ(s.section->presetButton()->aspect(), c.aspect);
        EXPECT_EQ(s.section->presetButton()->accessibleName(), "Size preset");
        PanelTabsWidget* tabs = s.section->orientationTabs();
        EXPECT_EQ(tabs->selectedIndex(), c.selected);
        EXPECT_EQ(tabs->tabButton(0)->isEnabled(), c.tabsEnabled);
        EXPECT_EQ(tabs->tabButton(1)->isEnabled(), c.tabsEnabled);
        EXPECT_TRUE(tabs->tabButton(1)->toolTip().contains(c.tabsEnabled ? "Swap width and height" : "Square sizes have no orientation"));
        // Every size change, whoever made it, fills the drafts again.
        EXPECT_EQ(s.section->widthField()->lineEdit()->text(), QString::number(c.size.width));
        EXPECT_EQ(s.section->heightField()->lineEdit()->text(), QString::number(c.size.height));
    }
}

TEST(SceneSizeSection, ReturnCommitsBothDraftsClamped)
{
    SizeSectionShown s;
    const std::size_t steps = s.project.undo->undoCount();

    s.typeAndSubmit(s.section->widthField(), "20");
    // The height was not touched, but Return submits its draft as well, which still holds the
    // scene's 2868.
    EXPECT_EQ(s.scene().size.get(), (SceneSize { 64, 2868 }));
    EXPECT_EQ(s.section->widthField()->lineEdit()->text(), "64");
    EXPECT_EQ(s.project.undo->undoCount(), steps + 1);

    s.typeAndSubmit(s.section->widthField(), "10000");
    EXPECT_EQ(s.scene().size.get().width, 8192);

    // A typed width waits for Return, in either field.
    QLineEdit* width = s.section->widthField()->lineEdit();
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "1290");
    width->clearFocus();
    // Losing focus must not commit. Events are drained first so that a late commit would show in
    // the next check.
    drainEvents();
    EXPECT_EQ(s.scene().size.get().width, 8192);
    s.typeAndSubmit(s.section->heightField(), "2796");
    // The width draft of 1290 survived the loss of focus, and Return in the height field commits
    // it together with the new height.
    EXPECT_EQ(s.scene().size.get(), (SceneSize { 1290, 2796 }));

    // Text that is no number changes nothing; Escape puts the scene's side back.
    s.typeAndSubmit(s.section->heightField(), "tall");
    EXPECT_EQ(s.scene().size.get(), (SceneSize { 1290, 2796 }));
    EXPECT_EQ(s.section->heightField()->lineEdit()->text(), "2796");
    QLineEdit* height = s.section->heightField()->lineEdit();
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, "100");
    QTest::keyClick(height, Qt::Key_Escape);
    EXPECT_EQ(height->text(), "2796");
    // After Escape the drafts equal the scene again, so this Return has nothing to change. A draft
    // still holding 100 behind the restored text would resize the scene here.
    QTest::keyClick(height, Qt::Key_Return);
    s.project.settle();
    EXPECT_EQ(s.scene().size.get(), (SceneSize { 1290, 2796 }));

    // An undone size shows again in the fields.
    s.project.undo->undo();
    s.project.settle();
    // One undo goes from 1290 × 2796 back to 8192 × 2868, both sides at once, because they were
    // committed together. It also shows that the refused text and the unchanged Return left no
    // step of their own, or the undo would have stopped at 1290 × 2796.
    EXPECT_EQ(s.project.scene(0).size.get(), (SceneSize { 8192, 2868 }));
    EXPECT_EQ(s.section->widthField()->lineEdit()->text(), "8192");
    EXPECT_EQ(s.section->heightField()->lineEdit()->text(), "2868");
}

TEST(SceneSizeSection, AWidthEmptiedKeyByKeyOrTypedWithGroupingIsNoHalfTypedNumber)
{
    SizeSectionShown s;
    const SceneSize size = s.scene().size.get();
    // Resizing a scene rescales its texts, so the font size gives away a resize to a half-deleted
    // number even if the scene's size were put back afterwards.
    const float fontSize = s.project.text(0).textLayer()->content.get().fontSize;
    const std::size_t steps = s.project.undo->undoCount();

    QLineEdit* width = s.section->widthField()->lineEdit();
    // A line edit selects its whole text when focus arrives by Tab but not by mouse. Without a
    // selection each Backspace removes one digit, so a width such as 1320 passes through 132, 13
    // and 1.
    width->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(width, Qt::Key_End);
    // Taken before the loop, since the text gets shorter with each key press.
    const qsizetype digits = width->text().size();
    for (qsizetype i = 0; i < digits; ++i)
        QTest::keyClick(width, Qt::Key_Backspace);
    ASSERT_EQ(width->text(), "");
    // An empty draft is no number: the scene, its text and the undo count stay as they were, and
    // the field shows the old width again.
    QTest::keyClick(width, Qt::Key_Return);
    s.project.settle();
    EXPECT_EQ(s.scene().size.get(), size);
    EXPECT_EQ(s.project.text(0).textLayer()->content.get().fontSize, fontSize);
    EXPECT_EQ(width->text(), QString::number(size.width));
    EXPECT_EQ(s.project.undo->undoCount(), steps);

    // The comma is taken as digit grouping, so this gives 1500; it is neither refused nor cut to
    // 1.
    s.typeAndSubmit(s.section->widthField(), "1,500");
    EXPECT_EQ(s.scene().size.get(), (SceneSize { 1500, size.height }));
    EXPECT_EQ(width->text(), "1500");
}

TEST(SceneSizeSection, PortraitTurnsTheSceneAndRescalesItsTexts)
{
    SizeSectionShown s;
    s.scene().resize(2868, 1320);
    s.project.settle();
    // Read after the scene was turned to landscape, so the comparison below sees just the
    // rescaling that the tab causes.
    const float before = s.project.text(0).textLayer()->content.get().fontSize;

    PanelTabsWidget* tabs = s.section->orientationTabs();
    QTest::mouseClick(tabs->tabButton(0), Qt::LeftButton);
    s.project.settle();
    EXPECT_EQ(s.scene().size.get(), (SceneSize { 1320, 2868 }));
    EXPECT_NE(s.project.text(0).textLayer()->content.get().fontSize, before);

    // The orientation it already has changes nothing.
    const std::size_t steps = s.project.undo->undoCount();
    QTest::mouseClick(tabs->tabButton(0), Qt::LeftButton);
    s.project.settle();
    EXPECT_EQ(s.project.undo->undoCount(), steps);
}

TEST(SceneSizeSection, PresetsApplyAsListedInGroupedSections)
{
    SizeSectionShown s;
    s.scene().resize(2868, 1320);
    drainEvents();
    QTest::mouseClick(s.section->presetButton(), Qt::LeftButton);
    // The menu is found as a child of the section, and the assertion stops the test before its
    // actions are read if the click opened none.
    QMenu* menu = s.section->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    QStringList sections;
    QAction* square = nullptr;
    // Group headings are separators that carry a text, so they are told apart from the presets by
    // isSeparator and must come in the order checked below.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            sections << action->text();
        else if (action->text().startsWith("Square"))
            square = action;
    }
    EXPECT_EQ(sections, (QStringList { "App Store", "Social Media", "Aspect Ratios" }));
    ASSERT_TRUE(square);
    EXPECT_EQ(square->text(), "Square 1:1  2048 × 2048");
    square->trigger();
    // Triggering an action from code does not click the menu, so it is closed by hand before going
    // on.
    menu->close();
    s.project.settle();
    EXPECT_EQ(s.scene().size.get(), (SceneSize { 2048, 2048 }));

    // A portrait preset on a landscape scene turns it.
    s.scene().resize(2868, 1320);
    drainEvents();
    QTest::mouseClick(s.section->presetButton(), Qt::LeftButton);
    menu = s.section->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    // The first action that is not a heading is the first preset. The loop must stop there, or
    // each following preset would be applied in turn.
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) {
            action->trigger();
            break;
        }
    s.project.settle();
    // The preset is applied as listed, 1320 × 2868, although the scene was landscape when it was
    // chosen.
    EXPECT_EQ(s.scene().size.get(), SceneSizePreset::all().front().size);
}

TEST(SceneSection, TypingWritesTheNameAsTyped)
{
    InspectorProject p;
    auto* section = new SceneSection(p.document, p.scene(1).id);
    ShownWidget shown(section);
    QLineEdit* name = section->nameField();
    EXPECT_EQ(name->text(), "Widgets");
    EXPECT_EQ(name->placeholderText(), "Name");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, " Lock Screen ");
    // Read without settling: each key has already been written to the scene, with the spaces at
    // both ends kept.
    EXPECT_EQ(p.scene(1).name.get(), " Lock Screen ");
    // Settling here keeps the typing and the clearing apart as undo steps, so the undo below
    // brings back the typed name and not \"Widgets\".
    p.settle();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(p.scene(1).name.get(), "");
    p.settle();

    // After an undo the field shows the restored scene and writes into it.
    p.undo->undo();
    p.settle();
    EXPECT_EQ(name->text(), " Lock Screen ");
    // The caret goes behind the trailing space, which is why the exclamation mark follows a space
    // in the name expected below.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, "!");
    EXPECT_EQ(p.scene(1).name.get(), " Lock Screen !");
}

// A scene's name longer than the field shows from its start whenever the field is not being
// edited: when the section is built (as when the project is reopened), when the name changes
// elsewhere, and once the field is left; while it is typed in, the caret stays where the typing
// goes on.
TEST(SceneSection, ALongNameShowsFromItsStartWhileTheFieldIsNotEdited)
{
    std::string words = "App Store screenshot";
    // Makes the text at least 300 characters long, so that both cuts below have their full length.
    while (words.size() < 300)
        words += " for the spring campaign in every language";
    // From a name that needs no scrolling to 300 wide letters without a space to break at.
    const std::string names[] = { "Go", words.substr(0, 60), words.substr(0, 300), std::string(300, 'W') };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        InspectorProject p;
        p.scene(1).name.set(name);
        p.settle();
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        auto* section = new SceneSection(p.document, p.scene(1).id);
        // A second field gives the focus somewhere to go when the test clicks away from the name.
        auto* elsewhere = new QLineEdit;
        column->addWidget(section);
        column->addWidget(elsewhere);
        ShownWidget shown(holder);
        p.settle();
        QLineEdit* field = section->nameField();
        // A caret at position 0 does not prove that the start is visible, so the caret's rectangle
        // must also lie within 4 pixels of the field's left edge. The grab forces a paint first,
        // because a line edit updates its horizontal scroll while painting.
        const auto showsStart = [&] {
            field->grab();
            return field->cursorPosition() == 0 && field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() <= field->contentsRect().left() + 4;
        };
        ASSERT_EQ(field->text(), QString::fromStdString(name));
        EXPECT_TRUE(showsStart());

        p.scene(1).name.set(name + " (2)");
        p.settle();
        EXPECT_TRUE(showsStart());

        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "!");
        p.settle();
        EXPECT_EQ(p.scene(1).name.get(), name + " (2)!");
        // The typed name comes back from the scene while the project settles, and that must not
        // move the caret away from the end.
        EXPECT_EQ(field->cursorPosition(), field->text().size());
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        p.settle();
        ASSERT_FALSE(field->hasFocus());
        EXPECT_TRUE(showsStart());
    }
}
