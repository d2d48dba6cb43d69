/*
 * Shows the scene tree as a scrolling list that has widgets only for the rows in view, and turns
 * clicks, keys and edit commands into changes of the document. The model binding runs refresh,
 * which rebuilds the outline; placeRows then makes, fills, moves and drops row widgets to match
 * the outline and the scroll position. Row callbacks hold ids and look up the scene or layer when
 * they run. The current row for the keyboard is kept by id, apart from the document's selection.
 * The content widget and the drag-and-drop helper must exist before the binding is made, because
 * refresh uses both.
 */
#include "sidebar/SceneTreeView.h"

#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "sidebar/SceneTreeAccessories.h"
#include "sidebar/SceneTreeDragDrop.h"
#include "sidebar/SceneTreeMenus.h"
#include "sidebar/SceneTreeOutline.h"
#include "sidebar/TreeRow.h"
#include "sidebar/TreeToggleButton.h"
#include "ui/EditCommandTarget.h"
#include "ui/ModelBinding.h"
#include "ui/PanelPainting.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/RowMotion.h"
#include "ui/ScrollHover.h"
#include "ui/SymbolIcon.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tolvo {

namespace {

// Adds the items to a platform menu.
void fillTreeMenu(QMenu& menu, const std::vector<TreeMenuItem>& items)
{
    const ThemeColors& c = WindowTheme::colors();
    for (const TreeMenuItem& item : items) {
        if (item.kind == TreeMenuItem::Kind::separator) {
            menu.addSeparator();
            continue;
        }
        // Qt reads an ampersand in an action's text as a shortcut mark, and titles can contain
        // names typed by the user.
        QAction* action = menu.addAction(mnemonicSafe(QString::fromStdString(item.title)));
        if (!item.systemImage.empty())
            action->setIcon(tintedSymbolIcon(QString::fromStdString(item.systemImage), c.label));
        action->setEnabled(item.isEnabled);
        // QAction has no such flag of its own, so a dynamic property carries it along with the
        // action.
        if (item.isDestructive)
            action->setProperty("destructive", true);
        // The function is copied because the callers pass a temporary list that is gone before the
        // user picks an item. With the menu as context, the connection ends when the menu does.
        QObject::connect(action, &QAction::triggered, &menu, [run = item.action] {
            if (run)
                run();
        });
    }
}

} // namespace

struct SceneTreeView::State {
    State(SceneTreeView& tree, MockupDocument& document, SceneExportController& exporter)
        : tree(tree)
        , document(document)
        , exporter(exporter)
    {
    }

    SceneTreeView& tree;
    MockupDocument& document;
    SceneExportController& exporter;
    // Owned by the scroll area once setWidget has run; the row widgets are its children.
    QWidget* content = nullptr;
    // Null until the end of the constructor, which is why the scroll and resize handlers test it.
    ModelBinding* binding = nullptr;

    std::unordered_set<UUID> collapsedScenes;
    // The rows as of the last refresh. An index into it holds only until the next one, so anything
    // that must last is kept as an id.
    std::vector<SceneTreeEntry> outline;
    // Widgets of the rows in view, by scene or layer id. A row can be in the outline and have no
    // widget here.
    std::unordered_map<UUID, TreeRow*> rows;
    // Kept apart from `rows` because an empty-scene row shares the id of its scene's row.
    std::unordered_map<UUID, EmptySceneRow*> emptyRows;
    SceneTreeDragDrop* dragDrop = nullptr;
    // The outer optional is empty until the first refresh; the inner one is empty when no layer
    // was selected at the last refresh.
    std::optional<std::optional<UUID>> lastSelectedLayerID;
    // The row that the keys act on. The arrows move it without changing the selection.
    std::optional<UUID> currentRowID;
    // A drop just moved rows: the next refresh slides the rows in view to their new places.
    bool slidesNextPlacement = false;

