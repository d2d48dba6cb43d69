#include "sidebar/SceneTreeView.h"

#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "sidebar/SceneTreeAccessories.h"
#include "sidebar/SceneTreeMenus.h"
#include "sidebar/SceneTreeOutline.h"
#include "sidebar/TreeDropRules.h"
#include "sidebar/TreeRow.h"
#include "sidebar/TreeToggleButton.h"
#include "ui/EditCommandTarget.h"
#include "ui/ModelBinding.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/RowMotion.h"
#include "ui/SymbolIcon.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tolvo {

namespace {

SceneTreeView::DragStarter& sceneTreeDragStarter()
{
    static SceneTreeView::DragStarter starter;
    return starter;
}

// Adds the items to a platform menu.
void fillTreeMenu(QMenu& menu, const std::vector<TreeMenuItem>& items)
{
    const ThemeColors& c = WindowTheme::colors();
    for (const TreeMenuItem& item : items) {
        if (item.kind == TreeMenuItem::Kind::separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(mnemonicSafe(QString::fromStdString(item.title)));
        if (!item.systemImage.empty())
            action->setIcon(tintedSymbolIcon(QString::fromStdString(item.systemImage), c.label));
        action->setEnabled(item.isEnabled);
        if (item.isDestructive)
            action->setProperty("destructive", true);
        QObject::connect(action, &QAction::triggered, &menu, [run = item.action] {
            if (run)
                run();
        });
    }
}

} // namespace

// The rows' surface inside the scroll area: it takes the drops and draws the insertion line over
// the rows.
class SceneTreeContent : public QWidget {
public:
    explicit SceneTreeContent(SceneTreeView& tree);

    QRectF line;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    SceneTreeView& m_tree;
};

// The 2-point accent capsule of an insertion; takes no clicks.
class SceneTreeInsertionLine : public QWidget {
public:
    explicit SceneTreeInsertionLine(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(rect(), height() / 2.0), WindowTheme::colors().accent);
    }
};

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
    SceneTreeContent* content = nullptr;
    SceneTreeInsertionLine* line = nullptr;
    ModelBinding* binding = nullptr;

    std::unordered_set<UUID> collapsedScenes;
    std::vector<UUID> draggingLayerIDs;
    std::vector<UUID> draggingSceneIDs;
    std::optional<TreeDropTarget> dropTarget;
    // Marks this tree's own drags.
    const QByteArray dragToken = QByteArray::fromStdString(UUID().toString());

    std::vector<SceneTreeEntry> outline;
    std::unordered_map<UUID, TreeRow*> rows;
    std::unordered_map<UUID, EmptySceneRow*> emptyRows;
    std::optional<std::optional<UUID>> lastSelectedLayerID;
    // The row under the pointer of a drag.
    std::optional<std::int64_t> dragRow;
    std::optional<UUID> currentRowID;
    // A drop just moved rows: the next refresh slides the rows in view to their new places.
    bool slidesNextPlacement = false;

    void refresh();
    void placeRows(bool slide = false);
    void configureSceneRow(TreeRow& row, const MockupScene& scene);
    void configureLayerRow(TreeRow& row, const MockupScene& scene, const SceneLayer& layer);
    TreeRow* makeSceneRow(const UUID& sceneID);
    TreeRow* makeLayerRow(const UUID& sceneID, const UUID& layerID);
    void updateDropIndicators();
    TreeDropDelegate::Row dropRow(const SceneTreeEntry& entry) const;
    TreeDropDelegate delegate(std::int64_t index);
    void performDrop(const TreeDropTarget& target);
    void dragPointer(QPoint position);
    void dragExited();
    bool isOwnDrag(const QMimeData* data) const;

    void handleSceneClick(const UUID& sceneID);
    void handleLayerClick(const UUID& sceneID, const UUID& layerID);
    void renameScene(const UUID& sceneID, const QString& text);
    void expand(const UUID& sceneID);
    std::optional<std::int64_t> currentIndex() const;
    void setCurrent(std::optional<std::int64_t> index);
};

SceneTreeContent::SceneTreeContent(SceneTreeView& tree)
    : m_tree(tree)
{
    setAcceptDrops(true);
}

