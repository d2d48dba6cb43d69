#include "Gallery.h"

#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "sidebar/SceneTreeAccessories.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarBottomBar.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"

#include <QApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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
        sidebar = new SidebarView(*this->document, exporter, mode);
        layout->addWidget(sidebar);
        resize(270, 520);
    }

    std::shared_ptr<MockupDocument> document;
    SceneExportController exporter;
    SidebarView* sidebar;
};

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
    MockupDocument::SceneList scenes {
        std::make_shared<MockupScene>("Hero", Point { 0, 0 }),
        std::make_shared<MockupScene>("Collections", Point { 1400, 0 }),
        std::make_shared<MockupScene>("Widgets on the Home Screen", Point { 2800, 0 }),
        std::make_shared<MockupScene>("Privacy", Point { 4200, 0 }),
    };
    scenes[3]->baseLayers.set({});
    auto document = std::make_shared<MockupDocument>(scenes);
    const UUID headline = sidebarShotText(*document, *scenes[0], "Plan your week in seconds");
    sidebarShotText(*document, *scenes[0], "Everything you need, beautifully organised and always in sync across every device you own", 40);
    const UUID lists = sidebarShotText(*document, *scenes[1], "All your lists");
    auto copy = document->addCollection("Headlines", DataCollection::defaultFields());
    document->setTextLayerLink(DataLink { copy->id, copy->fields.peek().front().id, copy->rows.peek().front().id }, lists, *scenes[1]);
    scenes[1]->isVisible.set(false);
    scenes[1]->isLocked.set(true);
    const UUID german = document->addMode("Deutsch", std::nullopt, UUID()).id;
    scenes[0]->forkLayer(headline, german);
    if (otherMode) {
        document->modes->selectMode(german);
        document->applyActiveMode();
    }
    document->selectLayer(*scenes[0]->findLayer(headline), *scenes[0]);
    return document;
}

SidebarShot* sceneSidebar(bool otherMode = false)
{
    auto* shot = new SidebarShot(sidebarShotDocument(otherMode));
    shot->sidebar->sceneTree()->setCollapsed(shot->document->scenes.peek()[2]->id, true);
    return shot;
}

MockupScene& shotScene(QWidget* widget, std::size_t index)
{
    return *static_cast<SidebarShot*>(widget)->document->scenes.peek()[index];
}

SceneTreeView* shotTree(QWidget* widget)
{
    return static_cast<SidebarShot*>(widget)->sidebar->sceneTree();
}

void hoverRow(TreeRow* row)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
}

// Drags a row of the tree to `at` in its content and leaves it there.
QWidget* dragTo(QWidget* widget, const UUID& rowID, std::function<QPoint(SceneTreeView*)> at)
{
    SceneTreeView* tree = shotTree(widget);
    static std::unique_ptr<QMimeData> carried;
    SceneTreeView::setDragStarter([](SceneTreeView&, QMimeData* data) { carried.reset(data); });
    tree->beginDrag(rowID);
    SceneTreeView::setDragStarter({});
    QDragEnterEvent enter(at(tree), Qt::MoveAction, carried.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree->content(), &enter);
    return widget;
}

QWidget* openRowMenu(QWidget* widget, const UUID& rowID)
{
    TreeRow* row = shotTree(widget)->row(rowID);
    QMenu* menu = row->openContextMenu(QPoint(60, 20));
    QTest::qWait(30);
    return menu;
}

std::vector<Shot> sidebarGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "sidebar-scenes", [] { return sceneSidebar(); }, {} });
    shots.push_back({ "sidebar-scenes-other-mode", [] { return sceneSidebar(true); }, {} });
    shots.push_back({ "sidebar-scenes-hover", [] { return sceneSidebar(); }, [](QWidget* widget) {
        hoverRow(shotTree(widget)->row(shotScene(widget, 0).id));
        hoverRow(shotTree(widget)->row(shotScene(widget, 0).layers()[0].id()));
        return widget;
    } });
    shots.push_back({ "sidebar-rename", [] { return sceneSidebar(); }, [](QWidget* widget) {
        TreeRow* row = shotTree(widget)->row(shotScene(widget, 0).id);
        row->startRename();
        row->renameField()->setText("Hero — new");
        return widget;
    } });
    shots.push_back({ "sidebar-drop-scene", [] { return sceneSidebar(); }, [](QWidget* widget) {
        const UUID layer = shotScene(widget, 0).layers()[0].id();
        const UUID target = shotScene(widget, 3).id;
        return dragTo(widget, layer, [target](SceneTreeView* tree) { return tree->row(target)->geometry().center(); });
    } });
    shots.push_back({ "sidebar-drop-line-layer", [] { return sceneSidebar(); }, [](QWidget* widget) {
        const UUID layer = shotScene(widget, 0).layers()[0].id();
        const UUID target = shotScene(widget, 0).layers()[2].id();
        return dragTo(widget, layer, [target](SceneTreeView* tree) { return tree->row(target)->geometry().topLeft() + QPoint(40, 20); });
    } });
    shots.push_back({ "sidebar-drop-line-scene", [] { return sceneSidebar(); }, [](QWidget* widget) {
        const UUID scene = shotScene(widget, 3).id;
        const UUID target = shotScene(widget, 1).id;
        return dragTo(widget, scene, [target](SceneTreeView* tree) { return tree->row(target)->geometry().topLeft() + QPoint(40, 4); });
    } });
    shots.push_back({ "sidebar-scene-menu", [] { return sceneSidebar(); }, [](QWidget* widget) { return openRowMenu(widget, shotScene(widget, 1).id); } });
    shots.push_back({ "sidebar-layer-menu", [] { return sceneSidebar(); }, [](QWidget* widget) {
        return openRowMenu(widget, shotScene(widget, 0).layers()[1].id());
    } });
    shots.push_back({ "sidebar-layer-menu-other-mode", [] { return sceneSidebar(true); }, [](QWidget* widget) {
        return openRowMenu(widget, shotScene(widget, 0).layers()[1].id());
    } });
    shots.push_back({ "sidebar-add-menu", [] { return sceneSidebar(); }, [](QWidget* widget) {
        return static_cast<SidebarShot*>(widget)->sidebar->bottomBar()->openAddMenu();
    } });
    shots.push_back({ "sidebar-bar-disabled", [] {
        auto document = std::make_shared<MockupDocument>();
        return new SidebarShot(document);
    }, {} });
    shots.push_back({ "sidebar-data", [] { return new SidebarShot(sidebarShotDocument(false), EditorMode::data); }, {} });
    shots.push_back({ "sidebar-modes", [] { return new SidebarShot(sidebarShotDocument(false), EditorMode::modes); }, {} });
    shots.push_back({ "sidebar-delete-collection-one-row", [] { return new SidebarShot(sidebarShotDocument(false), EditorMode::data); },
        [](QWidget* widget) {
            auto* shot = static_cast<SidebarShot*>(widget);
            shot->sidebar->deleteCollection(*shot->document->collections.peek().front());
            return openedMessage(widget);
        } });
    return shots;
}

const GalleryRegistration registration("sidebar", &sidebarGallery);

} // namespace

} // namespace tolvo::uishots