    void refresh();
    void placeRows(bool slide = false);
    void configureSceneRow(TreeRow& row, const MockupScene& scene);
    void configureLayerRow(TreeRow& row, const MockupScene& scene, const SceneLayer& layer);
    TreeRow* makeSceneRow(const UUID& sceneID);
    TreeRow* makeLayerRow(const UUID& layerID);

    void handleSceneClick(const UUID& sceneID);
    void handleLayerClick(const UUID& layerID);
    void renameScene(const UUID& sceneID, const QString& text);
    void expand(const UUID& sceneID);
    std::optional<std::int64_t> currentIndex() const;
    void setCurrent(std::optional<std::int64_t> index);
    void markCurrent(const UUID& rowID);
    void updateFocusRings();
};

SceneTreeView::SceneTreeView(MockupDocument& document, SceneExportController& exporter, QWidget* parent)
    : QScrollArea(parent)
    , m(std::make_unique<State>(*this, document, exporter))
{
    setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab reaches the tree, but a click on the area itself does not give it the focus.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(localizedText("Scenes"));
    viewport()->setAutoFillBackground(false);
    m->content = new QWidget;
    m->content->setAutoFillBackground(false);
    m->dragDrop = new SceneTreeDragDrop(document, m->content, { m->outline, m->rows, m->collapsedScenes });
    // The flag is set only when panel animations are on, and refresh clears it as it reads it, so
    // one drop slides the rows in one refresh only.
    m->dragDrop->onDropped = [this] { m->slidesNextPlacement = panelAnimationsEnabled(); };
    setWidget(m->content);
    // placeRows sizes the content itself; a resizable widget would have its size set by the scroll
    // area instead.
    setWidgetResizable(false);
    // Rows that scroll into view are read inside the binding, so their changes are watched too.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The scroll bar can report a change while the constructor is still running.
        if (!m->binding)
            return;
        m->binding->refreshNow();
    });
    // Rows that scroll under a resting pointer, or away from it, show it at once.
    followPointerWhileScrolling(*this);
    m->binding = ModelBinding::bind(this, [this] { m->refresh(); });
}

// Defined here, where State is a complete type, because the unique_ptr needs that to delete it.
SceneTreeView::~SceneTreeView() = default;

MockupDocument& SceneTreeView::document() const
{
    return m->document;
}

// Null also for a row that is in the outline but scrolled out of view, since its widget has been
// let go.
TreeRow* SceneTreeView::row(const UUID& id) const
{
    const auto found = m->rows.find(id);
    return found == m->rows.end() ? nullptr : found->second;
}

EmptySceneRow* SceneTreeView::emptyRow(const UUID& sceneID) const
{
    const auto found = m->emptyRows.find(sceneID);
    return found == m->emptyRows.end() ? nullptr : found->second;
}

QWidget* SceneTreeView::content() const
{
    return m->content;
}

int SceneTreeView::outlineRowCount() const
{
    return int(m->outline.size());
}

int SceneTreeView::madeRowCount() const
{
    return int(m->rows.size() + m->emptyRows.size());
}

bool SceneTreeView::isCollapsed(const UUID& sceneID) const
{
    return m->collapsedScenes.contains(sceneID);
}

void SceneTreeView::setCollapsed(const UUID& sceneID, bool collapsed)
{
    // Both insert and erase report whether the set changed, so asking for the state a scene
    // already has causes no refresh.
    const bool changed = collapsed ? m->collapsedScenes.insert(sceneID).second : m->collapsedScenes.erase(sceneID) > 0;
    if (changed)
        m->binding->refreshNow();
}

SceneTreeDragDrop& SceneTreeView::dragDrop() const
{
    return *m->dragDrop;
}

std::optional<UUID> SceneTreeView::currentRowID() const
{
    return m->currentRowID;
}

void SceneTreeView::refreshNow()
{
    m->binding->refreshNow();
}