void SceneTreeContent::dragEnterEvent(QDragEnterEvent* event)
{
    SceneTreeView::State& m = *m_tree.m;
    if (!m.isOwnDrag(event->mimeData()) || (m.draggingLayerIDs.empty() && m.draggingSceneIDs.empty())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m.dragPointer(event->position().toPoint());
}

void SceneTreeContent::dragMoveEvent(QDragMoveEvent* event)
{
    SceneTreeView::State& m = *m_tree.m;
    if (!m.isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    m.dragPointer(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SceneTreeContent::dragLeaveEvent(QDragLeaveEvent*)
{
    m_tree.m->dragExited();
}

void SceneTreeContent::dropEvent(QDropEvent* event)
{
    SceneTreeView::State& m = *m_tree.m;
    bool accepted = false;
    if (m.isOwnDrag(event->mimeData())) {
        const QPoint position = event->position().toPoint();
        if (const auto index = SceneTreeLayout::rowAt(position.y(), std::int64_t(m.outline.size())))
            accepted = m.delegate(*index).performDrop(position.y() - SceneTreeLayout::rowTop(*index));
    }
    m.dropTarget.reset();
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    // Whatever became of it, the drag is over: nothing it recorded may move on a later drop.
    m_tree.endDrag();
}

SceneTreeView::SceneTreeView(MockupDocument& document, SceneExportController& exporter, QWidget* parent)
    : QScrollArea(parent)
    , m(std::make_unique<State>(*this, document, exporter))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::TabFocus);
    setProperty(keepsKeysProperty, true);
    setAccessibleName(localizedText("Scenes"));
    viewport()->setAutoFillBackground(false);
    m->content = new SceneTreeContent(*this);
    m->content->setAutoFillBackground(false);
    m->line = new SceneTreeInsertionLine(m->content);
    setWidget(m->content);
    setWidgetResizable(false);
    // Rows that scroll into view are read inside the binding, so their changes are watched too.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m->binding)
            m->binding->refreshNow();
    });
    m->binding = ModelBinding::bind(this, [this] { m->refresh(); });
}

SceneTreeView::~SceneTreeView() = default;

void SceneTreeView::setDragStarter(DragStarter starter)
{
    sceneTreeDragStarter() = std::move(starter);
}

MockupDocument& SceneTreeView::document() const
{
    return m->document;
}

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
    const bool changed = collapsed ? m->collapsedScenes.insert(sceneID).second : m->collapsedScenes.erase(sceneID) > 0;
    if (changed)
        m->binding->refreshNow();
}

const std::vector<UUID>& SceneTreeView::draggingLayerIDs() const
{
    return m->draggingLayerIDs;
}

const std::vector<UUID>& SceneTreeView::draggingSceneIDs() const
{
    return m->draggingSceneIDs;
}

const TreeDropTarget* SceneTreeView::dropTarget() const
{
    return m->dropTarget ? &*m->dropTarget : nullptr;
}

QRectF SceneTreeView::insertionLine() const
{
    return m->line->isVisible() ? QRectF(m->line->geometry()) : QRectF();
}

std::optional<UUID> SceneTreeView::currentRowID() const
{
    return m->currentRowID;
}

void SceneTreeView::refreshNow()
{
    m->binding->refreshNow();
}

void SceneTreeView::beginDrag(const UUID& rowID)
{
    MockupDocument& document = m->document;
    std::string text;
    if (auto scene = document.scene(rowID)) {
        m->draggingSceneIDs = sceneIDs(sceneTreeSceneTargets(document, *scene));
        m->draggingLayerIDs.clear();
    } else if (auto owner = document.sceneContainingLayer(rowID)) {
        const std::optional<SceneLayer> layer = owner->findLayer(rowID);
        if (!layer)
            return;
        m->draggingLayerIDs = layerIDs(sceneTreeLayerTargets(document, *layer));
        m->draggingSceneIDs.clear();
    } else {
        return;
    }
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(rowID.toString()));
    data->setData(dragMimeType, m->dragToken);
    if (const DragStarter& starter = sceneTreeDragStarter()) {
        starter(*this, data);
        return;
    }
    QPointer<SceneTreeView> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    if (self)
        self->endDrag();
}

void SceneTreeView::endDrag()
{
    m->draggingLayerIDs.clear();
    m->draggingSceneIDs.clear();
    m->dropTarget.reset();
    m->dragRow.reset();
    m->updateDropIndicators();
}

