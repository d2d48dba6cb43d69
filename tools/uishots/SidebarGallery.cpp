/*
 * Pictures the sidebar with its scene, mode and data lists, in states such as renaming, dragging
 * and open menus. SidebarShot puts a real SidebarView over a sample project, and sidebarGallery
 * lists the shots. Where a state needs the shown widget, a second function sends it events or
 * calls the tree, then returns what to picture, which may be a menu, a label or a message box
 * instead of the sidebar. These functions find scenes and layers by position, so reordering
 * sidebarShotDocument changes the rows they act on. Hovers and drags are simulated and left
 * unfinished, which keeps their marks visible.
 */
#include "Gallery.h"

#include "dataui/CollectionListView.h"
#include "dataui/ModeListView.h"
#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "sidebar/SceneTreeAccessories.h"
#include "sidebar/SceneTreeDragDrop.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace tolvo::uishots {

namespace {

// A sidebar over a project of its own, which it keeps alive.
class SidebarShot : public QWidget {
public:
    explicit SidebarShot(std::shared_ptr<MockupDocument> document, EditorMode mode = EditorMode::scenes)
        : document(std::move(document))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The parameter of the same name has been moved from and is empty by now, so the member
        // must be reached through this->.
        sidebar = new SidebarView(*this->document, exporter, mode);
        layout->addWidget(sidebar);
        resize(270, 520);
    }

    std::shared_ptr<MockupDocument> document;
    SceneExportController exporter;
    SidebarView* sidebar;
};

// Adds a text layer to the scene and returns its ID, which is made up front so that the layer need
// not be searched for afterwards. The width is the same for each text, so the height decides what
// fits: the long caption gets 40 instead of 300 and overflows.
UUID sidebarShotText(MockupDocument& document, MockupScene& scene, const std::string& text, float height = 300)
{
    TextContent content;
    content.text = text;
    content.width = 1100;
    content.height = height;
    const UUID id;
    document.addLayer(SceneLayer(std::make_shared<TextLayer>(id, content, glm::vec2(660, 500))), scene);
    return id;
}

// Four scenes: a hero with a device, a headline and a long caption that overflows; a hidden,
// locked one; a collapsed one; an empty one. A second mode customizes the headline.
std::shared_ptr<MockupDocument> sidebarShotDocument(bool otherMode)
{
    // The document made from this list shares the scenes, so later changes through scenes[0] to
    // scenes[3] reach the document too.
    MockupDocument::SceneList scenes {
        std::make_shared<MockupScene>("Hero", Point { 0, 0 }),
        std::make_shared<MockupScene>("Collections", Point { 1400, 0 }),
        std::make_shared<MockupScene>("Widgets on the Home Screen", Point { 2800, 0 }),
        std::make_shared<MockupScene>("Privacy", Point { 4200, 0 }),
    };
    // A new scene comes with a device layer, which is also why the hero's texts end up at
    // positions 1 and 2. This scene is emptied to show a row with no layers beneath it.
    scenes[3]->baseLayers.set({});
    auto document = std::make_shared<MockupDocument>(scenes);
    const UUID headline = sidebarShotText(*document, *scenes[0], "Plan your week in seconds");
    sidebarShotText(*document, *scenes[0], "Everything you need, beautifully organised and always in sync across every device you own", 40);
    const UUID lists = sidebarShotText(*document, *scenes[1], "All your lists");
    auto copy = document->addCollection("Headlines", DataCollection::defaultFields());
    // Links the text to the first field and first row of the new collection; front() needs both to
    // exist.
    document->setTextLayerLink(DataLink { copy->id, copy->fields.peek().front().id, copy->rows.peek().front().id }, lists, *scenes[1]);
    scenes[1]->isVisible.set(false);
    scenes[1]->isLocked.set(true);
    // The mode has to exist before a layer can be forked for it. The fork is made in both variants
    // of the project; `otherMode` decides whether the German mode is also made the active one.
    const UUID german = document->addMode("Deutsch", std::nullopt, UUID()).id;
    scenes[0]->forkLayer(headline, german);
    if (otherMode) {
        document->modes->selectMode(german);
        document->applyActiveMode();
    }
    document->selectLayer(*scenes[0]->findLayer(headline), *scenes[0]);
    return document;
}

