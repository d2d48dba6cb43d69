/*
 * Drives the model menu and the frame swatches of a device through real mouse clicks and reads the
 * result back from the device layer, the labels and the undo count. The widget tests build a
 * project, put one section for the first device of the first scene on screen, act on it, and let
 * the project settle before they compare layer values. A running undo count tells a real edit,
 * which adds one step, from a click on the current choice, which adds none. The finish colours and
 * captions are also checked as plain functions, without a widget.
 */
#include "InspectorFixture.h"
#include "inspector/FrameSection.h"
#include "inspector/ModelSection.h"
#include "model/DeviceLayer.h"
#include "ui/ColorConversions.h"
#include "ui/ColorWell.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PresetSwatch.h"

#include <QColorDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The lookup result is dereferenced directly, so the identifier has to be one the catalog knows.
DeviceSpec catalogSpec(const char* identifier)
{
    return *DeviceSpec::withIdentifier(identifier);
}

// Opens the model menu and clicks the entry of that model, as the pointer would.
void clickModelEntry(ModelSection* section, const std::string& identifier)
{
    // The menu exists only once the field has been clicked, so the click has to come before
    // openedMenu() is read.
    QTest::mouseClick(section->modelField()->face(), Qt::LeftButton);
    QMenu* menu = section->modelField()->openedMenu();
    // ASSERT_TRUE returns from this helper only; the calling test is marked as failed but runs on.
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions()) {
        // Entries are matched by the identifier kept in the action's data, not by the title, so a
        // change of display text does not break the lookup.
        if (action->data().toString().toStdString() == identifier) {
            // A QAction is no widget and cannot be clicked itself; the click goes to the menu, at
            // the centre of the rectangle the action takes up in it.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            menu->close();
            return;
        }
    }
    // Reached only when no entry matched, since a match returns from inside the loop.
    ADD_FAILURE() << "no entry " << identifier;
}

} // namespace

TEST(ModelSection, MenuListsTheCatalogByFamilyAndChecksTheCurrentModel)
{
    // A title is the name, two spaces and the screen size. The iPad shows its size twice because
    // 13″ is already part of its name.
    EXPECT_EQ(deviceModelMenuTitle(DeviceSpec::all().front()), "iPhone 18 Pro Max  6.9″");
    EXPECT_EQ(deviceModelMenuTitle(catalogSpec("ipad-pro-13")), "iPad Pro 13″  13″");
    EXPECT_EQ(deviceSpecsOfFamily(DeviceSpec::Family::iPhone).size(), 3u);
    EXPECT_EQ(deviceSpecsOfFamily(DeviceSpec::Family::iPhoneDuo).front().identifier, "iphone-duo");

    InspectorProject p;
    auto* section = new ModelSection(p.document, p.scene(0).id, p.device(0).id());
    ShownWidget shown(section);
    EXPECT_EQ(section->modelField()->face()->value(), "iPhone 18 Pro Max");
    EXPECT_EQ(section->systemImage(), "iphone.gen3");

    QTest::mouseClick(section->modelField()->face(), Qt::LeftButton);
    QMenu* menu = section->modelField()->openedMenu();
    ASSERT_TRUE(menu);
    QStringList shape;
    // Each row becomes one word: a separator its heading in brackets, an entry its identifier,
    // with a star if checked. Order, grouping and check mark are then compared in a single string.
    for (QAction* action : menu->actions())
        shape << (action->isSeparator() ? "[" + action->text() + "]" : action->data().toString() + (action->isChecked() ? "*" : ""));
    EXPECT_EQ(shape.join(" "), "[iPhone] iphone-18-pro-max* iphone-18-pro iphone-air [iPhone Duo] iphone-duo iphone-duo-folded "
                               "[iPad] ipad-pro-13");
    menu->close();
}

