/*
 * Builds the inspector pictures: each entry pairs a name with a function that makes a widget and,
 * where the state needs acting out, a second function that takes that widget, focuses, types or
 * opens a menu, and returns the widget to show. The section helpers set one inspector section in a
 * fixed-width column, while inspector() hosts the whole view. Each entry makes its own document,
 * so one shot's edits can't reach another. The finished list is offered through a registration
 * object constructed during static initialization.
 */
#include "Gallery.h"

#include "app/EditorView.h"
#include "inspector/ArrangeSection.h"
#include "inspector/BackgroundSection.h"
#include "inspector/InspectorView.h"
#include "inspector/LightingSection.h"
#include "inspector/LightSetupTile.h"
#include "inspector/SceneDataSection.h"
#include "inspector/SceneSection.h"
#include "inspector/SceneSizeSection.h"
#include "model/MockupDocument.h"
#include "model/SceneBackground.h"
#include "model/TextLayer.h"
#include "ui/PanelField.h"
#include "ui/PanelNumberField.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace tolvo::uishots {

namespace {

// Shared by column() and by inspector()'s default, so a section shown alone has the same outer
// width as the whole stack. With column()'s margins of 10 on both sides, 280 is left for the
// section itself.
constexpr int inspectorWidth = 300;

// Three scenes with a device and a headline each, modes EN and DE, the first scene selected.
std::shared_ptr<MockupDocument> inspectorDocument()
{
    MockupDocument::SceneList scenes;
    const char* names[] = { "Hero", "Widgets on the Lock Screen", "Privacy" };
    // The scenes stand in one row, with their origins at x = 0, 1500 and 3000.
    for (int i = 0; i < 3; ++i) {
        auto scene = std::make_shared<MockupScene>(names[i], Point { i * 1500.0, 0 });
        auto text = scene->makeTextLayer();
        // The content is copied out, changed and set back as a whole, so the settings
        // makeTextLayer() gave the text stay as they were.
        TextContent content = text->content.get();
        // The first scene gets a headline of its own; the other two repeat their scene name, so
        // the second reads "Widgets on the Lock Screen".
        content.text = i == 0 ? "Plan your week in seconds" : names[i];
        text->content.set(content);
        // Making a text layer doesn't put it in the scene; this step does. Later shots read layer
        // index 1, so they depend on the headline being added beside the device.
        scene->insertLayer(SceneLayer(text));
        scenes.push_back(scene);
    }
    // Only the middle scene differs in background and lighting, which gives the shot with several
    // scenes selected mixed values to show. The index needs at least four gradient presets.
    scenes[1]->background.set(SceneBackground::gradient(BackgroundPresets::gradients()[3].gradient));
    scenes[1]->lighting.set(LightSetup::spotlight);
    // The local list is moved from here, so the selection below reads the scenes back from the
    // document.
    auto document = std::make_shared<MockupDocument>(std::move(scenes));
    document->select(document->scenes.get()[0]->id, std::nullopt);
    return document;
}

// Changes the document it is given and returns the same one, so the call can be wrapped around
// inspectorDocument().
std::shared_ptr<MockupDocument> withModes(std::shared_ptr<MockupDocument> document, bool secondModeActive)
{
    const DataMode en { UUID(), "EN" };
    const DataMode de { UUID(), "DE" };
    // The active mode has to be chosen before applyActiveMode(), which takes no argument and works
    // from what the modes object holds.
    document->modes->restore({ en, de }, secondModeActive ? de.id : en.id);
    document->applyActiveMode();
    return document;
}

// Returns a widget without a parent, so the caller owns it; the layout makes the content its
// child. A height of 0 means no fixed height.
QWidget* column(QWidget* content, int height = 0)
{
    auto* holder = new QWidget;
    holder->setFixedWidth(inspectorWidth);
    if (height > 0)
        holder->setFixedHeight(height);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(content);
    // The stretch takes the spare height, so the section stays at the top at its own height
    // instead of being pulled down the column.
    layout->addStretch(1);
    return holder;
}

QWidget* inspector(std::shared_ptr<MockupDocument> document, int height, int width = inspectorWidth)
{
    auto* view = new InspectorView(std::move(document));
    view->setFixedSize(width, height);
    return view;
}

QWidget* sizeSection(SceneSize size)
{
    auto document = withModes(inspectorDocument(), false);
    // The reference is to the scene the document holds, so it is good for as long as the document
    // lives.
    MockupScene& scene = *document->scenes.get()[0];
    // The size is set before the section is made, so the section is built on the final size.
    scene.resize(size);
    return column(new SceneSizeSection(document, scene.id));
}

QWidget* backgroundSection(bool gradient)
{
    auto document = inspectorDocument();
    MockupScene& scene = *document->scenes.get()[0];
    // Both indexes are unchecked: the presets need at least six gradients and five colours.
    scene.background.set(gradient ? SceneBackground::gradient(BackgroundPresets::gradients()[5].gradient)
                                  : SceneBackground::color(BackgroundPresets::colors()[4].color));
    return column(new BackgroundSection(document, scene.id));
}

QWidget* lightingSection(LightSetup setup)
{
    auto document = inspectorDocument();
    MockupScene& scene = *document->scenes.get()[0];
    scene.lighting.set(setup);
    return column(new LightingSection(document, scene.id));
}

// Selects the first layers of the scene, as many as asked for. A scene starts with two, a device
// and a headline, so three needs another text layer first. A count above the number of layers
// would make the erase below start past the end.
QWidget* arrangeSection(int selected)
{
    auto document = inspectorDocument();
    MockupScene& scene = *document->scenes.get()[0];
    if (selected >= 3)
        scene.insertLayer(SceneLayer(scene.makeTextLayer()));
    // This is a copy, so the erase narrows the selection and leaves the scene's own layers alone.
    // With one selected, the range from index 1 to the end goes and only the first layer remains.
    MockupScene::LayerList layers = scene.baseLayers.get();
    layers.erase(layers.begin() + selected, layers.end());
    document->selectLayers(layers, scene);
    return column(new ArrangeSection(document));
}

// The states build on each other: pickRow has a collection but no link, linked points at its
// second row, and missingRow then takes that row away.
enum class SceneDataState { noCollections, pickRow, linked, missingRow };

QWidget* sceneDataSection(SceneDataState state)
{
    auto document = withModes(inspectorDocument(), false);
    MockupScene& scene = *document->scenes.get()[0];
    if (state != SceneDataState::noCollections) {
        auto collection = document->addCollection("Headlines", DataCollection::defaultFields());
        // Tops the collection up to three rows, however many addCollection() started it with,
        // since the code below reads indexes 0 to 2.
        while (collection->rows.get().size() < 3)
            collection->insertRow(DataRow { UUID(), {} });
        // A copy taken by value, so its rows and ids can still be read while the collection's own
        // list is being replaced.
        const auto rows = collection->rows.get();
        if (state == SceneDataState::linked || state == SceneDataState::missingRow)
            scene.rowLink.set(SceneRowLink { collection->id, rows[1].id });
        // Runs after the link is set. The collection keeps its first and third rows, so the link
        // holds an id that none of them has.
        if (state == SceneDataState::missingRow)
            collection->rows.set({ rows[0], rows[2] });
    }
    return column(new SceneDataSection(document, scene.id));
}

// The Data section's Collection menu open, listing a collection with a long name beside short
// ones: the long one cut, the menu as wide as its field.
Shot collectionMenuShot()
{
    return { "inspector-data-collection-menu-long-names", [] {
        auto document = withModes(inspectorDocument(), false);
        MockupScene& scene = *document->scenes.get()[0];
        document->addCollection("Headlines", DataCollection::defaultFields());
        document->addCollection(longModeName(), DataCollection::defaultFields());
        // The link goes to the last, short-named collection, so the long name appears as an entry
        // in the menu and not as the linked collection.
        auto linked = document->addCollection("Store texts", DataCollection::defaultFields());
        scene.rowLink.set(SceneRowLink { linked->id, linked->rows.get()[0].id });
        return column(new SceneDataSection(document, scene.id));
    }, [](QWidget* holder) -> QWidget* {
        // The menu is a window of its own and is returned in place of the column. If it isn't
        // exposed before the wait runs out, the column is returned, so the shot still gets a
        // widget.
        QMenu* menu = holder->findChild<SceneDataSection*>()->collectionField()->openMenu();
        if (!QTest::qWaitForWindowExposed(menu))
            return holder;
        // Runs the event loop a little longer, so events still queued after the exposure are
        // handled.
        QTest::qWait(20);
        return menu;
    } };
}

} // namespace

