/*
 * Keeps the sidebar's tab row, list and bottom bar on one editor mode. A tab click is posted to
 * the event loop, then runs setMode, which updates the tabs and the bar and swaps the list through
 * showList if the mode differs; after that onModeChange tells the window. A list is built when its
 * mode is shown and destroyed when it is replaced. Deleting a collection passes through
 * deleteCollection, where one with rows waits for a confirmation.
 */
#include "sidebar/SidebarView.h"

#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarBottomBar.h"
#include "ui/Dialogs.h"
#include "ui/PanelTabs.h"
#include "ui/PanelText.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvo {

struct SidebarView::Tabs {
    PanelTabs<EditorMode> tabs;
};

namespace {

QString sidebarTabSymbol(EditorMode mode)
{
    switch (mode) {
    case EditorMode::scenes: return QStringLiteral("square.on.square");
    case EditorMode::data: return QStringLiteral("tablecells");
    case EditorMode::modes: return QStringLiteral("globe");
    }
    return {};
}

} // namespace

SidebarView::SidebarView(MockupDocument& document, SceneExportController& exporter, EditorMode mode, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_exporter(exporter)
    , m_mode(mode)
    , m_tabs(std::make_unique<Tabs>())
    , m_bar(new SidebarBottomBar(document, mode))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tabRow = new QWidget;
    auto* tabLayout = new QVBoxLayout(tabRow);
    tabLayout->setContentsMargins(10, 6, 10, 2);
    tabLayout->addWidget(m_tabs->tabs.widget());
    layout->addWidget(tabRow);
    layout->addWidget(m_bar);
    // Wrapped in a lambda so that the member is read at click time: the window can set
    // onNewCollection after construction.
    m_bar->onNewCollection = [this] {
        if (onNewCollection)
            onNewCollection();
    };
    m_bar->onDeleteCollection = [this](const DataCollection& collection) { deleteCollection(collection); };
    // m_mode already equals mode here, so this fills the tabs but builds no list; showList() has
    // to follow.
    setMode(mode);
    showList();
}

// Defined here, where Tabs is complete, because unique_ptr needs the full type to destroy it.
SidebarView::~SidebarView() = default;

PanelTabsWidget* SidebarView::tabs() const
{
    return m_tabs->tabs.widget();
}

SceneTreeView* SidebarView::sceneTree() const
{
    return dynamic_cast<SceneTreeView*>(m_list);
}

void SidebarView::setMode(EditorMode mode)
{
    // Compared before m_mode is overwritten. A window that answers onModeChange by calling setMode
    // with the same mode thus keeps the list and its view state.
    const bool changed = mode != m_mode;
    m_mode = mode;
    PanelTabs<EditorMode>::Config config;
    config.items.assign(allEditorModes.begin(), allEditorModes.end());
    config.selection = mode;
    config.content = PanelTabsContent::iconAndTitle;
    config.title = [](EditorMode item) { return QString::fromStdString(title(item)); };
    config.systemImage = sidebarTabSymbol;
    config.isEnabled = [](EditorMode) { return true; };
    config.hasTooltips = false;
    config.onSelect = [this](EditorMode chosen) {
        // Posted: the tab row is rebuilt by the change and must not be inside its own click.
        QTimer::singleShot(0, this, [this, chosen] {
            setMode(chosen);
            if (onModeChange)
                onModeChange(chosen);
        });
    };
    m_tabs->tabs.set(std::move(config));
    m_bar->setMode(mode);
    if (changed)
        showList();
}

void SidebarView::setListFactory(EditorMode mode, ListFactory factory)
{
    (mode == EditorMode::data ? m_collectionList : m_modeList) = std::move(factory);
    // A factory for the mode on show rebuilds the list at once; otherwise it is first used when
    // its mode is shown.
    if (mode == m_mode)
        showList();
}

void SidebarView::showList()
{
    // Each list starts with fresh view state of its own when it is shown.
    delete m_list;
    // Cleared so that a mode without a factory reaches the blank widget below instead of keeping a
    // deleted pointer.
    m_list = nullptr;
    switch (m_mode) {
    case EditorMode::scenes:
        m_list = new SceneTreeView(m_document, m_exporter);
        break;
    case EditorMode::data:
        if (m_collectionList)
            m_list = m_collectionList(*this);
        break;
    case EditorMode::modes:
        if (m_modeList)
            m_list = m_modeList(*this);
        break;
    }
    if (!m_list)
        m_list = new QWidget;
    // Like the tree, a list takes the keys from Tab only: a click on a row leaves them where the
    // work is.
    if (m_list->focusPolicy() & Qt::ClickFocus)
        m_list->setFocusPolicy((m_list->focusPolicy() & Qt::TabFocus) ? Qt::TabFocus : Qt::NoFocus);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Deleting the old list took it out of the layout, leaving the tab row at 0 and the bar at 1,
    // so index 1 puts the new list between them. Stretch 1 gives it the spare height.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_list, 1);
}

void SidebarView::deleteCollection(const DataCollection& collection)
{
    const auto rows = std::int64_t(collection.rows.get().size());
    if (rows == 0) {
        m_document.deleteCollection(collection);
        return;
    }
    if (m_pendingDeletion)
        return;
    // Set before the question is posted, so a second request for a collection with rows is dropped
    // meanwhile. Either answer clears it, Cancel included.
    m_pendingDeletion = true;
    MessageRequest request;
    request.icon = QMessageBox::Warning;
    request.text = QString::fromStdString(localized("Delete “%@”?", collection.name.get()));
    request.informativeText = QString::fromStdString(localized("Its ^[%lld row](inflect: true) will be removed.", ShownCount(rows)));
    request.buttons = { { localizedText("Delete Collection"), MessageButton::Role::destructive }, { localizedText("Cancel"), MessageButton::Role::cancel } };
    // The id is kept instead of the reference, since the collection may be gone by the time of the
    // answer; it is looked up again then.
    const UUID collectionID = collection.id;
    QPointer<SidebarView> self(this);
    QTimer::singleShot(0, this, [self, request, collectionID] {
        if (!self)
            return;
        Dialogs::shared().showMessage(self->window(), request, [self, collectionID](MessageAnswer answer) {
            if (!self)
                return;
            self->m_pendingDeletion = false;
            // Button 0 is Delete Collection, the first entry of request.buttons.
            if (answer.button == 0 && self->m_document.collection(collectionID))
                self->m_document.deleteCollection(collectionID);
        });
    });
}

} // namespace tolvo