TEST(ModelSection, TheCurrentModelCarriesACheckMark)
{
    InspectorProject p;
    auto* section = new ModelSection(p.document, p.scene(0).id, p.device(0).id());
    ShownWidget shown(section);
    QTest::mouseClick(section->modelField()->face(), Qt::LeftButton);
    QMenu* menu = section->modelField()->openedMenu();
    ASSERT_TRUE(menu);
    // The picture is taken from the menu on screen, so the test waits until the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage picture = menu->grab().toImage();
    // The ink of the label colour at the trailing end of a row, past its title.
    auto trailingInk = [&](const QString& identifier) {
        for (QAction* action : menu->actions()) {
            if (action->data().toString() != identifier)
                continue;
            const QRect row = menu->actionGeometry(action);
            // The strip is 30 pixels wide and starts 30 left of row.right(). A title reaching into
            // it would count as ink too.
            const QRect end(row.right() - 30, row.top(), 30, row.height());
            int ink = 0;
            // The grabbed picture can have more pixels than the menu has units, so each position
            // is scaled before it is read. At a ratio of 2, a menu 200 wide gives a picture 400
            // wide, and x = 180 reads column 360. A pixel darker than mid grey adds one.
            for (int y = end.top(); y <= end.bottom(); ++y)
                for (int x = end.left(); x <= end.right(); ++x)
                    ink += qGray(picture.pixel(x * picture.width() / menu->width(), y * picture.height() / menu->height())) < 128;
            return ink;
        }
        ADD_FAILURE() << "no entry " << identifier.toStdString();
        // The lambda has to return a number; the failure is already recorded by then.
        return 0;
    };
    // A few stray dark pixels do not pass for a check mark, while the unchecked rows have to have
    // none at all.
    EXPECT_GT(trailingInk("iphone-18-pro-max"), 6);
    EXPECT_EQ(trailingInk("iphone-18-pro"), 0);
    EXPECT_EQ(trailingInk("ipad-pro-13"), 0);
    menu->close();
}

TEST(ModelSection, ChoosingAModelAdaptsTheFinishAndTheIconFollows)
{
    InspectorProject p;
    DeviceLayer& device = *p.device(0).deviceLayer();
    // Silver is set and settled before the section is built, so this edit is not part of the undo
    // steps counted below.
    device.appearance.set(appearance(DeviceFinish::silver));
    p.settle();
    auto* section = new ModelSection(p.document, p.scene(0).id, p.device(0).id());
    ShownWidget shown(section);

    // The checked model again: nothing changes, no undo step.
    std::size_t steps = p.undo->undoCount();
    clickModelEntry(section, "iphone-18-pro-max");
    p.settle();
    EXPECT_EQ(p.undo->undoCount(), steps);

    // A "Silver" phone becomes a "Silver" tablet.
    clickModelEntry(section, "ipad-pro-13");
    p.settle();
    EXPECT_EQ(device.spec.get().identifier, "ipad-pro-13");
    EXPECT_EQ(device.appearance.get(), appearance(DeviceFinish::iPadSilver));
    // Model and finish change together, yet the count rises by one: a single undo takes both back.
    EXPECT_EQ(p.undo->undoCount(), ++steps);
    EXPECT_EQ(section->systemImage(), "ipad");
    EXPECT_EQ(section->modelField()->face()->value(), "iPad Pro 13″");

    // No finish of that name: the new model's first; the landscape phone shows its symbol.
    clickModelEntry(section, "iphone-duo");
    p.settle();
    EXPECT_EQ(device.appearance.get(), appearance(DeviceFinish::starWhite));
    EXPECT_EQ(section->systemImage(), "iphone.gen3.landscape");

    // A custom colour stays custom.
    const DeviceAppearance custom = DeviceAppearance::initFromColor({ 0.2f, 0.5f, 0.3f });
    // This colour is written straight to the layer; only the model choice that follows goes
    // through the menu.
    device.appearance.set(custom);
    clickModelEntry(section, "iphone-air");
    p.settle();
    EXPECT_EQ(device.appearance.get(), custom);

    // Undo gives the model back, and the section shows it.
    p.undo->undo();
    p.settle();
    // The last choice went from iphone-duo to iphone-air, so one undo leads back to the iPhone
    // Duo.
    EXPECT_EQ(section->modelField()->face()->value(), "iPhone Duo");
}

