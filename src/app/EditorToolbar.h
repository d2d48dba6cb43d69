#pragma once

#include <QPointer>
#include <QToolBar>

#include <cstddef>
#include <string>

class QToolButton;

namespace tolvo {

class CanvasCamera;
class EditorCommands;
class EditorView;
class TabularLabel;
enum class EditorAction : std::size_t;

// The symbol of an action's toolbar button, or null for an action the toolbar does not show. The
// menus show titles alone.
const char* editorToolbarSymbol(EditorAction action);

// The toolbar of a project window, under its menu bar: the export button leading; in the centre
// the mode switcher's place and, while the canvas shows, the canvas toggles and the zoom
// controls with the zoom readout; Connect AI and the inspector toggle trailing. Every button is
// one of the window's actions; the titles are their accessible names and the helps their
// tooltips.
class EditorToolbar : public QToolBar {
public:
    // The readout is never narrower than this, so it does not jump as the digits change.
    static constexpr int readoutMinimumWidth = 44;

    EditorToolbar(EditorCommands& commands, EditorView& editor, CanvasCamera& camera, QWidget* parent = nullptr);

    // The centre's first item: the mode switcher. Takes the widget; replaces what it held.
    void setModeSwitcher(QWidget* switcher);
    QWidget* modeSwitcher() const { return m_modeSwitcher; }

    QToolButton* button(QAction* action) const;
    QToolButton* exportButton() const { return m_export; }
    QToolButton* connectAIButton() const { return m_connectAI; }
    TabularLabel* zoomReadout() const { return m_readout; }
    // True while the canvas toggles and zoom controls show.
    bool showsCanvasControls() const;

    // A zoom as the readout shows it: a whole percentage in the current locale ("25%").
    static std::string zoomPercentText(double zoom);

private:
    void updateCanvasControls();
    QToolButton* addButton(QAction* action, Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly);

    EditorView& m_editor;
    CanvasCamera& m_camera;
    QWidget* m_modeSwitcherPlace;
    QPointer<QWidget> m_modeSwitcher;
    QWidget* m_canvasControls;
    QAction* m_canvasControlsItem = nullptr;
    TabularLabel* m_readout;
    QToolButton* m_export;
    QToolButton* m_connectAI;
};

} // namespace tolvo