void SceneTreeView::State::refresh()
{
    // Selecting a layer anywhere in the window opens its scene; not when the tree first appears.
    const std::optional<UUID> selectedLayer = document.selectedLayerID.get();
    // Only a change of the selected layer unfolds its scene. A scene folded by hand while its
    // layer stays selected therefore remains folded on the refreshes that follow.
    if (lastSelectedLayerID && *lastSelectedLayerID != selectedLayer) {
        // Has to happen before the outline is built below, or the layer's row would be missing
        // from it.
        if (const std::optional<UUID> primary = document.selectedSceneID.get())
            collapsedScenes.erase(*primary);
    }
    lastSelectedLayerID = selectedLayer;
    // The old rows are kept for the search below, which needs the neighbours of a vanished row,
    // while currentIndex already looks in the new ones.
    const std::vector<SceneTreeEntry> before = std::exchange(outline, sceneTreeOutline(document, collapsedScenes));
    // The keyboard stays next to a row that went (deleted, undone or folded away), not at the top.
    if (currentRowID && !currentIndex())
        currentRowID = sceneTreeRowInPlaceOf(before, outline, *currentRowID);
    placeRows(std::exchange(slidesNextPlacement, false));
}

void SceneTreeView::State::placeRows(bool slide)
{
    const int rowCount = int(outline.size());
    // The floor of 120 keeps the row box at least 104 wide (120 less 8 on each side), even before
    // the viewport has a real width.
    const int width = std::max(tree.viewport()->width(), 120);
    // Resized before the scroll value is read: shorter content can make Qt lower that value, and
    // it decides which rows get widgets.
    content->resize(width, SceneTreeLayout::contentHeight(rowCount));
    const int top = tree.verticalScrollBar()->value();
    const int bottom = top + tree.viewport()->height();
    const int stride = SceneTreeLayout::rowHeight + SceneTreeLayout::rowSpacing;
    // With a stride of 27, a top of 300 and a viewport 200 high, first is 294 / 27 = 10 and last
    // is 494 / 27 + 1 = 19, so rows 10 to 18 get widgets. The + 1 takes in the row cut by the
    // lower edge. Clamping makes both 0 for an empty outline and keeps last from falling below
    // first.
    const int first = std::clamp((top - SceneTreeLayout::verticalPadding) / stride, 0, rowCount);
    const int last = std::clamp((bottom - SceneTreeLayout::verticalPadding) / stride + 1, first, rowCount);
    const QRect rowBox(SceneTreeLayout::horizontalPadding, 0, width - 2 * SceneTreeLayout::horizontalPadding, SceneTreeLayout::rowHeight);

    std::unordered_set<UUID> keptRows;
    std::unordered_set<UUID> keptEmptyRows;
    std::shared_ptr<MockupScene> scene;
    for (int i = first; i < last; ++i) {
        const SceneTreeEntry& entry = outline[std::size_t(i)];
        // Rows of one scene follow each other, so the scene is looked up once for the run and not
        // for each row.
        if (!scene || scene->id != entry.sceneID)
            scene = document.scene(entry.sceneID);
        // The outline can be older than the document, because focus and key events place rows
        // without rebuilding it. A row of a scene that has gone is not marked as kept, so a widget
        // it still has is dropped below.
        if (!scene)
            continue;
        const QRect box = rowBox.translated(0, SceneTreeLayout::rowTop(i));
        if (entry.kind == SceneTreeEntry::Kind::emptyScene) {
            // The lookup adds a null entry for a new id, and the reference lets the new widget be
            // stored in place.
            EmptySceneRow*& row = emptyRows[entry.sceneID];
            if (!row)
                row = new EmptySceneRow(content);
            row->setGeometry(box);
            row->show();
            keptEmptyRows.insert(entry.sceneID);
            continue;
        }
        TreeRow*& row = rows[entry.id()];
        if (entry.kind == SceneTreeEntry::Kind::scene) {
            if (!row)
                row = makeSceneRow(entry.sceneID);
            // Filled on every pass and not just when made, so that a kept widget follows the
            // model; under the binding, these reads are also what gets watched.
            configureSceneRow(*row, *scene);
        } else {
            const std::optional<SceneLayer> layer = scene->findLayer(entry.layerID);
            if (!layer)
                continue;
            if (!row)
                row = makeLayerRow(entry.layerID);
            configureLayerRow(*row, *scene, *layer);
        }
        // A row that stays in view glides to its new place after a drop; new rows just stand there.
        slideRow(*row, row->geometry(), box, slide);
        row->show();
        keptRows.insert(entry.id());
    }
    // Rows out of view, or of what has gone, are let go.
    std::erase_if(rows, [&](const auto& item) {
        if (keptRows.contains(item.first))
            return false;
        // Deletion waits for the event loop because the row's own callback may have led here, for
        // example Delete in its context menu. Hiding takes the row off the screen at once.
        item.second->deleteLater();
        item.second->hide();
        return true;
    });
    std::erase_if(emptyRows, [&](const auto& item) {
        if (keptEmptyRows.contains(item.first))
            return false;
        item.second->deleteLater();
        item.second->hide();
        return true;
    });
    // Done after the clean-up, so that the rings are set on the final rows, newly made ones
    // included.
    updateFocusRings();
    dragDrop->updateIndicators();
}

