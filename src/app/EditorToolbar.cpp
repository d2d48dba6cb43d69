/*
 * Lays the window's shared actions out as one row of buttons, so a click triggers the same action
 * a menu item does. The view's mode signal shows or hides the canvas controls, and the camera's
 * zoom reaches the readout through a ModelBinding. The mode switcher is set separately after
 * construction, into a place reserved for it in the row. The buttons handle Return and the arrow
 * keys themselves, finding their neighbours by position at each key press.
 */
#include "app/EditorToolbar.h"

#include "app/EditorCommands.h"
#include "app/EditorView.h"
#include "canvas/CanvasCamera.h"
#include "platform/localized/Localized.h"
#include "ui/Appearance.h"
#include "ui/ForegroundColor.h"
#include "ui/ModelBinding.h"
#include "ui/TabOrder.h"
#include "ui/TabularLabel.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvo {

namespace {

// The constructor puts one expanding spacer on each side of the centre group, and the two take up
// the spare width between them; the fixed kind is a plain gap.
QWidget* toolbarSpacer(bool expanding)
{
    auto* spacer = new QWidget;
    if (expanding)
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        spacer->setFixedWidth(12);
    return spacer;
}

// A toolbar button: Return presses it as Space does, and the arrows move the keys along the
// toolbar's row, stopping at its ends (a button's own arrows would walk on into the sidebar).
class EditorToolbarButton : public QToolButton {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The keypad flag is masked out, so Enter and arrows from the keypad count as plain. With
        // Ctrl, Shift or Alt held, the key goes to the base class instead.
        const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (isReturn && plain) {
            // A held Return presses once: its repeats are swallowed here rather than passed on.
            if (!event->isAutoRepeat())
                click();
            return;
        }
        const int step = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? -1
            : event->key() == Qt::Key_Right || event->key() == Qt::Key_Down       ? 1
                                                                                  : 0;
        if (step != 0 && plain) {
            moveAlongRow(step);
            return;
        }
        QToolButton::keyPressEvent(event);
    }

private:
    void moveAlongRow(int step)
    {
        // The canvas buttons sit inside a container widget, so the toolbar may be further up than
        // the direct parent.
        QWidget* row = parentWidget();
        while (row && !qobject_cast<QToolBar*>(row))
            row = row->parentWidget();
        if (!row)
            return;
        std::vector<QWidget*> stops;
        for (QWidget* each : row->findChildren<QWidget*>()) {
            // Keeps what Tab could land on. A widget with a focus proxy is left out, as focusing
            // it would move the keys to another widget.
            if (each->isVisibleTo(row) && each->isEnabled() && (each->focusPolicy() & Qt::TabFocus) && !each->focusProxy())
                stops.push_back(each);
        }
        // Children are found in object tree order, which need not match the row. Nested widgets
        // have their own origins, so each position is mapped to the row before comparing.
        std::sort(stops.begin(), stops.end(), [row](QWidget* a, QWidget* b) { return a->mapTo(row, QPoint()).x() < b->mapTo(row, QPoint()).x(); });
        const auto at = std::find(stops.begin(), stops.end(), this);
        if (at == stops.end())
            return;
        // The index is signed: stepping left from 0 gives -1 and fails the range check, where an
        // unsigned value would wrap. With four stops, stepping right from 3 gives 4 and the focus
        // stays.
        const std::ptrdiff_t index = (at - stops.begin()) + step;
        if (index >= 0 && index < std::ptrdiff_t(stops.size()))
            stops[std::size_t(index)]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
};

QToolButton* toolbarButton(QAction* action, Qt::ToolButtonStyle style)
{
    auto* button = new EditorToolbarButton;
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(style);
    // Tab reaches the button but a click does not focus it, so clicking leaves the keys where they
    // were.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIconSize(QSize(16, 16));
    // The title is what assistive technology reads; the help is the tooltip.
    if (style == Qt::ToolButtonIconOnly)
        button->setAccessibleName(action->iconText());
    return button;
}

} // namespace

const char* editorToolbarSymbol(EditorAction action)
{
    switch (action) {
    case EditorAction::exportScenes: return "square.and.arrow.up.on.square";
    case EditorAction::snapping: return "dot.squareshape.split.2x2";
    case EditorAction::smartGuides: return "squareshape.split.2x2.dotted";
    case EditorAction::rulers: return "ruler";
    case EditorAction::zoomOut: return "minus.magnifyingglass";
    case EditorAction::zoomIn: return "plus.magnifyingglass";
    case EditorAction::zoomToFit: return "arrow.up.left.and.down.right.magnifyingglass";
    case EditorAction::connectAI: return "link";
    case EditorAction::inspector: return "sidebar.trailing";
    default: return nullptr;
    }
}

std::string EditorToolbar::zoomPercentText(double zoom)
{
    // Converting NaN or infinity to an integer is undefined, so those read as 0. A zoom of 0.254
    // becomes 25.4 and shows as 25.
    const double percent = std::isfinite(zoom) ? std::round(zoom * 100) : 0;
    const QLocale locale = currentLocale();
    return (locale.toString(static_cast<qlonglong>(percent)) + locale.percent()).toStdString();
}

