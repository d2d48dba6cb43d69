/*
 * Gives the add and delete buttons under the sidebar's list their text, enabled state and action
 * according to the editor mode. A model change or setMode leads to refresh, which writes the
 * tooltips and asks sidebarCanDelete whether the delete button is enabled. A click goes to add or
 * remove, and remove asks sidebarCanDelete again before acting. Scene and layer edits go straight
 * to the document and mode deletion to ModeRemoval, while collections and the add-mode prompt
 * leave through callbacks that the owner sets.
 */
#include "sidebar/SidebarBottomBar.h"

#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/Dialogs.h"
#include "ui/ModelBinding.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace tolvo {

// Selected layers outrank scenes, in the same order as remove(): with 3 layers and 1 scene
// selected it reads “Delete 3 layers”. Without layers, zero or one selected scene falls through to
// the singular text.
std::string sidebarDeleteTooltip(const MockupDocument& document)
{
    const auto layers = std::int64_t(document.selectedLayers().size());
    if (layers == 1)
        return localized("Delete the selected layer");
    if (layers >= 2)
        return localized("Delete %lld layers", ShownCount(layers));
    const auto scenes = std::int64_t(document.selectedScenes().size());
    if (scenes >= 2)
        return localized("Delete %lld scenes", ShownCount(scenes));
    return localized("Delete the selected scene");
}

bool sidebarCanDelete(const MockupDocument& document, EditorMode mode)
{
    switch (mode) {
    case EditorMode::scenes:
        // Selected layers decide alone: the scene selection isn't consulted, and layers can go
        // only while the base mode is active.
        if (!document.selectedLayers().empty())
            return document.modes->isBaseModeActive();
        return document.canDeleteScenes(document.selectedScenes());
    case EditorMode::data:
        return document.collection(document.selectedCollectionID.get()) != nullptr;
    case EditorMode::modes:
        return document.modes->modes.get().size() >= 2;
    }
    return false;
}

BarIcon::BarIcon(const QString& systemImage, QWidget* parent)
    : QWidget(parent)
    , m_systemImage(systemImage)
{
    setFixedSize(24, 22);
    // Presses go to the button beneath, which the icon covers entirely.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    paintSymbol(painter, rect(), m_systemImage, WindowTheme::colors().secondaryLabel, 15);
}

SidebarBarButton::SidebarBarButton(const QString& systemImage, QWidget* parent)
    : PanelButton(parent)
{
    setFixedSize(24, 22);
    new BarIcon(systemImage, this);
}

// Hides QAbstractButton::setText without calling it, so the button's own text stays unset and
// nothing is drawn for it. An empty accessibleName falls back to the text.
void SidebarBarButton::setText(const QString& text, const QString& accessibleName)
{
    setToolTip(plainTooltip(text));
    setAccessibleName(accessibleName.isEmpty() ? text : accessibleName);
}

// Draws just the pressed fill and the focus ring; the symbol is the child BarIcon, which Qt paints
// after its parent and so on top.
void SidebarBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown() && isEnabled())
        paintRoundedShape(painter, rect(), 5, WindowTheme::colors().tertiaryFill);
    if (showsFocusRing())
        paintFocusRing(painter, rect(), 5);
}

SidebarBottomBar::SidebarBottomBar(MockupDocument& document, EditorMode mode, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_mode(mode)
    , m_add(new SidebarBarButton(QStringLiteral("plus"), this))
    , m_delete(new SidebarBarButton(QStringLiteral("minus"), this))
    , m_modeRemoval(new ModeRemoval(document, this))
{
    // A button disabled by its own press ("−" on the last deletable item) hands the keys to the
    // other one.
    setProperty(keyGroupProperty, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    layout->addWidget(m_add, 0, Qt::AlignVCenter);
    layout->addWidget(m_delete, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    connect(m_add, &QAbstractButton::clicked, this, [this] { add(); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { remove(); });
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

SidebarBottomBar::~SidebarBottomBar() = default;

void SidebarBottomBar::setMode(EditorMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // m_mode is a plain member, not part of the model, so its change has to be pushed to the
    // buttons here.
    m_binding->refreshNow();
}

void SidebarBottomBar::refresh()
{
    switch (m_mode) {
    case EditorMode::scenes:
        m_add->setText(localizedText("Add a scene or layer"), localizedText("Add"));
        m_delete->setText(QString::fromStdString(sidebarDeleteTooltip(m_document)));
        break;
    case EditorMode::data:
        m_add->setText(localizedText("New collection"));
        m_delete->setText(localizedText("Delete the selected collection"));
        break;
    case EditorMode::modes:
        m_add->setText(localizedText("Add a mode, e.g. a language"));
        m_delete->setText(localizedText("Delete the mode on show"));
        break;
    }
    m_delete->setEnabled(sidebarCanDelete(m_document, m_mode));
}

QMenu* SidebarBottomBar::openAddMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor color = WindowTheme::colors().label;
    menu->addAction(tintedSymbolIcon("number", color), localizedText("New Scene"), this, [this] { m_document.addScene(); });
    menu->addSeparator();
    // Read once as the menu opens: both layer actions need an existing selected scene and the base
    // mode, while New Scene needs neither.
    const bool canAddLayer = m_document.scene(m_document.selectedSceneID.get()) && m_document.modes->isBaseModeActive();
    QAction* device = menu->addAction(tintedSymbolIcon("iphone", color), localizedText("Add Device"), this, [this] { m_document.addDeviceLayer(); });
    device->setEnabled(canAddLayer);
    QAction* text = menu->addAction(tintedSymbolIcon("textformat", color), localizedText("Add Text"), this, [this] { m_document.addTextLayer(); });
    text->setEnabled(canAddLayer);
    // Opens above the button: a menu 90 high starts 90 over the button's top edge, so its lower
    // edge meets the button. popup() returns at once, so the caller gets the menu while it is
    // open.
    menu->popup(m_add->mapToGlobal(QPoint(0, -menu->sizeHint().height())));
    return menu;
}

void SidebarBottomBar::add()
{
    switch (m_mode) {
    case EditorMode::scenes:
        openAddMenu();
        break;
    case EditorMode::data:
        if (onNewCollection)
            onNewCollection();
        break;
    case EditorMode::modes:
        if (m_addingMode || !presentAddMode)
            return;
        // Set before the call, so a prompt that reports closing at once still leaves the flag
        // false. Until then further clicks are ignored. The prompt may outlive the bar, hence the
        // QPointer.
        m_addingMode = true;
        presentAddMode([self = QPointer<SidebarBottomBar>(this)] {
            if (self)
                self->m_addingMode = false;
        });
        break;
    }
}

void SidebarBottomBar::remove()
{
    // The button's enabled state dates from the last refresh, so the rule is checked against the
    // document as it is now.
    if (!sidebarCanDelete(m_document, m_mode))
        return;
    switch (m_mode) {
    case EditorMode::scenes:
        if (MockupScene::LayerList layers = m_document.selectedLayers(); !layers.empty())
            m_document.deleteLayers(layers);
        else
            m_document.deleteScenes(m_document.selectedScenes());
        break;
    case EditorMode::data:
        if (auto collection = m_document.collection(m_document.selectedCollectionID.get()); collection && onDeleteCollection)
            onDeleteCollection(*collection);
        break;
    case EditorMode::modes:
        m_modeRemoval->remove(m_document.modes->activeMode());
        break;
    }
}

} // namespace tolvo