void SceneTreeView::State::configureSceneRow(TreeRow& row, const MockupScene& scene)
{
    row.setTitle(QString::fromStdString(scene.name.get()));
    row.setSystemImage(QStringLiteral("number"));
    row.setDepth(0);
    row.setExpandable(true);
    row.setExpanded(!collapsedScenes.contains(scene.id));
    row.setSelected(document.isSceneSelected(scene));
    const bool visible = scene.isVisible.get();
    const bool locked = scene.isLocked.get();
    row.setDimmed(!visible);
    // The cast holds because makeSceneRow and makeLayerRow both give their row a TreeRowTrailing.
    auto* trailing = static_cast<TreeRowTrailing*>(row.trailing());
    // The text names what a click will do, while the icon shows the present state: a locked scene
    // has a closed lock labelled "Unlock". The last argument is true for locked here and for
    // hidden on the next line.
    trailing->lockToggle()->set(localizedText(locked ? "Unlock" : "Lock"), locked ? "lock.fill" : "lock.open", locked);
    trailing->visibilityToggle()->set(localizedText(visible ? "Hide" : "Show"), visible ? "eye" : "eye.slash", !visible);
}

void SceneTreeView::State::configureLayerRow(TreeRow& row, const MockupScene& scene, const SceneLayer& layer)
{
    const LayerModel& model = layer.model();
    const std::optional<std::string> customName = model.customName.get();
    // Only an unset custom name falls back to the name the model supplies.
    row.setTitle(QString::fromStdString(customName ? *customName : model.displayName()));
    row.setSystemImage(layer.textLayer() ? QStringLiteral("textformat") : QStringLiteral("iphone"));
    row.setDepth(1);
    row.setExpandable(false);
    row.setSelected(document.selectedLayerIDs.get().contains(layer.id()));
    const bool visible = model.isVisible.get();
    const bool locked = model.isLocked.get();
    row.setDimmed(!visible);
    auto* trailing = static_cast<TreeRowTrailing*>(row.trailing());
    const std::vector<LayerBadge> badges = layerBadges(document, scene, layer);
    const ThemeColors& c = WindowTheme::colors();
    // The limit is the number of badge views that makeLayerRow gives an action to.
    for (std::size_t i = 0; i < badges.size() && i < 3; ++i) {
        const LayerBadge& badge = badges[i];
        // Accent is left for the link and for the badge that can be clicked; a customization in
        // other modes is muted, and overflowing text stands out in orange.
        QColor color = c.accent;
        if (badge.kind == LayerBadge::Kind::customizedElsewhere)
            color = c.tertiaryLabel;
        else if (badge.kind == LayerBadge::Kind::overflow)
            color = c.orange;
        // The last argument is true only for the badge whose click resets the layer.
        trailing->badge(int(i))->set(QString::fromStdString(badge.systemImage), color, QString::fromStdString(badge.tooltip),
            QString::fromStdString(badge.accessibleName), badge.kind == LayerBadge::Kind::customizedHere);
    }
    // Read before setBadgeCount changes it. The row is laid out again only when the number of
    // badges differs, for instance when a text starts to overflow, and not on every refresh.
    const int before = int(trailing->visibleBadges().size());
    trailing->setBadgeCount(int(std::min<std::size_t>(badges.size(), 3)));
    if (before != int(badges.size()))
        row.relayout();
    trailing->lockToggle()->set(localizedText(locked ? "Unlock" : "Lock"), locked ? "lock.fill" : "lock.open", locked);
    trailing->visibilityToggle()->set(localizedText(visible ? "Hide" : "Show"), visible ? "eye" : "eye.slash", !visible);
}