TEST(FrameSection, FinishFillsAndCaption)
{
    // Three stops are made from one colour: a lighter one, scaled by 1.08 and raised by 0.06, the
    // colour itself, and a darker one scaled by 0.82. Red 0.5 gives 0.6 in the first stop; green
    // 0.95 would give 1.086 and is cut to 1; blue 0 still gets the 0.06.
    const auto stops = frameSwatchStops({ 0.5f, 0.95f, 0.0f });
    EXPECT_FLOAT_EQ(stops[0].r, 0.5f * 1.08f + 0.06f);
    EXPECT_EQ(stops[0].g, 1.0f); // held at 1
    EXPECT_FLOAT_EQ(stops[0].b, 0.06f);
    EXPECT_EQ(stops[1], Color(0.5f, 0.95f, 0.0f));
    EXPECT_FLOAT_EQ(stops[2].g, 0.95f * 0.82f);

    EXPECT_EQ(frameColorCaption(appearance(DeviceFinish::glacier)), "Glacier");
    // The tablet finish has an enum value of its own, but its caption carries no iPad prefix.
    EXPECT_EQ(frameColorCaption(appearance(DeviceFinish::iPadSpaceBlack)), "Space Black");
    const Color glacierFrame = appearance(DeviceFinish::glacier).frameColor;
    // The well's derived back colour differs from the finish's: no finish, the hex text.
    EXPECT_EQ(frameColorCaption(DeviceAppearance::initFromColor(glacierFrame)), QString::fromStdString(colorHexString(glacierFrame)));
}

TEST(FrameSection, SwatchesFollowTheModelAndTheWellWritesACustomColour)
{
    InspectorProject p;
    DeviceLayer& device = *p.device(0).deviceLayer();
    auto* section = new FrameSection(p.document, p.scene(0).id, p.device(0).id());
    ShownWidget shown(section);
    // Asserted, not just expected, because the loops below index four swatches.
    ASSERT_EQ(section->swatchCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(section->swatchCell(i), std::make_pair(0, i));
    EXPECT_TRUE(section->swatch(0)->isSelected());
    EXPECT_EQ(section->captionLabel()->text(), "Burgundy");

    std::size_t steps = p.undo->undoCount();
    QTest::mouseClick(section->swatch(2), Qt::LeftButton);
    p.settle();
    EXPECT_EQ(device.appearance.get(), appearance(DeviceFinish::silver));
    EXPECT_EQ(p.undo->undoCount(), ++steps);
    EXPECT_FALSE(section->swatch(0)->isSelected());
    EXPECT_TRUE(section->swatch(2)->isSelected());
    EXPECT_EQ(section->captionLabel()->text(), "Silver");
    // The selected swatch again: nothing.
    QTest::mouseClick(section->swatch(2), Qt::LeftButton);
    p.settle();
    EXPECT_EQ(p.undo->undoCount(), steps);

    // A colour picked in the well: frame and derived back colour, no swatch, the hex text.
    QTest::mouseClick(section->colorWell(), Qt::LeftButton);
    ASSERT_TRUE(section->colorWell()->dialog());
    // Setting the dialog's current colour is enough to write to the layer; the dialog is not
    // accepted first.
    section->colorWell()->dialog()->setCurrentColor(QColor::fromRgbF(0.2f, 0.4f, 0.6f));
    p.settle();
    // The colour is read back from the layer and not taken from the literals, since QColor stores
    // its components as integers and may round them. The expected appearance and hex text are both
    // built from this value.
    const Color picked = device.appearance.get().frameColor;
    EXPECT_NEAR(picked.b, 0.6f, 1e-3f);
    EXPECT_EQ(device.appearance.get(), DeviceAppearance::initFromColor(picked));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(section->swatch(i)->isSelected());
    EXPECT_EQ(section->captionLabel()->text(), QString::fromStdString(colorHexString(picked)));
    section->colorWell()->dialog()->close();

    // A model with two finishes: two swatches in the first two columns; the finish carries over.
    device.appearance.set(appearance(DeviceFinish::black));
    // The model changes on the layer, not through the menu, so the section has to notice it by
    // itself and rebuild its swatches.
    device.changeSpec(*DeviceSpec::withIdentifier("ipad-pro-13"));
    p.settle();
    ASSERT_EQ(section->swatchCount(), 2);
    EXPECT_EQ(section->swatchCell(1), std::make_pair(0, 1));
    EXPECT_EQ(section->swatch(0)->name(), "Silver");
    EXPECT_TRUE(section->swatch(0)->isSelected()); // the tablet's first finish

    // A finish the model does not offer selects nothing, yet the caption names it.
    device.appearance.set(appearance(DeviceFinish::glacier));
    p.settle();
    EXPECT_FALSE(section->swatch(0)->isSelected());
    EXPECT_FALSE(section->swatch(1)->isSelected());
    EXPECT_EQ(section->captionLabel()->text(), "Glacier");
}
