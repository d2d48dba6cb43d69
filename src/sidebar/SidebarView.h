#pragma once

#include "ui/EditorMode.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tolvo {

class DataCollection;
class MockupDocument;
class PanelTabsWidget;
class SceneExportController;
class SceneTreeView;
class SidebarBottomBar;

// The editor window's sidebar: the tabs that choose the window's editor mode, the list of that
// mode (the scene tree, the collection list or the mode list), and the bottom bar of add and
// delete controls. It asks before deleting a collection that holds rows.
class SidebarView : public QWidget {
    Q_OBJECT

public:
    // Makes the list of the data or the modes mode, which another part of the editor provides.
    using ListFactory = std::function<QWidget*(SidebarView& sidebar)>;
    // The least width at which every tab, list row and the bottom bar are drawn whole.
    static constexpr int minimumWidth = 256;

    SidebarView(MockupDocument& document, SceneExportController& exporter, EditorMode mode, QWidget* parent = nullptr);
    ~SidebarView() override;

    MockupDocument& document() const { return m_document; }
    EditorMode mode() const { return m_mode; }
    // Shows the mode the window is in (a change made elsewhere).
    void setMode(EditorMode mode);

    PanelTabsWidget* tabs() const;
    SidebarBottomBar* bottomBar() const { return m_bar; }
    // The list shown now, and the scene tree while the scenes tab is chosen.
    QWidget* list() const { return m_list; }
    SceneTreeView* sceneTree() const;

    // The places of the collection and mode lists; until they are given, the tab shows nothing.
    void setListFactory(EditorMode mode, ListFactory factory);

    // The deletion rule of collections: one with rows asks first, an empty one goes at once.
    void deleteCollection(const DataCollection& collection);
    bool hasPendingDeletion() const { return m_pendingDeletion; }

    // A tab was chosen: the window's mode is to become `mode`.
    std::function<void(EditorMode)> onModeChange;
    // The window's action that makes a new collection.
    std::function<void()> onNewCollection;

private:
    void showList();

    MockupDocument& m_document;
    SceneExportController& m_exporter;
    EditorMode m_mode;
    struct Tabs;
    std::unique_ptr<Tabs> m_tabs;
    QWidget* m_list = nullptr;
    SidebarBottomBar* m_bar;
    ListFactory m_collectionList;
    ListFactory m_modeList;
    bool m_pendingDeletion = false;
};

} // namespace tolvo