// Layers named by texts in Hebrew and Arabic, each read right to left, and by emoji sequences,
// each one picture.
SidebarShot* scriptsSidebar()
{
    auto scene = std::make_shared<MockupScene>("Angebot", Point { 0, 0 });
    auto document = std::make_shared<MockupDocument>(MockupDocument::SceneList { scene });
    sidebarShotText(*document, *scene, "חסכו 50% על Pro עכשיו");
    sidebarShotText(*document, *scene, "وفّر 10 GB مع Cloud+ الآن");
    const UUID emoji = sidebarShotText(*document, *scene, "👍🏽 🏳️‍🌈 🧑🏽‍💻 1️⃣ 🇩🇪 Team");
    document->selectLayer(*scene->findLayer(emoji), *scene);
    return new SidebarShot(document);
}

SidebarShot* sceneSidebar(bool otherMode = false)
{
    auto* shot = new SidebarShot(sidebarShotDocument(otherMode));
    // Collapsing is a state of the tree view and not of the project, so it is set here, once the
    // sidebar exists.
    shot->sidebar->sceneTree()->setCollapsed(shot->document->scenes.peek()[2]->id, true);
    return shot;
}

// The cast is unchecked: the widget must be the SidebarShot that the build function returned, not
// a menu or label from a later step, and the index must be below the number of scenes. shotTree
// makes the same demand on its widget.
MockupScene& shotScene(QWidget* widget, std::size_t index)
{
    return *static_cast<SidebarShot*>(widget)->document->scenes.peek()[index];
}

SceneTreeView* shotTree(QWidget* widget)
{
    return static_cast<SidebarShot*>(widget)->sidebar->sceneTree();
}

// Hands the row an enter event directly, without moving a real pointer. No leave event follows, so
// the row stays hovered and several rows can be hovered at once.
void hoverRow(TreeRow* row)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
}

// Drags a row of the tree to `at` in its content and leaves it there.
QWidget* dragTo(QWidget* widget, const UUID& rowID, std::function<QPoint(SceneTreeView*)> at)
{
    SceneTreeView* tree = shotTree(widget);
    // The drag is its source's child and goes with it.
    static QPointer<QDrag> carried;
    // Keeps the drag instead of running it, since QDrag::exec would block until a drop. begin has
    // to call the starter before it returns: the starter is taken out on the next line, and
    // `carried` is used right after that.
    SceneTreeDragDrop::setDragStarter([](QDrag* drag) { carried = drag; });
    tree->dragDrop().begin(rowID);
    SceneTreeDragDrop::setDragStarter({});
    // `at` is asked for the position after the drag has begun, and its answer must be in the
    // content widget's coordinates. No leave or drop event follows, so the drop mark is still
    // there for the picture.
    QDragEnterEvent enter(at(tree), Qt::MoveAction, carried->mimeData(), Qt::LeftButton, {});
    QApplication::sendEvent(tree->content(), &enter);
    return widget;
}

// Returns the menu itself, so the picture is of the menu and not of the sidebar. The wait gives
// the event loop time to show it.
QWidget* openRowMenu(QWidget* widget, const UUID& rowID)
{
    TreeRow* row = shotTree(widget)->row(rowID);
    QMenu* menu = row->openContextMenu(QPoint(60, 20));
    QTest::qWait(30);
    return menu;
}

// The sidebar at its least width, with the lists a project window gives it.
SidebarShot* narrowSidebar(EditorMode mode)
{
    auto* shot = new SidebarShot(sidebarShotDocument(false), mode);
    // Set before the sidebar is shown. Each factory takes the document from the sidebar that asks
    // for the list, so nothing has to be captured.
    shot->sidebar->setListFactory(EditorMode::modes, [](SidebarView& host) { return new ModeListView(host.document()); });
    shot->sidebar->setListFactory(EditorMode::data, [](SidebarView& host) { return new CollectionListView(host.document()); });
    // Replaces the width of 270 that SidebarShot gives itself.
    shot->resize(SidebarView::minimumWidth, 520);
    return shot;
}

