#pragma once

#include "app/EditorMenuState.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;

namespace tolvo {

class CanvasCamera;
class CanvasPreferences;
class EditorView;
class MockupDocument;
class ModelBinding;
class SceneExportController;

// The commands of one project window, each a QAction that its menus, toolbar and sidebar share.
enum class EditorAction : std::size_t {
    newScene,
    newCollection,
    exportScenes,
    snapping,
    smartGuides,
    rulers,
    guides,
    clearGuides,
    zoomIn,
    zoomOut,
    zoomToFit,
    nextMode,
    previousMode,
    makeCurrentModeDefault,
    addDevice,
    addText,
    bringToFront,
    bringForward,
    sendBackward,
    sendToBack,
    duplicateLayers,
    deleteLayers,
    connectAI,
    inspector,
    count,
};

// The window's File additions, View, Modes and Layer menus and toolbar actions over its project.
// Titles, checkmarks and enabled states come from editorMenuState, recomputed at most once per
// turn of the main loop after what they read changes; every action looks its targets up again
// when it runs.
class EditorCommands : public QObject {
public:
    // The zoom factors of the zoom buttons and keys.
    static constexpr double zoomInFactor = 1.25;
    static constexpr double zoomOutFactor = 0.8;

    EditorCommands(std::shared_ptr<MockupDocument> document, EditorView& editor, CanvasCamera& camera,
        SceneExportController& exporter, CanvasPreferences& preferences, QObject* parent = nullptr);
    ~EditorCommands() override;

    QAction* action(EditorAction which) const { return m_actions[static_cast<std::size_t>(which)]; }
    // The Modes menu's items, one per mode in order.
    const std::vector<QAction*>& modeActions() const { return m_modeActions; }
    QMenu* viewMenu() const { return m_view; }
    QMenu* modesMenu() const { return m_modes; }
    QMenu* layerMenu() const { return m_layer; }
    QMenu* alignMenu() const { return m_align; }
    QMenu* distributeMenu() const { return m_distribute; }

    // Adds "New Scene" and "New Collection…" to the File menu before `before`.
    void addFileItems(QMenu* file, QAction* before);
    // Adds View, Modes and Layer to the menu bar.
    void addMenus(QMenuBar* bar);

    // The state the items show now.
    const EditorMenuState& state() const { return m_state; }
    // How often the state was computed (for tests).
    int refreshCount() const;

    // The export button's title: "Export…", or "Exporting 3 of 5…" while a session runs.
    QString exportTitle() const;
    bool isExporting() const { return m_exporting; }

    // Zooms about the centre of the canvas view, as the zoom buttons do.
    void zoomAboutCentre(double factor);

private:
    QAction* makeAction(EditorAction which, const char* title, const QKeySequence& keys = {});
    void refresh();
    void apply(const EditorMenuState& state);
    void rebuildModeItems(const std::vector<ModeMenuItem>& modes);
    void chooseMode(std::size_t index);
    void updateCanvasItems();
    void updateIcons();
    void updateExportSpinner();
    void exportVisibleScenes();

    std::shared_ptr<MockupDocument> m_document;
    EditorView& m_editor;
    CanvasCamera& m_camera;
    SceneExportController& m_exporter;
    CanvasPreferences& m_preferences;
    std::array<QAction*, static_cast<std::size_t>(EditorAction::count)> m_actions {};
    std::array<QAction*, 6> m_alignActions {};
    std::array<QAction*, 2> m_distributeActions {};
    std::vector<QAction*> m_modeActions;
    QAction* m_modesSeparator = nullptr;
    QMenu* m_view;
    QMenu* m_modes;
    QMenu* m_layer;
    QMenu* m_align;
    QMenu* m_distribute;
    EditorMenuState m_state;
    bool m_exporting = false;
    QTimer* m_spinner;
    double m_spinnerTurn = 0;
    ModelBinding* m_binding = nullptr;
};

} // namespace tolvo
