/*
 * Drives a project window with mouse clicks and key presses, saves it, and checks the result
 * against a second document edited through the model alone. The second document is restored from a
 * record of the first, so scenes, collections and rows carry the same ids in both. The edits run
 * in the same order on each side, with events drained between steps so that the inspector has
 * caught up with the document before the next control is used.
 */
#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasView.h"
#include "inspector/ArrangeSection.h"
#include "inspector/BackgroundGradientPicker.h"
#include "inspector/BackgroundSection.h"
#include "inspector/InspectorView.h"
#include "inspector/LightSetupTile.h"
#include "inspector/LightingSection.h"
#include "inspector/ScenePresetButton.h"
#include "inspector/SceneDataSection.h"
#include "inspector/SceneSection.h"
#include "inspector/SceneSizeSection.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoPackage.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/TreeRow.h"
#include "platform/document/PackageWriter.h"
#include "support/PanelMenuChoice.h"
#include "support/TestSupport.h"
#include "ui/PanelField.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelNumberField.h"
#include "ui/PanelTabs.h"
#include "ui/PresetSwatch.h"
#include "ui/ValueSlider.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Three scenes, each a device under two headlines.
void writeInspectorProject(const fs::path& path)
{
    MockupDocument::SceneList scenes;
    for (const char* name : { "Hero", "Widgets", "Privacy" }) {
        auto scene = std::make_shared<MockupScene>(name, Point { scenes.size() * 1500.0, 0 });
        for (int t = 0; t < 2; ++t) {
            auto text = scene->makeTextLayer();
            TextContent content = text->content.get();
            content.text = std::string(name) + " line " + std::to_string(t + 1);
            text->content.set(content);
            // Centres of (300, 400) and (700, 1300) differ on both axes, so aligning the tops
            // later has something to move.
            text->center.set({ 300.0f + 400.0f * float(t), 400.0f + 900.0f * float(t) });
            scene->insertLayer(SceneLayer(text));
        }
        scenes.push_back(scene);
    }
    MockupDocument document(std::move(scenes));
    auto headlines = document.addCollection("Headlines", DataCollection::defaultFields());
    // Tops the collection up to three rows whatever number addCollection starts it with; the test
    // links its scene to the row at index 2.
    while (headlines->rows.get().size() < 3)
        headlines->insertRow(DataRow { UUID(), {} });
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

InspectorView* inspectorOf(ProjectWindow& window)
{
    // The cast is unchecked, so the object name has to belong to an InspectorView; a null from
    // findChild stays null and is caught by the caller's ASSERT.
    return static_cast<InspectorView*>(window.findChild<QWidget*>("inspectorView"));
}

void typeIntoInspectorField(QLineEdit* field, const QString& text)
{
    field->setFocus();
    // With the old text selected, the typed keys replace it instead of adding to it. Return is
    // left to the caller.
    field->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace

// A user selects the second scene by its title and sets it up in the inspector, then aligns and
// distributes its layers; the saved project holds exactly those changes.
TEST(InspectorEndToEnd, SceneSettingsAndArrangingReachTheSavedProject)
{
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Launch.tolvo";
    writeInspectorProject(path);

    DocumentController controller;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    // Taken before the first click: a later record would already hold some of the edits that are
    // replayed on it below.
    const std::shared_ptr<MockupDocument> expected = fromRecord(makeRecord(document), {});
    const UUID widgetsID = document.scenes.get()[1]->id;
    InspectorView* inspector = inspectorOf(*window);
    ASSERT_TRUE(inspector);

    QTest::mouseClick(window->canvas()->artboard(widgetsID)->titleBar(), Qt::LeftButton, {}, QPoint(4, 4));
    test::drainEvents();
    ASSERT_EQ(document.selectedSceneID.get(), widgetsID);
    ASSERT_FALSE(document.selectedLayerID.get());

    typeIntoInspectorField(inspector->sectionAs<SceneSection>(InspectorSectionKind::scene)->nameField(), "Lock Screen");
    test::drainEvents();

    auto* size = inspector->sectionAs<SceneSizeSection>(InspectorSectionKind::sceneSize);
    ASSERT_TRUE(size);
    QTest::mouseClick(size->presetButton(), Qt::LeftButton);
    QMenu* menu = size->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    QAction* ipad = nullptr;
    // The two spaces belong to the match: they end the preset's name, so an entry whose name
    // merely begins the same way is passed over.
    for (QAction* action : menu->actions())
        if (action->text().startsWith("iPad 13″  "))
            ipad = action;
    ASSERT_TRUE(ipad);
    // Triggering the action from code leaves the popup open, so it is closed by hand before the
    // next click.
    ipad->trigger();
    menu->close();
    test::drainEvents();
    QTest::mouseClick(size->orientationTabs()->tabButton(1), Qt::LeftButton);
    test::drainEvents();
    typeIntoInspectorField(size->widthField()->lineEdit(), "2800");
    QTest::keyClick(size->widthField()->lineEdit(), Qt::Key_Return);
    test::drainEvents();

    auto* background = inspector->sectionAs<BackgroundSection>(InspectorSectionKind::background);
    ASSERT_TRUE(background);
    QTest::mouseClick(background->kindTabs()->tabButton(1), Qt::LeftButton);
    test::drainEvents();
    QTest::mouseClick(background->gradientPicker()->swatch(3), Qt::LeftButton);
    test::drainEvents();
    FloatSlider* angle = background->gradientPicker()->angleSlider()->slider();
    // The click goes where the knob would stand for 215, rounded to whole pixels, so the slider
    // may settle slightly off it; that is why the value is read back and handed to the expected
    // document.
    QTest::mouseClick(angle, Qt::LeftButton, {}, angle->knobCentre(215).toPoint());
    test::drainEvents();
    const float angleValue = angle->value();
    // Had the angle stayed at the preset's, the slider step would prove nothing.
    EXPECT_NE(angleValue, BackgroundPresets::gradients()[3].gradient.angle);

    QTest::mouseClick(inspector->sectionAs<LightingSection>(InspectorSectionKind::lighting)->tile(1), Qt::LeftButton);
    test::drainEvents();

    // The scene follows the third row of the collection.
    auto* data = inspector->sectionAs<SceneDataSection>(InspectorSectionKind::sceneData);
    ASSERT_TRUE(data);
    const auto& rows = document.collections.get().front()->rows.get();
    const UUID collectionID = document.collections.get().front()->id;
    const UUID thirdRowID = rows[2].id;
    test::choosePanelMenuItem(data->collectionField(), "Headlines");
    ASSERT_TRUE(data->rowField()->isVisible());
    test::choosePanelMenuItem(data->rowField(), QString::fromStdString(document.collections.get().front()->rowTitle(thirdRowID)));
    EXPECT_EQ(data->badge()->isVisible(), true);

    // Three layers of the scene picked in the sidebar (a click, then a shift-click), then align
    // their tops and distribute them across.
    MockupScene& widgets = *document.scene(widgetsID);
    SceneTreeView* tree = window->findChild<SceneTreeView*>();
    ASSERT_TRUE(tree);
    // These are the two ends of the layer list, so the shift-click takes in what lies between: the
    // two headlines and the device make the 3 expected below.
    const UUID topLayer = widgets.layers().back().id();
    const UUID bottomLayer = widgets.layers().front().id();
    ASSERT_TRUE(tree->row(topLayer) && tree->row(bottomLayer));
    QTest::mouseClick(tree->row(topLayer), Qt::LeftButton, {}, QPoint(90, 13));
    test::drainEvents();
    QTest::mouseClick(tree->row(bottomLayer), Qt::LeftButton, Qt::ShiftModifier, QPoint(90, 13));
    test::drainEvents();
    ASSERT_EQ(document.selectedLayerIDs.get().size(), 3u);
    auto* arrange = inspector->sectionAs<ArrangeSection>(InspectorSectionKind::arrange);
    ASSERT_TRUE(arrange);
    // Button 3 aligns the tops and button 6 distributes across, matched below by alignLayers and
    // distributeLayers in the same order.
    QTest::mouseClick(arrange->button(3), Qt::LeftButton);
    test::drainEvents();
    QTest::mouseClick(arrange->button(6), Qt::LeftButton);
    test::drainEvents();

    ASSERT_FALSE(window->save());
    window->close();
    test::drainEvents();

    // The same steps through the model give the saved project exactly.
    MockupScene& scene = *expected->scene(widgetsID);
    scene.name.set("Lock Screen");
    const SceneSizePreset ipadPreset = *std::find_if(SceneSizePreset::all().begin(), SceneSizePreset::all().end(),
        [](const SceneSizePreset& preset) { return preset.name == "iPad 13″"; });
    // The order matters, as the preset would overwrite a width set earlier: first the preset, then
    // its landscape form, then 2800 wide with the landscape height kept.
    scene.resize(ipadPreset.size);
    scene.resize(scene.size.get().oriented(SceneOrientation::landscape));
    scene.resize(2800, scene.size.get().height);
    BackgroundGradient gradient = BackgroundPresets::gradients()[3].gradient;
    // Set once with the preset's angle and once with the slider's, as the swatch click and the
    // slider click did.
    scene.background.set(SceneBackground::gradient(gradient));
    gradient.angle = angleValue;
    scene.background.set(SceneBackground::gradient(gradient));
    scene.lighting.set(LightSetup::spotlight);
    scene.rowLink.set(SceneRowLink { collectionID, thirdRowID });
    // alignLayers and distributeLayers are given no layers and work on this selection, so it has
    // to be made first.
    expected->selectLayers(scene.layers(), scene);
    expected->alignLayers(LayerAlignment::top);
    expected->distributeLayers(LayerDistribution::horizontal);

    test::expectSavedAs(path, *expected, temp.path());

    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    // Whole records are compared, so a change the steps did not intend fails as well as a missing
    // one.
    EXPECT_EQ(makeRecord(*reopened->document()), makeRecord(*expected));
    EXPECT_EQ(reopened->document()->scene(widgetsID)->name.get(), "Lock Screen");
    reopened->close();
    test::drainEvents();
}