// The picture a drag of the hero's two texts carries, on the window's background.
QWidget* dragPicture(QWidget* widget)
{
    MockupDocument& document = *static_cast<SidebarShot*>(widget)->document;
    MockupScene& hero = shotScene(widget, 0);
    // Positions 1 and 2 are the headline and the long caption. The tree is refreshed at once so
    // that it knows this selection before the drag begins on the caption's row.
    document.selectLayers({ hero.layers()[1], hero.layers()[2] }, hero);
    shotTree(widget)->refreshNow();
    QPointer<QDrag> carried;
    // Captures a local by reference, so the starter must be taken out again before this function
    // returns.
    SceneTreeDragDrop::setDragStarter([&carried](QDrag* drag) { carried = drag; });
    shotTree(widget)->dragDrop().begin(hero.layers()[2].id());
    SceneTreeDragDrop::setDragStarter({});
    auto* label = new QLabel;
    // The label holds the pixmap on its own from here, so the drag, which the starter did not run,
    // can be deleted below.
    label->setPixmap(carried->pixmap());
    label->setContentsMargins(16, 16, 16, 16);
    label->setAutoFillBackground(true);
    delete carried;
    // The label is a window of its own and not part of the sidebar already on screen, so it has to
    // be shown separately.
    label->show();
    return label;
}

// The hero's long caption customized for German once the sidebar is up: the row gains the fork
// badge beside its overflow warning and cuts its name again.
QWidget* customizeLongCaption(QWidget* widget)
{
    MockupDocument& document = *static_cast<SidebarShot*>(widget)->document;
    MockupScene& hero = shotScene(widget, 0);
    // The mode's ID is not handed out by sidebarShotDocument, so the mode is found by its name.
    // The name must stay the same in both places, or nothing is customized and the picture shows
    // the plain row.
    for (const DataMode& mode : document.modes->modes.get()) {
        if (mode.name == "Deutsch")
            hero.forkLayer(hero.layers()[2].id(), mode.id);
    }
    // Lets the tree take in the change before the picture.
    QTest::qWait(30);
    return widget;
}