// The callbacks are wired once, when the widget is made. They capture the id, look the scene up
// when they run, and do nothing if it has gone.
TreeRow* SceneTreeView::State::makeSceneRow(const UUID& sceneID)
{
    auto* row = new TreeRow(content);
    auto* trailing = new TreeRowTrailing(true);
    row->setTrailing(trailing);
    row->setFocusReturn(&tree);
    row->onHoverChanged = [trailing](bool hovered) { trailing->setRowHovered(hovered); };
    row->onSelect = [this, sceneID] { handleSceneClick(sceneID); };
    row->onRename = [this, sceneID](const QString& text) { renameScene(sceneID, text); };
    // Folding from the row goes through setCollapsed like any other caller, so the set and the
    // refresh are handled in one place.
    row->onExpandedChange = [this, sceneID](bool expanded) { tree.setCollapsed(sceneID, !expanded); };
    row->onDragStart = [this, sceneID] { dragDrop->begin(sceneID); };
    row->menu = [this, sceneID](QMenu& menu) {
        if (auto scene = document.scene(sceneID))
            fillTreeMenu(menu, sceneContextMenu(document, exporter, *scene));
    };
    trailing->addMenu()->fillMenu = [this, sceneID](QMenu& menu) {
        // Passing expand opens a folded scene after the add, so that the new layer's row can be
        // seen.
        if (auto scene = document.scene(sceneID))
            fillTreeMenu(menu, sceneAddMenu(document, *scene, [this](const UUID& id) { expand(id); }));
    };
    trailing->lockToggle()->action = [this, sceneID] {
        // In a multiple selection the button writes the opposite of this row's state to all
        // selected scenes, as the context menu does, rather than flipping each one.
        if (auto scene = document.scene(sceneID))
            setSceneTreeScenesLocked(document, sceneIDs(sceneTreeSceneTargets(document, *scene)), !scene->isLocked.get());
    };
    trailing->visibilityToggle()->action = [this, sceneID] {
        if (auto scene = document.scene(sceneID))
            setSceneTreeScenesVisible(document, sceneIDs(sceneTreeSceneTargets(document, *scene)), !scene->isVisible.get());
    };
    return row;
}

namespace {

// Runs `act` with the layer as the scene that holds it now shows it: a row is kept by its
// layer's id, and the layer may have moved to another scene since the row was made.
template<typename Act>
void withTreeLayer(MockupDocument& document, const UUID& layerID, Act&& act)
{
    // If the layer is in no scene any more, `act` does not run, so the callers need no test of
    // their own. The scene and layer it receives are held only for the length of the call.
    if (auto scene = document.sceneContainingLayer(layerID)) {
        if (auto layer = scene->findLayer(layerID))
            act(*scene, *layer);
    }
}

} // namespace

