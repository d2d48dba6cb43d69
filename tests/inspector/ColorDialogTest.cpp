#include "InspectorFixture.h"
#include "support/ColorDialogTyping.h"
#include "inspector/BackgroundSection.h"
#include "inspector/FrameSection.h"
#include "inspector/TextColorSection.h"
#include "model/DeviceLayer.h"
#include "model/SceneBackground.h"
#include "model/TextLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/ColorWell.h"
#include "ui/PresetSwatch.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// A section with a colour well, on the inspector project whose colour it edits is set to a
// preset first (a finish, for the frame).
struct ColorWellCase {
    const char* name;
    std::function<void(InspectorProject&)> prepare;
    std::function<QWidget*(InspectorProject&)> makeSection;
    std::function<ColorWell*(QWidget*)> well;
};

const ColorWellCase colorWellCases[] = {
    { "frame",
        [](InspectorProject& p) { p.device(0).deviceLayer()->appearance.set(appearance(DeviceFinish::silver)); },
        [](InspectorProject& p) -> QWidget* { return new FrameSection(p.document, p.scene(0).id, p.device(0).id()); },
        [](QWidget* section) { return static_cast<FrameSection*>(section)->colorWell(); } },
    { "background",
        [](InspectorProject& p) { p.scene(0).background.set(SceneBackground::color(colorFromBytes(0x1B, 0x2A, 0x4A))); },
        [](InspectorProject& p) -> QWidget* { return new BackgroundSection(p.document, p.scene(0).id); },
        [](QWidget* section) { return static_cast<BackgroundSection*>(section)->colorPicker()->well(); } },
    { "text colour", {},
        [](InspectorProject& p) -> QWidget* { return new TextColorSection(p.document, p.scene(0).id, p.text(0).id()); },
        [](QWidget* section) { return static_cast<TextColorSection*>(section)->textPicker()->well(); } },
    { "highlight colour", {},
        [](InspectorProject& p) -> QWidget* {
            auto* section = new TextColorSection(p.document, p.scene(0).id, p.text(0).id());
            section->setRole(TextColorSection::Role::highlight);
            return section;
        },
        [](QWidget* section) { return static_cast<TextColorSection*>(section)->highlightPicker()->well(); } },
};

} // namespace

TEST(ColorDialogs, CancelPutsBackExactlyWhatWasThereAndLeavesNoUndoStep)
{
    for (const ColorWellCase& c : colorWellCases) {
        SCOPED_TRACE(c.name);
        InspectorProject p;
        if (c.prepare)
            c.prepare(p);
        p.settle();
        QWidget* section = c.makeSection(p);
        ShownWidget shown(section);
        const DocumentRecord before = makeRecord(*p.document);
        const std::size_t steps = p.undo->undoCount();

        // Colours tried out with pauses long enough for steps of their own, then Cancel.
        ColorWell* well = c.well(section);
        QTest::mouseClick(well, Qt::LeftButton);
        QPointer<QColorDialog> dialog = well->dialog();
        ASSERT_TRUE(dialog);
        typeDialogColor(*dialog, "#3366AA");
        p.settle();
        ASSERT_FALSE(makeRecord(*p.document) == before) << "each colour shows at once";
        typeDialogColor(*dialog, "#AA3366");
        p.settle();
        QTest::keyClick(dialog, Qt::Key_Escape);
        p.settle();
        EXPECT_TRUE(makeRecord(*p.document) == before);
        EXPECT_EQ(p.undo->undoCount(), steps);

        // OK keeps the colour as one step, which undo takes back to exactly what was there.
        QTest::mouseClick(well, Qt::LeftButton);
        dialog = well->dialog();
        ASSERT_TRUE(dialog);
        typeDialogColor(*dialog, "#3366AA");
        p.settle();
        typeDialogColor(*dialog, "#AA3366");
        p.settle();
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        p.settle();
        EXPECT_FALSE(makeRecord(*p.document) == before);
        EXPECT_EQ(p.undo->undoCount(), steps + 1);
        p.undo->undo();
        p.settle();
        EXPECT_TRUE(makeRecord(*p.document) == before);
    }
}

TEST(ColorDialogs, CancelInTheFrameDialogKeepsTheFinishSelected)
{
    InspectorProject p;
    p.device(0).deviceLayer()->appearance.set(appearance(DeviceFinish::silver));
    auto* section = new FrameSection(p.document, p.scene(0).id, p.device(0).id());
    ShownWidget shown(section);
    p.settle();
    QTest::mouseClick(section->colorWell(), Qt::LeftButton);
    ASSERT_TRUE(section->colorWell()->dialog());
    typeDialogColor(*section->colorWell()->dialog(), "#C0C0C0");
    p.settle();
    EXPECT_EQ(section->captionLabel()->text(), "#C0C0C0");
    QTest::keyClick(section->colorWell()->dialog(), Qt::Key_Escape);
    p.settle();
    EXPECT_EQ(p.device(0).deviceLayer()->appearance.get(), appearance(DeviceFinish::silver));
    EXPECT_TRUE(section->swatch(2)->isSelected());
    EXPECT_EQ(section->captionLabel()->text(), "Silver");
}

TEST(ColorDialogs, AWellThatGoesWhileItsDialogIsOpenKeepsTheColourAndFreesTheHistory)
{
    InspectorProject p;
    auto* section = new TextColorSection(p.document, p.scene(0).id, p.text(0).id());
    ShownWidget shown(section);
    p.settle();
    const std::size_t steps = p.undo->undoCount();
    QTest::mouseClick(section->textPicker()->well(), Qt::LeftButton);
    QPointer<QColorDialog> dialog = section->textPicker()->well()->dialog();
    ASSERT_TRUE(dialog);
    typeDialogColor(*dialog, "#3366AA");
    delete section;
    p.settle();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(p.text(0).textLayer()->content.get().color, colorFromBytes(0x33, 0x66, 0xAA));
    EXPECT_EQ(p.undo->undoCount(), steps + 1);
    // Later edits make steps of their own again.
    p.text(0).textLayer()->content.mutate([](TextContent& content) { content.fontSize = 40; });
    p.settle();
    EXPECT_EQ(p.undo->undoCount(), steps + 2);
}