bool SceneTreeView::State::isOwnDrag(const QMimeData* data) const
{
    return data && data->hasFormat(SceneTreeView::dragMimeType) && data->data(SceneTreeView::dragMimeType) == dragToken;
}

TreeDropDelegate::Row SceneTreeView::State::dropRow(const SceneTreeEntry& entry) const
{
    switch (entry.kind) {
    case SceneTreeEntry::Kind::scene:
        return TreeDropDelegate::Row::scene(entry.sceneID, entry.sceneIndex, !collapsedScenes.contains(entry.sceneID));
    case SceneTreeEntry::Kind::emptyScene:
        return TreeDropDelegate::Row::emptyScene(entry.sceneID, entry.sceneIndex);
    case SceneTreeEntry::Kind::layer:
        return TreeDropDelegate::Row::layer(entry.layerID, entry.sceneIndex);
    }
    return {};
}

TreeDropDelegate SceneTreeView::State::delegate(std::int64_t index)
{
    return TreeDropDelegate { dropRow(outline.at(std::size_t(index))), draggingLayerIDs, draggingSceneIDs, dropTarget,
        [this](const TreeDropTarget& target) { performDrop(target); } };
}

void SceneTreeView::State::dragPointer(QPoint position)
{
    const std::optional<std::int64_t> index = SceneTreeLayout::rowAt(position.y(), std::int64_t(outline.size()));
    if (index != dragRow) {
        if (dragRow && std::size_t(*dragRow) < outline.size())
            delegate(*dragRow).exited();
        dragRow = index;
        if (index)
            delegate(*index).entered(position.y() - SceneTreeLayout::rowTop(*index));
    } else if (index) {
        delegate(*index).updated(position.y() - SceneTreeLayout::rowTop(*index));
    }
    updateDropIndicators();
}

void SceneTreeView::State::dragExited()
{
    if (dragRow && std::size_t(*dragRow) < outline.size())
        delegate(*dragRow).exited();
    dragRow.reset();
    updateDropIndicators();
}

void SceneTreeView::State::performDrop(const TreeDropTarget& target)
{
    switch (target.kind) {
    case TreeDropTarget::Kind::layer:
        document.moveLayers(draggingLayerIDs, target.placement, target.id);
        break;
    case TreeDropTarget::Kind::scene:
        if (auto scene = document.scene(target.id))
            document.moveLayersToScene(draggingLayerIDs, *scene);
        break;
    case TreeDropTarget::Kind::sceneSlot:
        document.moveScenes(draggingSceneIDs, target.slot);
        break;
    }
    draggingLayerIDs.clear();
    draggingSceneIDs.clear();
    slidesNextPlacement = panelAnimationsEnabled();
}

void SceneTreeView::State::updateDropIndicators()
{
    for (const auto& [id, row] : rows) {
        const bool target = dropTarget && dropTarget->kind == TreeDropTarget::Kind::scene && dropTarget->id == id;
        row->setDropTarget(target);
    }
    QRect line;
    const int left = SceneTreeLayout::horizontalPadding;
    const int rowWidth = content->width() - 2 * SceneTreeLayout::horizontalPadding;
    if (dropTarget && dropTarget->kind == TreeDropTarget::Kind::sceneSlot) {
        const auto sceneRow = std::find_if(outline.begin(), outline.end(), [&](const SceneTreeEntry& entry) {
            return entry.kind == SceneTreeEntry::Kind::scene && entry.sceneIndex == dropTarget->slot;
        });
        if (sceneRow != outline.end()) {
            const int top = SceneTreeLayout::rowTop(sceneRow - outline.begin());
            line = QRect(left + 4, top - 2, rowWidth - 4, 2).translated(0, 1);
        } else if (!outline.empty() && dropTarget->slot == outline.back().sceneIndex + 1) {
            const int bottom = SceneTreeLayout::rowTop(std::int64_t(outline.size()) - 1) + SceneTreeLayout::rowHeight;
            line = QRect(left + 4, bottom - 2, rowWidth - 4, 2).translated(0, 1);
        }
    } else if (dropTarget && dropTarget->kind == TreeDropTarget::Kind::layer) {
        const auto layerRow = std::find_if(outline.begin(), outline.end(), [&](const SceneTreeEntry& entry) {
            return entry.kind == SceneTreeEntry::Kind::layer && entry.layerID == dropTarget->id;
        });
        if (layerRow != outline.end()) {
            const int top = SceneTreeLayout::rowTop(layerRow - outline.begin());
            const int y = dropTarget->placement == LayerDropPlacement::above ? top : top + SceneTreeLayout::rowHeight - 2;
            line = QRect(left + 20, y, rowWidth - 20, 2);
        }
    }
    if (line.isNull()) {
        this->line->hide();
    } else {
        this->line->setGeometry(line);
        this->line->show();
        this->line->raise();
    }
}