TreeRow* SceneTreeView::State::makeLayerRow(const UUID& layerID)
{
    auto* row = new TreeRow(content);
    auto* trailing = new TreeRowTrailing(false);
    row->setTrailing(trailing);
    row->setFocusReturn(&tree);
    row->onHoverChanged = [trailing](bool hovered) { trailing->setRowHovered(hovered); };
    row->onSelect = [this, layerID] { handleLayerClick(layerID); };
    row->onRename = [this, layerID](const QString& text) {
        // The inner lambda can capture by reference because withTreeLayer runs it before
        // returning.
        withTreeLayer(document, layerID, [&](MockupScene& scene, const SceneLayer&) { document.renameLayer(layerID, scene, text.toStdString()); });
    };
    row->onDragStart = [this, layerID] { dragDrop->begin(layerID); };
    row->menu = [this, layerID](QMenu& menu) {
        withTreeLayer(document, layerID, [&](MockupScene& scene, const SceneLayer& layer) { fillTreeMenu(menu, layerContextMenu(document, scene, layer)); });
    };
    trailing->lockToggle()->action = [this, layerID] {
        withTreeLayer(document, layerID, [this](MockupScene&, const SceneLayer& layer) {
            document.setLayersLocked(!layer.model().isLocked.get(), sceneTreeLayerTargets(document, layer));
        });
    };
    trailing->visibilityToggle()->action = [this, layerID] {
        withTreeLayer(document, layerID, [this](MockupScene&, const SceneLayer& layer) {
            document.setLayersVisible(!layer.model().isVisible.get(), sceneTreeLayerTargets(document, layer));
        });
    };
    for (int i = 0; i < 3; ++i) {
        LayerBadgeView* badge = trailing->badge(i);
        // The action is set once per slot, but which badge the slot shows changes with each
        // refresh, so whether a click counts is asked at the time of the click.
        badge->action = [this, layerID, badge] {
            if (!badge->isClickable())
                return;
            // Resets this layer alone even when it is part of a larger selection, unlike the reset
            // in the context menu, which covers all targets.
            withTreeLayer(document, layerID, [&](MockupScene& scene, const SceneLayer&) { resetSceneTreeLayers(document, scene.id, { layerID }); });
        };
    }
    return row;
}

void SceneTreeView::State::handleSceneClick(const UUID& sceneID)
{
    const auto scene = document.scene(sceneID);
    if (!scene)
        return;
    // Set before the selection changes, so that a refresh caused by that change already finds the
    // clicked row as the current one.
    markCurrent(sceneID);
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    // Control is tested first, so Control and Shift held together toggle the scene instead of
    // extending the selection.
    if (modifiers & Qt::ControlModifier) {
        document.toggleSceneSelection(*scene);
    } else if (modifiers & Qt::ShiftModifier) {
        document.extendSceneSelection(*scene);
    } else {
        document.selectScene(*scene);
        // Selects the scene that selectScene has just made primary once more, this time with no
        // layer, so a layer selected earlier does not stay selected.
        document.select(document.selectedSceneID.peek(), std::nullopt);
    }
}

void SceneTreeView::State::handleLayerClick(const UUID& layerID)
{
    withTreeLayer(document, layerID, [this](MockupScene& scene, const SceneLayer& layer) {
        // The id comes from the layer just looked up, so a click on a row whose layer has gone
        // leaves the current row alone.
        markCurrent(layer.id());
        const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
        if (modifiers & Qt::ControlModifier)
            document.toggleLayerSelection(layer, scene);
        else if (modifiers & Qt::ShiftModifier)
            document.extendLayerSelection(layer, scene);
        else
            document.selectLayer(layer, scene);
    });
}

void SceneTreeView::State::renameScene(const UUID& sceneID, const QString& text)
{
    const QString name = text.trimmed();
    // A name of nothing but spaces counts as empty, and the old name stays.
    if (name.isEmpty())
        return;
    if (auto scene = document.scene(sceneID))
        scene->name.set(name.toStdString());
}