std::vector<Shot> sidebarGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "sidebar-scenes", [] { return sceneSidebar(); }, {} });
    shots.push_back({ "sidebar-scenes-other-mode", [] { return sceneSidebar(true); }, {} });
    shots.push_back({ "sidebar-scripts", [] { return scriptsSidebar(); }, {} });
    shots.push_back({ "sidebar-scenes-hover", [] { return sceneSidebar(); }, [](QWidget* widget) {
        // The hero's own row and the row of its device are hovered together, to show the marks of
        // both kinds of row.
        hoverRow(shotTree(widget)->row(shotScene(widget, 0).id));
        hoverRow(shotTree(widget)->row(shotScene(widget, 0).layers()[0].id()));
        return widget;
    } });
    shots.push_back({ "sidebar-rename", [] { return sceneSidebar(); }, [](QWidget* widget) {
        TreeRow* row = shotTree(widget)->row(shotScene(widget, 0).id);
        row->startRename();
        // The rename is not ended, so the field stays open with the new text in it.
        row->renameField()->setText("Hero — new");
        return widget;
    } });
    // A hovered scene row's add menu reached by Tab from the tree: its own ring, none on the row.
    shots.push_back({ "sidebar-scene-add-focused", [] { return sceneSidebar(); }, [](QWidget* widget) {
        TreeRow* row = shotTree(widget)->row(shotScene(widget, 0).id);
        hoverRow(row);
        shotTree(widget)->setFocus(Qt::TabFocusReason);
        static_cast<TreeRowTrailing*>(row->trailing())->addMenu()->setFocus(Qt::TabFocusReason);
        return widget;
    } });
    // A rename the pointer started, ended by Return: the tree has the keys again but shows no ring.
    shots.push_back({ "sidebar-renamed-by-double-click", [] { return sceneSidebar(); }, [](QWidget* widget) {
        TreeRow* row = shotTree(widget)->row(shotScene(widget, 0).layers()[0].id());
        // The double click opens the name field, so the row is asked for renameField() after the
        // click and not before.
        QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(90, 13));
        QTest::keyClick(row->renameField(), Qt::Key_Return);
        return widget;
    } });
    shots.push_back({ "sidebar-drop-scene", [] { return sceneSidebar(); }, [](QWidget* widget) {
        // The IDs are read before the drag and captured by value; the row is looked up when dragTo
        // asks for the position. Scene 3 is the empty one, and the pointer rests on the centre of
        // its row.
        const UUID layer = shotScene(widget, 0).layers()[0].id();
        const UUID target = shotScene(widget, 3).id;
        return dragTo(widget, layer, [target](SceneTreeView* tree) { return tree->row(target)->geometry().center(); });
    } });
    shots.push_back({ "sidebar-drop-line-layer", [] { return sceneSidebar(); }, [](QWidget* widget) {
        const UUID layer = shotScene(widget, 0).layers()[0].id();
        const UUID target = shotScene(widget, 0).layers()[2].id();
        // The point is 20 pixels below the row's top and not its centre, to get the line between
        // layers. The device is dragged to the caption's row.
        return dragTo(widget, layer, [target](SceneTreeView* tree) { return tree->row(target)->geometry().topLeft() + QPoint(40, 20); });
    } });
    shots.push_back({ "sidebar-drop-line-scene", [] { return sceneSidebar(); }, [](QWidget* widget) {
        const UUID scene = shotScene(widget, 3).id;
        const UUID target = shotScene(widget, 1).id;
        // Here the point is just 4 pixels below the top edge of the second scene's row, while the
        // last scene is being dragged.
        return dragTo(widget, scene, [target](SceneTreeView* tree) { return tree->row(target)->geometry().topLeft() + QPoint(40, 4); });
    } });
    // The keyboard's focus ring on the current row beside the fill of a drop target.
    shots.push_back({ "sidebar-focus-and-drop", [] { return sceneSidebar(); }, [](QWidget* widget) {
        SceneTreeView* tree = shotTree(widget);
        tree->setFocus(Qt::TabFocusReason);
        // The key is sent after the tree has the focus and moves the current row, so the ring and
        // the drop target can be seen on different rows.
        QTest::keyClick(tree, Qt::Key_Down);
        const UUID layer = shotScene(widget, 0).layers()[0].id();
        // The locked, hidden scene: its toggles show on the fill.
        const UUID target = shotScene(widget, 1).id;
        return dragTo(widget, layer, [target](SceneTreeView* tree) { return tree->row(target)->geometry().center(); });
    } });
    shots.push_back({ "sidebar-drag-image", [] { return sceneSidebar(); }, dragPicture });
    shots.push_back({ "sidebar-customized-long-name", [] { return sceneSidebar(); }, customizeLongCaption });
    shots.push_back({ "sidebar-scene-menu", [] { return sceneSidebar(); }, [](QWidget* widget) { return openRowMenu(widget, shotScene(widget, 1).id); } });
    shots.push_back({ "sidebar-layer-menu", [] { return sceneSidebar(); }, [](QWidget* widget) {
        return openRowMenu(widget, shotScene(widget, 0).layers()[1].id());
    } });
    shots.push_back({ "sidebar-layer-menu-other-mode", [] { return sceneSidebar(true); }, [](QWidget* widget) {
        return openRowMenu(widget, shotScene(widget, 0).layers()[1].id());
    } });
    shots.push_back({ "sidebar-add-menu", [] { return sceneSidebar(); }, [](QWidget* widget) {
        // Pictures the opened menu alone, like the row menus.
        return static_cast<SidebarShot*>(widget)->sidebar->bottomBar()->openAddMenu();
    } });
    shots.push_back({ "sidebar-bar-disabled", [] {
        // A default document with nothing selected here, unlike sidebarShotDocument, which ends by
        // selecting the headline.
        auto document = std::make_shared<MockupDocument>();
        return new SidebarShot(document);
    }, {} });
    // No list factories are set for this shot and the next, unlike in narrowSidebar, so the two
    // show these modes as the sidebar appears without them.
    shots.push_back({ "sidebar-data", [] { return new SidebarShot(sidebarShotDocument(false), EditorMode::data); }, {} });
    shots.push_back({ "sidebar-modes", [] { return new SidebarShot(sidebarShotDocument(false), EditorMode::modes); }, {} });
    shots.push_back({ "sidebar-narrow-scenes", [] { return narrowSidebar(EditorMode::scenes); }, {} });
    shots.push_back({ "sidebar-narrow-data", [] { return narrowSidebar(EditorMode::data); }, {} });
    shots.push_back({ "sidebar-narrow-modes", [] { return narrowSidebar(EditorMode::modes); }, {} });
    shots.push_back({ "sidebar-delete-collection-one-row", [] { return new SidebarShot(sidebarShotDocument(false), EditorMode::data); },
        [](QWidget* widget) {
            auto* shot = static_cast<SidebarShot*>(widget);
            // Deletes the "Headlines" collection that sidebarShotDocument adds, to which a text is
            // linked; front() relies on it being there. openedMessage then looks for the question
            // among the sidebar's children and falls back to the sidebar if none appears.
            shot->sidebar->deleteCollection(*shot->document->collections.peek().front());
            return openedMessage(widget);
        } });
    return shots;
}

// Runs during static initialisation and passes on the function alone, so no sidebar or document is
// made until a shot is built.
const GalleryRegistration registration("sidebar", &sidebarGallery);

} // namespace

} // namespace tolvo::uishots
