#include "app/EditorView.h"

#include "canvas/CanvasView.h"
#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolvo {

namespace {

// A column on the window's background; its content fills it.
QWidget* makeEditorColumn(const char* name, int minimum, int maximum, QStackedWidget* stack)
{
    auto* column = new QWidget;
    column->setObjectName(name);
    column->setAutoFillBackground(true);
    column->setBackgroundRole(QPalette::Window);
    column->setMinimumWidth(minimum);
    column->setMaximumWidth(maximum);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(stack);
    return column;
}

QWidget* emptyEditorPlace(const char* name)
{
    auto* place = new QWidget;
    place->setObjectName(name);
    return place;
}

} // namespace

EditorView::EditorView(MockupDocument& document, CanvasCamera& camera, QWidget* parent)
    : QWidget(parent)
    , m_splitter(new QSplitter(Qt::Horizontal))
    , m_sidebarStack(new QStackedWidget)
    , m_detail(new QStackedWidget)
    , m_inspectorStack(new QStackedWidget)
    , m_canvas(new CanvasView(document, camera))
    , m_emptyDetail(emptyEditorPlace("emptyDetail"))
    , m_emptyInspector(emptyEditorPlace("emptyInspector"))
{
    setObjectName("editorView");
    m_sidebarStack->addWidget(emptyEditorPlace("emptySidebar"));
    m_sidebarColumn = makeEditorColumn("sidebarColumn", sidebarMinimumWidth, sidebarMaximumWidth, m_sidebarStack);
    m_inspectorStack->addWidget(m_emptyInspector);
    m_inspectorColumn = makeEditorColumn("inspectorColumn", inspectorMinimumWidth, inspectorMaximumWidth, m_inspectorStack);
    m_detail->setObjectName("detailColumn");
    // Tab comes back to the canvas as to any other control; a click on it takes the keys too.
    m_canvas->setFocusPolicy(Qt::StrongFocus);
    m_detail->addWidget(m_canvas);
    m_detail->addWidget(m_emptyDetail);

    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(m_sidebarColumn);
    m_splitter->addWidget(m_detail);
    m_splitter->addWidget(m_inspectorColumn);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    showCurrent();
}

EditorView::~EditorView()
{
    // The canvas and the panes watch the document and the camera, which outlive this view; they
    // go first so nothing they observe is touched half torn down.
    delete m_splitter;
}

QWidget* EditorView::detailColumn() const { return m_detail; }

void EditorView::place(QPointer<QWidget>& slot, QStackedWidget* stack, QWidget* widget)
{
    if (slot == widget)
        return;
    delete slot.data();
    slot = widget;
    if (widget)
        stack->addWidget(widget);
    showCurrent();
}

void EditorView::setSidebar(QWidget* sidebar) { place(m_sidebar, m_sidebarStack, sidebar); }

void EditorView::setCollectionEditor(QWidget* editor) { place(m_collectionEditor, m_detail, editor); }

void EditorView::setInspector(EditorMode mode, QWidget* inspector)
{
    // A pane is a column of controls, not a control: a click on its room or on a button in it
    // leaves the keys where they were.
    if (inspector)
        inspector->setFocusPolicy(Qt::NoFocus);
    place(m_inspectors[index(mode)], m_inspectorStack, inspector);
}

void EditorView::showCurrent()
{
    if (m_sidebar)
        m_sidebarStack->setCurrentWidget(m_sidebar);
    if (m_mode == EditorMode::data)
        m_detail->setCurrentWidget(m_collectionEditor ? m_collectionEditor.data() : m_emptyDetail);
    else
        m_detail->setCurrentWidget(m_canvas);
    QWidget* inspector = m_inspectors[index(m_mode)];
    m_inspectorStack->setCurrentWidget(inspector ? inspector : m_emptyInspector);
    m_inspectorColumn->setVisible(m_showsInspector);
}

QWidget* EditorView::workArea() const
{
    if (m_mode != EditorMode::data)
        return m_canvas;
    if (auto* editor = qobject_cast<CollectionEditorView*>(m_collectionEditor.data()))
        return editor->table() ? static_cast<QWidget*>(editor->table()->rows()) : editor;
    return m_collectionEditor ? m_collectionEditor.data() : m_emptyDetail;
}

void EditorView::setMode(EditorMode mode)
{
    if (m_mode == mode)
        return;
    // Keys on the page that goes follow the work: Qt would hand them to the first control of the
    // new page (the table header's mode box).
    const QWidget* focus = window()->focusWidget();
    const bool followsWork = focus && (m_detail->isAncestorOf(focus) || m_inspectorColumn->isAncestorOf(focus));
    m_mode = mode;
    showCurrent();
    if (QWidget* work = workArea(); followsWork && work)
        work->setFocus(Qt::OtherFocusReason);
    emit modeChanged(mode);
}

void EditorView::setShowsInspector(bool shows)
{
    if (m_showsInspector == shows)
        return;
    m_showsInspector = shows;
    showCurrent();
    emit showsInspectorChanged(shows);
}

void EditorView::openNewCollection()
{
    setMode(EditorMode::data);
    requestNewCollection();
}

void EditorView::requestNewCollection() { emit newCollectionRequested(); }

void EditorView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), WindowTheme::canvasBackground());
}

void EditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_sized)
        return;
    // The columns start at their ideal widths; the canvas takes the rest.
    m_sized = true;
    const int detail = std::max(0, width() - sidebarIdealWidth - inspectorIdealWidth);
    m_splitter->setSizes({ sidebarIdealWidth, detail, inspectorIdealWidth });
}

} // namespace tolvo