void SceneTreeView::State::expand(const UUID& sceneID)
{
    tree.setCollapsed(sceneID, false);
}

// Gives none both when no row is current and when the current row has left the outline; refresh
// relies on the second case to choose a neighbour.
std::optional<std::int64_t> SceneTreeView::State::currentIndex() const
{
    if (!currentRowID)
        return std::nullopt;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (outline[i].kind != SceneTreeEntry::Kind::emptyScene && outline[i].id() == *currentRowID)
            return std::int64_t(i);
    }
    return std::nullopt;
}

void SceneTreeView::State::setCurrent(std::optional<std::int64_t> index)
{
    if (!index || outline.empty()) {
        currentRowID.reset();
    } else {
        // Stored before scrolling: ensureVisible can move the scroll bar, whose handler refreshes
        // the tree, and that refresh must already see the new current row.
        currentRowID = outline.at(std::size_t(*index)).id();
        const int top = SceneTreeLayout::rowTop(*index);
        // Aims at the middle of the row with a margin of 26, which brings the whole row into view
        // and about 13 points beyond each edge where there is content.
        tree.ensureVisible(0, top + SceneTreeLayout::rowHeight / 2, 0, SceneTreeLayout::rowHeight);
    }
    // Needed even when nothing scrolled, since no refresh would then move the focus ring.
    placeRows();
}

void SceneTreeView::State::markCurrent(const UUID& rowID)
{
    // Meant for a clicked row, which is in view already, so updating the rings is enough and
    // nothing scrolls.
    currentRowID = rowID;
    updateFocusRings();
}

void SceneTreeView::State::updateFocusRings()
{
    // Each widget has its own id, so at most one row shows the ring, and none does while the tree
    // shows no keyboard focus.
    for (const auto& [id, row] : rows)
        row->setFocusRing(showsKeyboardFocus(&tree) && currentRowID == id);
}

void SceneTreeView::keyPressEvent(QKeyEvent* event)
{
    const auto count = std::int64_t(m->outline.size());
    const std::optional<std::int64_t> current = m->currentIndex();
    auto step = [&](int direction) {
        // Keys given back by a rename the pointer started show their row once the arrows move it.
        noteKeyboardFocus(this);
        // Without a current row, Down starts at the first row and Up at the last. In an empty
        // outline these give 0 and -1, both out of range, so nothing happens.
        std::int64_t index = current ? *current + direction : (direction > 0 ? 0 : count - 1);
        // An empty-scene row cannot be current, so the step passes over it: with an empty scene at
        // row 0 and its placeholder at row 1, Down goes from 0 to 2. A step past either end leaves
        // the current row as it is.
        while (index >= 0 && index < count && m->outline[std::size_t(index)].kind == SceneTreeEntry::Kind::emptyScene)
            index += direction;
        if (index >= 0 && index < count)
            m->setCurrent(index);
        m->updateFocusRings();
    };
    // Null when no row is current or when its widget is not made, so each key below tests it.
    TreeRow* currentRow = m->currentRowID ? row(*m->currentRowID) : nullptr;
    switch (event->key()) {
    case Qt::Key_Up:
        step(-1);
        return;
    case Qt::Key_Down:
        step(1);
        return;
    case Qt::Key_Space:
        // Takes the same path as a mouse click, so Control and Shift held with Space toggle or
        // extend the selection.
        if (currentRow && currentRow->onSelect)
            currentRow->onSelect();
        return;
    case Qt::Key_F2:
        if (currentRow)
            currentRow->startRename();
        return;
    case Qt::Key_Menu:
        if (currentRow)
            currentRow->openContextMenu(QPoint(24, SceneTreeLayout::rowHeight));
        return;
    case Qt::Key_F10:
        // Shift+F10 is the usual second key for a context menu; F10 alone goes on to the base
        // class.
        if ((event->modifiers() & Qt::ShiftModifier) && currentRow) {
            currentRow->openContextMenu(QPoint(24, SceneTreeLayout::rowHeight));
            return;
        }
        break;
    default:
        break;
    }
    // Keys not handled above, such as Page Up and Page Down, still scroll the area.
    QScrollArea::keyPressEvent(event);
}