void SceneTreeView::State::refresh()
{
    // Selecting a layer anywhere in the window opens its scene; not when the tree first appears.
    const std::optional<UUID> selectedLayer = document.selectedLayerID.get();
    if (lastSelectedLayerID && *lastSelectedLayerID != selectedLayer) {
        if (const std::optional<UUID> primary = document.selectedSceneID.get())
            collapsedScenes.erase(*primary);
    }
    lastSelectedLayerID = selectedLayer;
    outline = sceneTreeOutline(document, collapsedScenes);
    placeRows(std::exchange(slidesNextPlacement, false));
}

void SceneTreeView::State::placeRows(bool slide)
{
    const int rowCount = int(outline.size());
    const int width = std::max(tree.viewport()->width(), 120);
    content->resize(width, SceneTreeLayout::contentHeight(rowCount));
    const int top = tree.verticalScrollBar()->value();
    const int bottom = top + tree.viewport()->height();
    const int stride = SceneTreeLayout::rowHeight + SceneTreeLayout::rowSpacing;
    const int first = std::clamp((top - SceneTreeLayout::verticalPadding) / stride, 0, rowCount);
    const int last = std::clamp((bottom - SceneTreeLayout::verticalPadding) / stride + 1, first, rowCount);
    const QRect rowBox(SceneTreeLayout::horizontalPadding, 0, width - 2 * SceneTreeLayout::horizontalPadding, SceneTreeLayout::rowHeight);

    std::unordered_set<UUID> keptRows;
    std::unordered_set<UUID> keptEmptyRows;
    std::optional<UUID> sceneID;
    std::shared_ptr<MockupScene> scene;
    for (int i = first; i < last; ++i) {
        const SceneTreeEntry& entry = outline[std::size_t(i)];
        if (!scene || scene->id != entry.sceneID)
            scene = document.scene(entry.sceneID);
        if (!scene)
            continue;
        const QRect box = rowBox.translated(0, SceneTreeLayout::rowTop(i));
        if (entry.kind == SceneTreeEntry::Kind::emptyScene) {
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
            configureSceneRow(*row, *scene);
        } else {
            const std::optional<SceneLayer> layer = scene->findLayer(entry.layerID);
            if (!layer)
                continue;
            if (!row)
                row = makeLayerRow(entry.sceneID, entry.layerID);
            configureLayerRow(*row, *scene, *layer);
        }
        // A row that stays in view glides to its new place after a drop; new rows just stand there.
        slideRow(*row, row->geometry(), box, slide);
        row->setFocusRing(tree.hasFocus() && currentRowID == entry.id());
        row->show();
        keptRows.insert(entry.id());
    }
    // Rows out of view, or of what has gone, are let go.
    std::erase_if(rows, [&](const auto& item) {
        if (keptRows.contains(item.first))
            return false;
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
    updateDropIndicators();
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
    auto* trailing = static_cast<TreeRowTrailing*>(row.trailing());
    trailing->lockToggle()->set(localizedText(locked ? "Unlock" : "Lock"), locked ? "lock.fill" : "lock.open", locked);
    trailing->visibilityToggle()->set(localizedText(visible ? "Hide" : "Show"), visible ? "eye" : "eye.slash", !visible);
}

void SceneTreeView::State::configureLayerRow(TreeRow& row, const MockupScene& scene, const SceneLayer& layer)
{
    const LayerModel& model = layer.model();
    const std::optional<std::string> customName = model.customName.get();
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
    for (std::size_t i = 0; i < badges.size() && i < 3; ++i) {
        const LayerBadge& badge = badges[i];
        QColor color = c.accent;
        if (badge.kind == LayerBadge::Kind::customizedElsewhere)
            color = c.tertiaryLabel;
        else if (badge.kind == LayerBadge::Kind::overflow)
            color = c.orange;
        trailing->badge(int(i))->set(QString::fromStdString(badge.systemImage), color, QString::fromStdString(badge.tooltip),
            QString::fromStdString(badge.accessibleName), badge.kind == LayerBadge::Kind::customizedHere);
    }
    const int before = int(trailing->visibleBadges().size());
    trailing->setBadgeCount(int(std::min<std::size_t>(badges.size(), 3)));
    if (before != int(badges.size()))
        row.relayout();
    trailing->lockToggle()->set(localizedText(locked ? "Unlock" : "Lock"), locked ? "lock.fill" : "lock.open", locked);
    trailing->visibilityToggle()->set(localizedText(visible ? "Hide" : "Show"), visible ? "eye" : "eye.slash", !visible);
}

TreeRow* SceneTreeView::State::makeSceneRow(const UUID& sceneID)
{
    auto* row = new TreeRow(content);
    auto* trailing = new TreeRowTrailing(true);
    row->setTrailing(trailing);
    row->onHoverChanged = [trailing](bool hovered) { trailing->setRowHovered(hovered); };
    row->onSelect = [this, sceneID] { handleSceneClick(sceneID); };
    row->onRename = [this, sceneID](const QString& text) { renameScene(sceneID, text); };
    row->onExpandedChange = [this, sceneID](bool expanded) { tree.setCollapsed(sceneID, !expanded); };
    row->onDragStart = [this, sceneID] { tree.beginDrag(sceneID); };
    row->menu = [this, sceneID](QMenu& menu) {
        if (auto scene = document.scene(sceneID))
            fillTreeMenu(menu, sceneContextMenu(document, exporter, *scene));
    };
    trailing->addMenu()->fillMenu = [this, sceneID](QMenu& menu) {
        if (auto scene = document.scene(sceneID))
            fillTreeMenu(menu, sceneAddMenu(document, *scene, [this](const UUID& id) { expand(id); }));
    };
    trailing->lockToggle()->action = [this, sceneID] {
        if (auto scene = document.scene(sceneID))
            setSceneTreeScenesLocked(document, sceneIDs(sceneTreeSceneTargets(document, *scene)), !scene->isLocked.get());
    };
    trailing->visibilityToggle()->action = [this, sceneID] {
        if (auto scene = document.scene(sceneID))
            setSceneTreeScenesVisible(document, sceneIDs(sceneTreeSceneTargets(document, *scene)), !scene->isVisible.get());
    };
    return row;
}

TreeRow* SceneTreeView::State::makeLayerRow(const UUID& sceneID, const UUID& layerID)
{
    auto* row = new TreeRow(content);
    auto* trailing = new TreeRowTrailing(false);
    row->setTrailing(trailing);
    row->onHoverChanged = [trailing](bool hovered) { trailing->setRowHovered(hovered); };
    row->onSelect = [this, sceneID, layerID] { handleLayerClick(sceneID, layerID); };
    row->onRename = [this, sceneID, layerID](const QString& text) {
        if (auto scene = document.scene(sceneID); scene && scene->findLayer(layerID))
            document.renameLayer(layerID, *scene, text.toStdString());
    };
    row->onDragStart = [this, layerID] { tree.beginDrag(layerID); };
    row->menu = [this, sceneID, layerID](QMenu& menu) {
        if (auto scene = document.scene(sceneID)) {
            if (auto layer = scene->findLayer(layerID))
                fillTreeMenu(menu, layerContextMenu(document, *scene, *layer));
        }
    };
    // The layer as the scene shows it when the control is used.
    auto withLayer = [this, sceneID, layerID](auto&& act) {
        if (auto scene = document.scene(sceneID)) {
            if (auto layer = scene->findLayer(layerID))
                act(*scene, *layer);
        }
    };
    trailing->lockToggle()->action = [this, withLayer] {
        withLayer([this](MockupScene&, const SceneLayer& layer) {
            document.setLayersLocked(!layer.model().isLocked.get(), sceneTreeLayerTargets(document, layer));
        });
    };
    trailing->visibilityToggle()->action = [this, withLayer] {
        withLayer([this](MockupScene&, const SceneLayer& layer) {
            document.setLayersVisible(!layer.model().isVisible.get(), sceneTreeLayerTargets(document, layer));
        });
    };
    for (int i = 0; i < 3; ++i) {
        LayerBadgeView* badge = trailing->badge(i);
        badge->action = [this, sceneID, layerID, badge] {
            if (badge->isClickable())
                resetSceneTreeLayers(document, sceneID, { layerID });
        };
    }
    return row;
}

void SceneTreeView::State::handleSceneClick(const UUID& sceneID)
{
    const auto scene = document.scene(sceneID);
    if (!scene)
        return;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (modifiers & Qt::ControlModifier) {
        document.toggleSceneSelection(*scene);
    } else if (modifiers & Qt::ShiftModifier) {
        document.extendSceneSelection(*scene);
    } else {
        document.selectScene(*scene);
        document.select(document.selectedSceneID.peek(), std::nullopt);
    }
}

void SceneTreeView::State::handleLayerClick(const UUID& sceneID, const UUID& layerID)
{
    const auto scene = document.scene(sceneID);
    if (!scene)
        return;
    const std::optional<SceneLayer> layer = scene->findLayer(layerID);
    if (!layer)
        return;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        document.toggleLayerSelection(*layer, *scene);
    else if (modifiers & Qt::ShiftModifier)
        document.extendLayerSelection(*layer, *scene);
    else
        document.selectLayer(*layer, *scene);
}

void SceneTreeView::State::renameScene(const UUID& sceneID, const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return;
    if (auto scene = document.scene(sceneID))
        scene->name.set(name.toStdString());
}

void SceneTreeView::State::expand(const UUID& sceneID)
{
    tree.setCollapsed(sceneID, false);
}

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
        currentRowID = outline.at(std::size_t(*index)).id();
        const int top = SceneTreeLayout::rowTop(*index);
        tree.ensureVisible(0, top + SceneTreeLayout::rowHeight / 2, 0, SceneTreeLayout::rowHeight);
    }
    placeRows();
}

