#pragma once

#include "sidebar/SidebarView.h"
#include "ui/EditorMode.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QSplitter;
class QStackedWidget;

namespace tolvo {

class CanvasCamera;
class CanvasView;
class MockupDocument;

// The content of a project window: the sidebar column, the detail column and the inspector
// column side by side. The detail is the canvas while scenes or modes are edited and the
// collection editor in the data mode; the canvas lives as long as the view, so its camera and
// artboards wait unchanged while the data mode hides it. The inspector column shows the pane of
// the current mode and can be hidden. The sidebar, the collection editor and the inspector panes
// are set from outside; until they are, their places stay empty.
class EditorView : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarMinimumWidth = SidebarView::minimumWidth;
    static constexpr int sidebarIdealWidth = 270;
    static constexpr int sidebarMaximumWidth = 360;
    // The widest of the inspector's stacks (a device layer's) lays out whole beside its scroll bar.
    static constexpr int inspectorMinimumWidth = 290;
    static constexpr int inspectorIdealWidth = 300;
    static constexpr int inspectorMaximumWidth = 380;

    EditorView(MockupDocument& document, CanvasCamera& camera, QWidget* parent = nullptr);
    ~EditorView() override;

    // The places. Each takes the widget (the view owns it from then on) and deletes the one it
    // held before.
    void setSidebar(QWidget* sidebar);
    void setCollectionEditor(QWidget* editor);
    void setInspector(EditorMode mode, QWidget* inspector);

    QWidget* sidebar() const { return m_sidebar; }
    QWidget* collectionEditor() const { return m_collectionEditor; }
    QWidget* inspector(EditorMode mode) const { return m_inspectors[index(mode)]; }
    CanvasView* canvas() const { return m_canvas; }
    // The three columns, for layout checks.
    QWidget* sidebarColumn() const { return m_sidebarColumn; }
    QWidget* detailColumn() const;
    QWidget* inspectorColumn() const { return m_inspectorColumn; }

    // Where the work of the current mode is, and the keys go when nobody chose where: the canvas,
    // or in the data mode the collection's table (the collection editor while it shows none).
    QWidget* workArea() const;

    EditorMode mode() const { return m_mode; }
    void setMode(EditorMode mode);
    bool showsInspector() const { return m_showsInspector; }
    void setShowsInspector(bool shows);

    // File › New Collection…: shows the data and asks for the new-collection sheet.
    void openNewCollection();
    // The sidebar's and the collection editor's buttons: asks for the sheet in the current mode.
    void requestNewCollection();

signals:
    void modeChanged(EditorMode mode);
    void showsInspectorChanged(bool shows);
    // The new-collection sheet should open over the window.
    void newCollectionRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static std::size_t index(EditorMode mode) { return static_cast<std::size_t>(mode); }
    void place(QPointer<QWidget>& slot, QStackedWidget* stack, QWidget* widget);
    void showCurrent();

    QSplitter* m_splitter;
    QWidget* m_sidebarColumn;
    QStackedWidget* m_sidebarStack;
    QStackedWidget* m_detail;
    QWidget* m_inspectorColumn;
    QStackedWidget* m_inspectorStack;
    CanvasView* m_canvas;
    QWidget* m_emptyDetail;
    QWidget* m_emptyInspector;
    QPointer<QWidget> m_sidebar;
    QPointer<QWidget> m_collectionEditor;
    std::array<QPointer<QWidget>, 3> m_inspectors;
    EditorMode m_mode = EditorMode::scenes;
    bool m_showsInspector = true;
    bool m_sized = false;
};

} // namespace tolvo
