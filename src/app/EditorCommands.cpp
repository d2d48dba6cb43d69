/*
 * Builds one project window's editor actions and its View, Modes and Layer menus, and keeps their
 * titles, ticks and enabled states in step with the project. The constructor creates the actions
 * and wires them to the document, the camera, the canvas preferences, the editor view and the
 * exporter. After that, refresh, run through a ModelBinding, computes an EditorMenuState and
 * applies it, then sets the zoom items and the export button. The last applied state stays in
 * m_state, which tells whether the mode items need rebuilding and which mode a chosen item stands
 * for. While an export is busy, a timer redraws the export icon as a spinner.
 */
#include "app/EditorCommands.h"

#include "app/EditorToolbar.h"
#include "app/EditorView.h"
#include "ui/ShortcutCatalog.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "data/DocumentModes.h"
#include "export/ui/SceneExportController.h"
#include "model/Arranging.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/localized/Localized.h"
#include "ui/Appearance.h"
#include "ui/ModelBinding.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/WindowTheme.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

namespace tolvo {

namespace {

// Gives the English text, which the caller passes through localizedText. The empty string is
// reached only by a value that none of the cases lists.
const char* alignmentTitle(LayerAlignment alignment)
{
    switch (alignment) {
    case LayerAlignment::left: return "Align Left";
    case LayerAlignment::horizontalCenter: return "Align Horizontal Centers";
    case LayerAlignment::right: return "Align Right";
    case LayerAlignment::top: return "Align Top";
    case LayerAlignment::verticalCenter: return "Align Vertical Centers";
    case LayerAlignment::bottom: return "Align Bottom";
    }
    return "";
}

// Every value other than horizontal gets the vertical title.
const char* distributionTitle(LayerDistribution distribution)
{
    return distribution == LayerDistribution::horizontal ? "Distribute Horizontally" : "Distribute Vertically";
}

// Qt reads an ampersand in an action's text as a mnemonic mark, so text put together at run time,
// such as a mode's title, goes through mnemonicSafe before it becomes an item's title.
QString menuText(const std::string& text) { return mnemonicSafe(QString::fromStdString(text)); }

// The tooltip of a toolbar button: its help, or else its title, then its key.
void setHelp(QAction* action, const char* help = nullptr)
{
    // The icon text is the title as a button shows it; unless one was set, Qt derives it from the
    // action's text.
    QString tip = help ? localizedText(help) : action->iconText();
    // The key is read once, here, so an action's shortcut must be set before setHelp is called or
    // the tooltip will lack it.
    if (!action->shortcut().isEmpty())
        tip += "  " + action->shortcut().toString(QKeySequence::NativeText);
    action->setToolTip(plainTooltip(tip));
}

// Each refresh goes over the whole set of actions; the comparison leaves those whose state already
// holds untouched.
void setEnabledIfChanged(QAction* action, bool enabled)
{
    if (action->isEnabled() != enabled)
        action->setEnabled(enabled);
}

// The same guard for ticks. Setting a tick from code emits toggled but not triggered, so the
// handlers connected in the constructor do not run.
void setCheckedIfChanged(QAction* action, bool checked)
{
    if (action->isChecked() != checked)
        action->setChecked(checked);
}

} // namespace

// View, Modes and Layer are made without a parent, so the destructor has to delete them; Align and
// Distribute belong to the Layer menu and go with it.
EditorCommands::EditorCommands(std::shared_ptr<MockupDocument> document, EditorView& editor, CanvasCamera& camera,
    SceneExportController& exporter, CanvasPreferences& preferences, QObject* parent)
    : QObject(parent)
    , m_document(std::move(document))
    , m_editor(editor)
    , m_camera(camera)
    , m_exporter(exporter)
    , m_preferences(preferences)
    , m_view(new QMenu(localizedText("&View")))
    , m_modes(new QMenu(localizedText("&Modes")))
    , m_layer(new QMenu(localizedText("&Layer")))
    , m_align(new QMenu(localizedText("Align"), m_layer))
    , m_distribute(new QMenu(localizedText("Distribute"), m_layer))
    , m_spinner(new QTimer(this))
{
    // The handlers below capture plain references. The project stays alive through m_document, but
    // the camera and the preferences belong to the caller and must outlive this object.
    MockupDocument& doc = *m_document;
    connect(makeAction(EditorAction::newScene, "New Scene", AppShortcuts::newScene), &QAction::triggered, this, [&doc] { doc.addScene(); });
    connect(makeAction(EditorAction::newCollection, "New Collection…", AppShortcuts::newCollection), &QAction::triggered, &editor,
        &EditorView::openNewCollection);
    // The File menu shows the title, the toolbar button the icon text that follows the export.
    QAction* exportScenes = makeAction(EditorAction::exportScenes, "Export Scenes…", AppShortcuts::exportScenes);
    exportScenes->setIconText(localizedText("Export…"));
    setHelp(exportScenes, "Pick scenes and modes to export as PNGs into a folder");
    connect(exportScenes, &QAction::triggered, this, &EditorCommands::exportVisibleScenes);

    const std::pair<EditorAction, const char*> toggles[] {
        { EditorAction::snapping, "Snapping" },
        { EditorAction::smartGuides, "Smart Guides" },
        { EditorAction::rulers, "Rulers" },
        { EditorAction::guides, "Guides" },
    };
    for (const auto& [which, title] : toggles) {
        QAction* toggle = makeAction(which, title);
        toggle->setCheckable(true);
    }
    action(EditorAction::rulers)->setShortcut(AppShortcuts::rulers);
    action(EditorAction::guides)->setShortcut(AppShortcuts::guides);
    CanvasPreferences& prefs = m_preferences;
    // The toggles listen to triggered rather than toggled: a user's click writes the preference,
    // while apply, which sets the tick from the preference, does not write it back.
    connect(action(EditorAction::snapping), &QAction::triggered, this, [&prefs](bool on) { prefs.setSnappingEnabled(on); });
    connect(action(EditorAction::smartGuides), &QAction::triggered, this, [&prefs](bool on) { prefs.setShowsSmartGuides(on); });
    connect(action(EditorAction::rulers), &QAction::triggered, this, [&prefs](bool on) { prefs.setShowsRulers(on); });
    connect(action(EditorAction::guides), &QAction::triggered, this, [&prefs](bool on) { prefs.setShowsGuides(on); });
    setHelp(action(EditorAction::snapping), "Snap layers and scenes to edges and centers while dragging");
    setHelp(action(EditorAction::smartGuides), "Show guides where edges and centers line up while dragging");
    setHelp(action(EditorAction::rulers), "Show pixel rulers, measured from the selected scene");
    connect(makeAction(EditorAction::clearGuides, "Clear Guides"), &QAction::triggered, this, [&doc] { doc.clearGuides(); });

    QAction* zoomIn = makeAction(EditorAction::zoomIn, "Zoom In");
    // Two keys do the same thing. The action's shortcut() reports the first one, so that is the
    // key setHelp puts in the tooltip.
    zoomIn->setShortcuts({ AppShortcuts::zoomIn, AppShortcuts::zoomInPlus });
    connect(zoomIn, &QAction::triggered, this, [this] { zoomAboutCentre(zoomInFactor); });
    QAction* zoomOut = makeAction(EditorAction::zoomOut, "Zoom Out", AppShortcuts::zoomOut);
    connect(zoomOut, &QAction::triggered, this, [this] { zoomAboutCentre(zoomOutFactor); });
    QAction* zoomToFit = makeAction(EditorAction::zoomToFit, "Zoom to Fit", AppShortcuts::zoomToFit);
    setHelp(zoomIn);
    setHelp(zoomOut);
    setHelp(zoomToFit, "Show all scenes");
    connect(zoomToFit, &QAction::triggered, this, [&doc, &camera] {
        camera.zoomToFit(doc.contentBounds(), CanvasView::fitTop, CanvasView::fitBottom, CanvasView::fitHorizontal);
    });

    connect(makeAction(EditorAction::nextMode, "Next Mode", AppShortcuts::nextMode), &QAction::triggered, this, [&doc] { doc.stepMode(1); });
    connect(makeAction(EditorAction::previousMode, "Previous Mode", AppShortcuts::previousMode), &QAction::triggered, this,
        [&doc] { doc.stepMode(-1); });
    // The default mode is the one at the front of the list, so the active mode is moved to index
    // 0.
    connect(makeAction(EditorAction::makeCurrentModeDefault, "Make Current Mode the Default"), &QAction::triggered, this,
        [&doc] { doc.moveMode(doc.modes->activeModeID.get(), 0); });

    connect(makeAction(EditorAction::addDevice, "Add Device", AppShortcuts::addDevice), &QAction::triggered, this, [&doc] { doc.addDeviceLayer(); });
    connect(makeAction(EditorAction::addText, "Add Text", AppShortcuts::addText), &QAction::triggered, this, [&doc] { doc.addTextLayer(); });
    const std::tuple<EditorAction, LayerMove, QKeySequence> moves[] {
        { EditorAction::bringToFront, LayerMove::toFront, AppShortcuts::bringToFront },
        { EditorAction::bringForward, LayerMove::forward, AppShortcuts::bringForward },
        { EditorAction::sendBackward, LayerMove::backward, AppShortcuts::sendBackward },
        { EditorAction::sendToBack, LayerMove::toBack, AppShortcuts::sendToBack },
    };
    for (const auto& [which, step, keys] : moves) {
        QAction* move = makeAction(which, "", keys);
        // The title comes from title(step) at run time, so the action is made with an empty one
        // and named here.
        move->setText(menuText(title(step)));
        // The init capture copies the step out of the structured binding, which C++17 does not let
        // a lambda capture directly.
        connect(move, &QAction::triggered, this, [&doc, step = step] { doc.moveSelectedLayers(step); });
    }
    connect(makeAction(EditorAction::duplicateLayers, "Duplicate Layer", AppShortcuts::duplicateLayers), &QAction::triggered, this,
        [&doc] { doc.duplicateLayers(doc.selectedLayers()); });
    connect(makeAction(EditorAction::deleteLayers, "Delete Layer", AppShortcuts::deleteLayers), &QAction::triggered, this,
        [&doc] { doc.deleteLayers(doc.selectedLayers()); });
    // The index into allLayerAlignments is also the slot in m_alignActions, so the two must agree
    // in size. These actions have no EditorAction of their own; apply enables or disables their
    // submenu as a whole.
    for (std::size_t index = 0; index < allLayerAlignments.size(); ++index) {
        const LayerAlignment alignment = allLayerAlignments[index];
        m_alignActions[index] = m_align->addAction(localizedText(alignmentTitle(alignment)));
        connect(m_alignActions[index], &QAction::triggered, this, [&doc, alignment] { doc.alignLayers(alignment); });
        // The separator follows Align Right, so the split between the left-to-right and the
        // top-to-bottom alignments depends on the order of allLayerAlignments.
        if (alignment == LayerAlignment::right)
            m_align->addSeparator();
    }
    for (std::size_t index = 0; index < allLayerDistributions.size(); ++index) {
        const LayerDistribution distribution = allLayerDistributions[index];
        m_distributeActions[index] = m_distribute->addAction(localizedText(distributionTitle(distribution)));
        connect(m_distributeActions[index], &QAction::triggered, this, [&doc, distribution] { doc.distributeLayers(distribution); });
    }

    QAction* connectAI = makeAction(EditorAction::connectAI, "Connect AI");
    setHelp(connectAI, "Connect an AI assistant to Tolvo");
    QAction* inspector = makeAction(EditorAction::inspector, "Inspector");
    setHelp(inspector, "Show or hide the inspector");
    inspector->setCheckable(true);
    inspector->setChecked(editor.showsInspector());
    // The tick and the editor follow each other: a click goes to setShowsInspector, and
    // showsInspectorChanged brings changes made elsewhere back to the tick. This does not loop,
    // because setChecked emits no triggered.
    connect(inspector, &QAction::triggered, &editor, &EditorView::setShowsInspector);
    connect(&editor, &EditorView::showsInspectorChanged, inspector, &QAction::setChecked);

    m_view->addAction(action(EditorAction::snapping));
    m_view->addAction(action(EditorAction::smartGuides));
    m_view->addAction(action(EditorAction::rulers));
    m_view->addAction(action(EditorAction::guides));
    m_view->addAction(action(EditorAction::clearGuides));
    m_view->addSeparator();
    m_view->addAction(zoomIn);
    m_view->addAction(zoomOut);
    m_view->addAction(zoomToFit);

    // A mode's item cut short names the whole mode in its tooltip.
    m_modes->setToolTipsVisible(true);
    // Marks the end of the mode items. rebuildModeItems inserts them before this separator, which
    // puts them at the top of the menu, above Next Mode.
    m_modesSeparator = m_modes->addSeparator();
    m_modes->addAction(action(EditorAction::nextMode));
    m_modes->addAction(action(EditorAction::previousMode));
    m_modes->addSeparator();
    m_modes->addAction(action(EditorAction::makeCurrentModeDefault));

    m_layer->addAction(action(EditorAction::addDevice));
    m_layer->addAction(action(EditorAction::addText));
    m_layer->addSeparator();
    m_layer->addAction(action(EditorAction::bringToFront));
    m_layer->addAction(action(EditorAction::bringForward));
    m_layer->addAction(action(EditorAction::sendBackward));
    m_layer->addAction(action(EditorAction::sendToBack));
    m_layer->addSeparator();
    m_layer->addMenu(m_align);
    m_layer->addMenu(m_distribute);
    m_layer->addSeparator();
    m_layer->addAction(action(EditorAction::duplicateLayers));
    m_layer->addAction(action(EditorAction::deleteLayers));

    // Each tick adds a twelfth of a turn, so a full turn takes 12 × 80 = 960 ms; fmod brings the
    // turn back towards 0 when it reaches 1.
    m_spinner->setInterval(80);
    connect(m_spinner, &QTimer::timeout, this, [this] {
        m_spinnerTurn = std::fmod(m_spinnerTurn + 1.0 / 12.0, 1.0);
        updateExportSpinner();
    });
    connect(&editor, &EditorView::modeChanged, this, &EditorCommands::updateCanvasItems);
    // Needs the actions to exist already, since it looks up in m_actions each one that has a
    // symbol.
    updateIcons();
    connect(&AppearanceMonitor::shared(), &AppearanceMonitor::appearanceChanged, this, &EditorCommands::updateIcons);
    // Bound last, because refresh uses the actions, submenus and spinner timer made above.
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

// Only the three menus without a parent are deleted by hand. The submenus go with m_layer, and the
// actions made with this object as parent go with it.
EditorCommands::~EditorCommands()
{
    // A menu bar does not own the menus added to it.
    for (QMenu* menu : { m_view, m_modes, m_layer })
        delete menu;
}

// Stores the action under its enumerator's value, where action() finds it, so each EditorAction is
// made once and before its first lookup. An empty key sequence leaves it without a shortcut. The
// window context keeps a key to the window its action sits in, so several project windows can use
// the same keys.
QAction* EditorCommands::makeAction(EditorAction which, const char* title, const QKeySequence& keys)
{
    auto* created = new QAction(localizedText(title), this);
    created->setShortcut(keys);
    created->setShortcutContext(Qt::WindowShortcut);
    m_actions[static_cast<std::size_t>(which)] = created;
    return created;
}

// Zero as long as there is no binding, which is the case until the constructor's last statement.
int EditorCommands::refreshCount() const { return m_binding ? m_binding->refreshCount() : 0; }

// Both items go before the same action, so New Scene ends up above New Collection. With a null
// `before`, Qt appends them instead.
void EditorCommands::addFileItems(QMenu* file, QAction* before)
{
    file->insertAction(before, action(EditorAction::newScene));
    file->insertAction(before, action(EditorAction::newCollection));
}

// The menus go after those already in the bar, so the moment of this call decides their place.
void EditorCommands::addMenus(QMenuBar* bar)
{
    bar->addMenu(m_view);
    bar->addMenu(m_modes);
    bar->addMenu(m_layer);
}

// Apply does not touch the zoom items, as they depend on the camera and the editor's mode rather
// than on the menu state; updateCanvasItems sets them.
void EditorCommands::refresh()
{
    apply(editorMenuState(m_document.get(), m_preferences, true));
    updateCanvasItems();
    const ExportButtonState exporting = exportButtonState(*m_document, m_exporter.session.get().get());
    QAction* exportScenes = action(EditorAction::exportScenes);
    exportScenes->setIconText(QString::fromStdString(exporting.title));
    setEnabledIfChanged(exportScenes, exporting.enabled);
    // Acts only when the busy state flips. Starting a running QTimer restarts its interval, so
    // calling start on every refresh could hold the spinner still when refreshes come faster than
    // 80 ms.
    if (exporting.busy != m_exporting) {
        m_exporting = exporting.busy;
        if (m_exporting)
            m_spinner->start();
        else
            m_spinner->stop();
        // Shows the first spinner picture without waiting for a tick, or puts the plain symbol
        // back, since a stopped timer would not do it.
        updateExportSpinner();
    }
}

// Reads the icon text, which refresh keeps up with the export, not the File menu's fixed title.
QString EditorCommands::exportTitle() const { return action(EditorAction::exportScenes)->iconText(); }

// Colors are looked up anew on each call, because the icons are tinted pictures that do not follow
// an appearance change by themselves.
void EditorCommands::updateIcons()
{
    const QColor color = WindowTheme::colors().secondaryLabel;
    // The index turns back into the EditorAction it was stored under in makeAction. Actions
    // without a toolbar symbol keep no icon.
    for (std::size_t index = 0; index < m_actions.size(); ++index) {
        if (const char* symbol = editorToolbarSymbol(EditorAction(index))) {
            m_actions[index]->setIcon(tintedSymbolIcon(symbol, color));
            // The menus show titles alone; the symbols are the toolbar's.
            m_actions[index]->setIconVisibleInMenu(false);
        }
    }
    // Runs after the loop, which can give the export action its still symbol even while an export
    // is busy; this puts the spinner back.
    updateExportSpinner();
}

void EditorCommands::updateExportSpinner()
{
    QAction* exportScenes = action(EditorAction::exportScenes);
    exportScenes->setIconVisibleInMenu(false);
    // The turn is not reset when an export ends, so the next spinner goes on from where the last
    // one stopped.
    if (!m_exporting) {
        exportScenes->setIcon(tintedSymbolIcon(editorToolbarSymbol(EditorAction::exportScenes), WindowTheme::colors().secondaryLabel));
        return;
    }
    const qreal ratio = qApp->devicePixelRatio();
    // The pixmap is sized in device pixels but painted in logical units: at a ratio of 2 it holds
    // 32 × 32 pixels, and the drawing below still works in a 16 × 16 square with a margin of 1.
    QPixmap picture(QSize(16, 16) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it must be cleared before the spinner is painted
    // over it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSpinner(painter, QRectF(1, 1, 14, 14), WindowTheme::colors().secondaryLabel, m_spinnerTurn);
    // Painting has to be finished before the pixmap is handed to the icon.
    painter.end();
    exportScenes->setIcon(QIcon(picture));
}

void EditorCommands::apply(const EditorMenuState& state)
{
    // Compares with the previous state, so it must come before m_state is overwritten. The sizes
    // are checked first because std::equal reads as many items from the second list as the first
    // one has. The tick is left out on purpose: going from the first of three modes to the second
    // only moves a tick, while a renamed, added or reordered mode means new items.
    const bool modesChanged = state.modes.size() != m_state.modes.size()
        || !std::equal(state.modes.begin(), state.modes.end(), m_state.modes.begin(),
            [](const ModeMenuItem& a, const ModeMenuItem& b) { return a.id == b.id && a.title == b.title && a.tooltip == b.tooltip; });
    // Stored before the items are rebuilt, since chooseMode looks up an item's index in
    // m_state.modes and the two lists must match.
    m_state = state;
    if (modesChanged)
        rebuildModeItems(state.modes);
    // The items and state.modes have the same length here: either they were just rebuilt from it,
    // or the lists were found equal in size.
    for (std::size_t index = 0; index < m_modeActions.size(); ++index)
        setCheckedIfChanged(m_modeActions[index], state.modes[index].checked);

    setEnabledIfChanged(action(EditorAction::newScene), state.newScene);
    setEnabledIfChanged(action(EditorAction::newCollection), state.newCollection);
    setCheckedIfChanged(action(EditorAction::snapping), state.snapping);
    setCheckedIfChanged(action(EditorAction::smartGuides), state.smartGuides);
    setCheckedIfChanged(action(EditorAction::rulers), state.rulers);
    setCheckedIfChanged(action(EditorAction::guides), state.guides);
    setEnabledIfChanged(action(EditorAction::clearGuides), state.clearGuides);
    setEnabledIfChanged(action(EditorAction::nextMode), state.nextMode);
    setEnabledIfChanged(action(EditorAction::previousMode), state.previousMode);
    setEnabledIfChanged(action(EditorAction::makeCurrentModeDefault), state.makeCurrentModeDefault);
    setEnabledIfChanged(action(EditorAction::addDevice), state.addDevice);
    setEnabledIfChanged(action(EditorAction::addText), state.addText);
    setEnabledIfChanged(action(EditorAction::bringToFront), state.canMove(LayerMove::toFront));
    setEnabledIfChanged(action(EditorAction::bringForward), state.canMove(LayerMove::forward));
    setEnabledIfChanged(action(EditorAction::sendBackward), state.canMove(LayerMove::backward));
    setEnabledIfChanged(action(EditorAction::sendToBack), state.canMove(LayerMove::toBack));
    // Disabling a submenu makes all its items unreachable, so the single alignments and
    // distributions need no state of their own.
    m_align->setEnabled(state.align);
    m_distribute->setEnabled(state.distribute);
    // These titles come from the state and replace the ones given in the constructor.
    action(EditorAction::duplicateLayers)->setText(menuText(state.duplicateTitle));
    action(EditorAction::deleteLayers)->setText(menuText(state.deleteTitle));
    setEnabledIfChanged(action(EditorAction::duplicateLayers), state.duplicate);
    setEnabledIfChanged(action(EditorAction::deleteLayers), state.remove);
}

// Replaces all the mode items at once. Each item keeps only its index, so changing the list
// piecemeal would leave later items pointing at the wrong mode.
void EditorCommands::rebuildModeItems(const std::vector<ModeMenuItem>& modes)
{
    // Deleting an action also takes it out of the menu that shows it.
    for (QAction* item : m_modeActions)
        delete item;
    m_modeActions.clear();
    for (std::size_t index = 0; index < modes.size(); ++index) {
        auto* item = new QAction(menuText(modes[index].title), this);
        item->setCheckable(true);
        item->setChecked(modes[index].checked);
        if (!modes[index].tooltip.empty())
            item->setToolTip(plainTooltip(QString::fromStdString(modes[index].tooltip)));
        connect(item, &QAction::triggered, this, [this, index] { chooseMode(index); });
        // Inserting each item before the same separator keeps them in the order of `modes`, so
        // position and captured index agree.
        m_modes->insertAction(m_modesSeparator, item);
        m_modeActions.push_back(item);
    }
}

// Handles a click on a mode item; the index refers to the list last applied. The ticks of the
// other items are not moved here but by the next apply.
void EditorCommands::chooseMode(std::size_t index)
{
    if (index >= m_state.modes.size())
        return;
    const ModeMenuItem& item = m_state.modes[index];
    // Qt has already flipped the tick when triggered arrives, so the item of the active mode is
    // now unticked and must be ticked again.
    if (item.checked) {
        // Choosing the mode that is on turns nothing off.
        m_modeActions[index]->setChecked(true);
        return;
    }
    DocumentModes& modes = *m_document->modes;
    // The menu shows the state as last applied, so the id is looked up in the document in case the
    // mode is no longer there.
    if (!modes.mode(item.id))
        return;
    modes.selectMode(item.id);
    // Comes second, because it works on the mode that selectMode has just made active.
    m_document->applyActiveMode();
}

// Called from refresh and directly when the editor's mode changes.
void EditorCommands::updateCanvasItems()
{
    // The zoom items belong to the canvas: in the data mode they are gone with their keys.
    const bool canvasShown = m_editor.mode() != EditorMode::data;
    const double zoom = m_camera.zoom();
    for (EditorAction which : { EditorAction::zoomIn, EditorAction::zoomOut, EditorAction::zoomToFit }) {
        QAction* item = action(which);
        if (item->isVisible() != canvasShown)
            item->setVisible(canvasShown);
    }
    // The comparisons are strict, so at exactly minZoom Zoom Out is off, and at exactly maxZoom
    // Zoom In is off.
    setEnabledIfChanged(action(EditorAction::zoomOut), canvasShown && zoom > CanvasCamera::minZoom);
    setEnabledIfChanged(action(EditorAction::zoomIn), canvasShown && zoom < CanvasCamera::maxZoom);
    setEnabledIfChanged(action(EditorAction::zoomToFit), canvasShown);
}

// Zooms about the middle of the view as it is now: for a view of 800 × 600 the anchor is (400,
// 300).
void EditorCommands::zoomAboutCentre(double factor)
{
    const Size size = m_camera.viewSize();
    m_camera.zoomBy(factor, Point { size.width / 2, size.height / 2 });
}

// Collects the visible scenes in document order and hands them to the exporter. With no visible
// scene the list is empty and is passed on all the same.
void EditorCommands::exportVisibleScenes()
{
    std::vector<std::shared_ptr<MockupScene>> visible;
    for (const auto& scene : m_document->scenes.get()) {
        if (scene->isVisible.get())
            visible.push_back(scene);
    }
    m_exporter.requestExport(visible);
}

} // namespace tolvo