void SceneTreeView::keyPressEvent(QKeyEvent* event)
{
    const auto count = std::int64_t(m->outline.size());
    const std::optional<std::int64_t> current = m->currentIndex();
    auto step = [&](int direction) {
        std::int64_t index = current ? *current + direction : (direction > 0 ? 0 : count - 1);
        while (index >= 0 && index < count && m->outline[std::size_t(index)].kind == SceneTreeEntry::Kind::emptyScene)
            index += direction;
        if (index >= 0 && index < count)
            m->setCurrent(index);
    };
    TreeRow* currentRow = m->currentRowID ? row(*m->currentRowID) : nullptr;
    switch (event->key()) {
    case Qt::Key_Up:
        step(-1);
        return;
    case Qt::Key_Down:
        step(1);
        return;
    case Qt::Key_Space:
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
        if ((event->modifiers() & Qt::ShiftModifier) && currentRow) {
            currentRow->openContextMenu(QPoint(24, SceneTreeLayout::rowHeight));
            return;
        }
        break;
    default:
        break;
    }
    QScrollArea::keyPressEvent(event);
}

void SceneTreeView::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    if (!m->currentIndex() && !m->outline.empty()) {
        // Start from the selection's row when it is in the outline.
        const std::optional<UUID> selected = m->document.selectedLayerID.peek() ? m->document.selectedLayerID.peek() : m->document.selectedSceneID.peek();
        std::optional<std::int64_t> index;
        for (std::size_t i = 0; selected && i < m->outline.size(); ++i) {
            if (m->outline[i].kind != SceneTreeEntry::Kind::emptyScene && m->outline[i].id() == *selected)
                index = std::int64_t(i);
        }
        m->setCurrent(index.value_or(0));
        return;
    }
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
    if (m->binding)
        m->binding->refreshNow();
}

namespace {

QLineEdit* sceneTreeFocusedField(const QWidget* tree)
{
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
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
        if (auto scene = document.scene(document.selectedSceneID.get()))
            document.selectLayers(scene->layers(), *scene);
        break;
    }
}

} // namespace tolvo