std::vector<Shot> inspectorGallery()
{
    // Only functions are stored here; the documents and widgets are made when a shot's builder is
    // called.
    std::vector<Shot> shots;
    shots.push_back({ "inspector-scene-stack", [] { return inspector(withModes(inspectorDocument(), false), 1180); }, {} });
    // The column at its narrowest, scrolling, as the window shows it.
    shots.push_back({ "inspector-scene-stack-narrowest", [] {
        return inspector(withModes(inspectorDocument(), false), 700, EditorView::inspectorMinimumWidth);
    }, {} });
    shots.push_back({ "inspector-scene-stack-other-mode", [] { return inspector(withModes(inspectorDocument(), true), 560); }, {} });
    shots.push_back({ "inspector-several-scenes", [] {
        auto document = withModes(inspectorDocument(), false);
        document->selectScenes(document->scenes.get(), document->scenes.get()[1].get());
        return inspector(document, 1180);
    }, {} });
    shots.push_back({ "inspector-layer-stack", [] {
        auto document = withModes(inspectorDocument(), false);
        MockupScene& scene = *document->scenes.get()[0];
        document->selectLayers(scene.baseLayers.get(), scene, &scene.baseLayers.get()[1]);
        return inspector(document, 300);
    }, {} });
    shots.push_back({ "inspector-layer-stack-other-mode", [] {
        auto document = withModes(inspectorDocument(), true);
        MockupScene& scene = *document->scenes.get()[0];
        document->select(scene.id, scene.baseLayers.get()[1].id());
        return inspector(document, 300);
    }, {} });
    shots.push_back({ "inspector-data-no-collections", [] { return sceneDataSection(SceneDataState::noCollections); }, {} });
    shots.push_back({ "inspector-data-pick-row", [] { return sceneDataSection(SceneDataState::pickRow); }, {} });
    shots.push_back({ "inspector-data-linked", [] { return sceneDataSection(SceneDataState::linked); }, {} });
    shots.push_back({ "inspector-data-missing-row", [] { return sceneDataSection(SceneDataState::missingRow); }, {} });
    shots.push_back(collectionMenuShot());
    shots.push_back({ "inspector-empty", [] {
        auto document = inspectorDocument();
        // inspectorDocument() selects the first scene, and the selection lives in two fields, so
        // both are cleared.
        document->selectedSceneIDs.set({});
        document->selectedSceneID.set(std::nullopt);
        return inspector(document, 200);
    }, {} });
    shots.push_back({ "inspector-scene-name", [] {
        auto document = inspectorDocument();
        return column(new SceneSection(document, document->scenes.get()[1]->id));
    }, [](QWidget* holder) {
        holder->findChild<SceneSection*>()->nameField()->setFocus();
        return holder;
    } });
    shots.push_back({ "inspector-size-preset", [] { return sizeSection({ 1320, 2868 }); }, {} });
    shots.push_back({ "inspector-size-landscape", [] { return sizeSection({ 2868, 1320 }); }, {} });
    shots.push_back({ "inspector-size-square", [] { return sizeSection({ 2048, 2048 }); }, {} });
    shots.push_back({ "inspector-size-custom-typing", [] { return sizeSection({ 1000, 1000 }); }, [](QWidget* holder) {
        QLineEdit* width = holder->findChild<SceneSizeSection*>()->widthField()->lineEdit();
        width->setFocus();
        // Selecting the old 1000 makes the typed digits replace it; otherwise they would join it.
        // No Return follows, so the field is shown with the focus still in it.
        width->selectAll();
        QTest::keyClicks(width, "1290");
        return holder;
    } });
    shots.push_back({ "inspector-size-menu", [] { return sizeSection({ 1290, 2796 }); }, [](QWidget* holder) -> QWidget* {
        return holder->findChild<SceneSizeSection*>()->openPresetMenu();
    } });
    shots.push_back({ "inspector-background-color", [] { return backgroundSection(false); }, {} });
    shots.push_back({ "inspector-background-gradient", [] { return backgroundSection(true); }, {} });
    shots.push_back({ "inspector-lighting-softbox", [] { return lightingSection(LightSetup::softbox); }, {} });
    shots.push_back({ "inspector-lighting-daylight", [] { return lightingSection(LightSetup::daylight); }, {} });
    // The selected tile reached by the keyboard: the ring outside its selected edge.
    shots.push_back({ "inspector-lighting-selected-ringed", [] { return lightingSection(LightSetup::daylight); }, [](QWidget* holder) {
        // The focus reason matters: Tab tells the tile it was reached by keyboard, which is what
        // the ring is for. Only the selected tile takes the focus.
        for (LightSetupTile* tile : holder->findChildren<LightSetupTile*>()) {
            if (tile->isSelected())
                tile->setFocus(Qt::TabFocusReason);
        }
        return holder;
    } });
    shots.push_back({ "inspector-arrange-one", [] { return arrangeSection(1); }, {} });
    shots.push_back({ "inspector-arrange-two", [] { return arrangeSection(2); }, {} });
    shots.push_back({ "inspector-arrange-three", [] { return arrangeSection(3); }, {} });
    return shots;
}

// Passes the function's address and not its result, so the list isn't built during static
// initialization.
const GalleryRegistration inspectorRegistration("inspector", &inspectorGallery);

} // namespace tolvo::uishots