void SceneTreeView::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    // A current row that still stands is kept, so tabbing away and back returns to the same place.
    if (!m->currentIndex() && !m->outline.empty()) {
        // Start from the selection's row when it is in the outline.
        const std::optional<UUID> selected = m->document.selectedLayerID.peek() ? m->document.selectedLayerID.peek() : m->document.selectedSceneID.peek();
        std::optional<std::int64_t> index;
        for (std::size_t i = 0; selected && i < m->outline.size(); ++i) {
            if (m->outline[i].kind != SceneTreeEntry::Kind::emptyScene && m->outline[i].id() == *selected)
                index = std::int64_t(i);
        }
        // A selected layer in a folded scene has no row, and then the first row becomes current.
        m->setCurrent(index.value_or(0));
        return;
    }
    // The outline has not changed, but the rings depend on the focus, and placeRows sets them;
    // losing the focus calls it for the same reason.
    m->placeRows();
}

void SceneTreeView::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    m->placeRows();
}

void SceneTreeView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A new size changes both the row width and the number of rows in view, so rows may have to be
    // made or let go. The binding can still be null if Qt sends a resize during construction.
    if (m->binding)
        m->binding->refreshNow();
}

namespace {

QLineEdit* sceneTreeFocusedField(const QWidget* tree)
{
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // A text field elsewhere in the window does not count, so the commands then apply to layers.
    return field && tree->isAncestorOf(field) ? field : nullptr;
}

} // namespace

bool SceneTreeView::canPerformEditCommand(EditCommand command) const
{
    // A rename field keeps its own text commands.
    if (const QLineEdit* field = sceneTreeFocusedField(this)) {
        switch (command) {
        case EditCommand::cut:
        case EditCommand::copy:
            return field->hasSelectedText();
        case EditCommand::paste:
            return true;
        case EditCommand::selectAll:
            return !field->text().isEmpty();
        }
        return false;
    }
    const MockupDocument& document = m->document;
    switch (command) {
    case EditCommand::cut:
        // Cut takes layers out of the scene, so like Delete in the context menu it needs the base
        // mode; copy leaves the scene as it is and has no such condition.
        return document.modes->isBaseModeActive() && !document.selectedLayers().empty();
    case EditCommand::copy:
        return !document.selectedLayers().empty();
    case EditCommand::paste:
        return document.canPasteLayers();
    case EditCommand::selectAll: {
        const auto scene = document.scene(document.selectedSceneID.get());
        return scene && !scene->layers().empty();
    }
    }
    return false;
}

void SceneTreeView::performEditCommand(EditCommand command)
{
    // The field comes first here as in canPerformEditCommand, so that a cut during a rename takes
    // text out of the name and not layers out of the scene.
    if (QLineEdit* field = sceneTreeFocusedField(this)) {
        switch (command) {
        case EditCommand::cut: field->cut(); break;
        case EditCommand::copy: field->copy(); break;
        case EditCommand::paste: field->paste(); break;
        case EditCommand::selectAll: field->selectAll(); break;
        }
        return;
    }
    MockupDocument& document = m->document;
    switch (command) {
    case EditCommand::cut:
        document.cutSelectedLayers();
        break;
    case EditCommand::copy:
        document.copySelectedLayers();
        break;
    case EditCommand::paste:
        document.pasteLayers();
        break;
    case EditCommand::selectAll:
        // Covers the layers of the primary selected scene only, whether or not it is folded in the
        // tree.
        if (auto scene = document.scene(document.selectedSceneID.get()))
            document.selectLayers(scene->layers(), *scene);
        break;
    }
}

} // namespace tolvo