// Widgets appear in the order they are added, so the sequence of calls below is the layout. The
// parts created without a parent get one when they are added to the toolbar or a layout.
EditorToolbar::EditorToolbar(EditorCommands& commands, EditorView& editor, CanvasCamera& camera, QWidget* parent)
    : QToolBar(parent)
    , m_editor(editor)
    , m_camera(camera)
    , m_modeSwitcherPlace(new QWidget)
    , m_canvasControls(new QWidget)
    , m_readout(new TabularLabel)
{
    setObjectName("editorToolbar");
    // A button that hides with the canvas controls hands the keys to its neighbour.
    setProperty(keyGroupProperty, true);
    setWindowTitle(QString::fromStdString(localized("Toolbar")));
    setMovable(false);
    setFloatable(false);
    // Keeps a right click from reaching a main window's own menu, which can hide toolbars.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setIconSize(QSize(16, 16));

    m_export = addButton(commands.action(EditorAction::exportScenes), Qt::ToolButtonTextBesideIcon);
    m_export->setObjectName("exportButton");
    addWidget(toolbarSpacer(true));

    m_modeSwitcherPlace->setObjectName("modeSwitcherPlace");
    auto* switcherLayout = new QHBoxLayout(m_modeSwitcherPlace);
    switcherLayout->setContentsMargins(0, 0, 0, 0);
    addWidget(m_modeSwitcherPlace);
    addWidget(toolbarSpacer(false));

    m_canvasControls->setObjectName("canvasControls");
    auto* controls = new QHBoxLayout(m_canvasControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(2);
    for (EditorAction which : { EditorAction::snapping, EditorAction::smartGuides, EditorAction::rulers })
        controls->addWidget(toolbarButton(commands.action(which), Qt::ToolButtonIconOnly));
    controls->addWidget(toolbarSpacer(false));
    controls->addWidget(toolbarButton(commands.action(EditorAction::zoomOut), Qt::ToolButtonIconOnly));
    m_readout->setObjectName("zoomReadout");
    m_readout->setMinimumWidth(readoutMinimumWidth);
    m_readout->setAccessibleName(QString::fromStdString(localized("Zoom")));
    // The colour is a fixed value taken now, so it is set again on each appearance change. The
    // label is the connection's context, which ends it when the label is destroyed.
    setForegroundColor(m_readout, WindowTheme::colors().secondaryLabel);
    connect(&AppearanceMonitor::shared(), &AppearanceMonitor::appearanceChanged, m_readout,
        [readout = m_readout] { setForegroundColor(readout, WindowTheme::colors().secondaryLabel); });
    controls->addWidget(m_readout);
    controls->addWidget(toolbarButton(commands.action(EditorAction::zoomIn), Qt::ToolButtonIconOnly));
    controls->addWidget(toolbarButton(commands.action(EditorAction::zoomToFit), Qt::ToolButtonIconOnly));
    // A widget in a QToolBar is shown and hidden through the action addWidget returns; calling
    // setVisible on the widget itself does not work there.
    m_canvasControlsItem = addWidget(m_canvasControls);

    addWidget(toolbarSpacer(true));
    m_connectAI = addButton(commands.action(EditorAction::connectAI));
    m_connectAI->setObjectName("connectAIButton");
    addButton(commands.action(EditorAction::inspector))->setObjectName("inspectorButton");

    connect(&editor, &EditorView::modeChanged, this, &EditorToolbar::updateCanvasControls);
    // The signal fires on later changes, so the mode the view already has is applied here.
    updateCanvasControls();
    ModelBinding::bind(this, [this] { m_readout->setText(QString::fromStdString(zoomPercentText(m_camera.zoom()))); });
}

QToolButton* EditorToolbar::addButton(QAction* action, Qt::ToolButtonStyle style)
{
    QToolButton* button = toolbarButton(action, style);
    addWidget(button);
    return button;
}

// Searches nested children too, so it finds the buttons inside the canvas controls. Gives null
// when no button has this action as its default.
QToolButton* EditorToolbar::button(QAction* action) const
{
    for (QToolButton* candidate : findChildren<QToolButton*>()) {
        if (candidate->defaultAction() == action)
            return candidate;
    }
    return nullptr;
}

void EditorToolbar::setModeSwitcher(QWidget* switcher)
{
    // Setting the same widget again must stop here, or it would be deleted and then added to the
    // layout.
    if (m_modeSwitcher == switcher)
        return;
    // The QPointer turns null if the switcher was destroyed elsewhere, and deleting null does
    // nothing. Passing null just empties the place.
    delete m_modeSwitcher.data();
    m_modeSwitcher = switcher;
    if (switcher) {
        m_modeSwitcherPlace->layout()->addWidget(switcher);
        // Made after the toolbar's buttons, it would be reached last rather than where it shows.
        orderTabStopsAsLaidOut(this);
    }
}

// Asks the toolbar item rather than the widget, so the answer follows the mode even before the
// window is on screen.
bool EditorToolbar::showsCanvasControls() const { return m_canvasControlsItem->isVisible(); }

// The mode switcher's place is a separate item and stays in the row in the data mode.
void EditorToolbar::updateCanvasControls() { m_canvasControlsItem->setVisible(m_editor.mode() != EditorMode::data); }

} // namespace tolvo
