/*
 * Shows the active mode's name as the field's value and offers a menu with one checkable item per
 * mode. The binding reruns refresh() for the value, while the menu is filled by the builder handed
 * over in the constructor, which reads the modes at that moment. A chosen item goes to
 * switchToMode() and does not set the field's value itself.
 */
#include "dataui/ModeMenuField.h"

#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "sidebar/SceneTreeMenus.h"
#include "ui/ModelBinding.h"
#include "ui/PanelText.h"

#include <QActionGroup>
#include <QMenu>

namespace tolvo {

ModeMenuField::ModeMenuField(MockupDocument& document, QWidget* parent)
    : PanelMenuField("Mode", parent)
    , m_document(document)
{
    setSystemImage(QStringLiteral("globe"));
    setMenuBuilder([this](QMenu& menu) { buildMenu(menu); });
    ModelBinding::bind(this, [this] { refresh(); });
}

void ModeMenuField::refresh()
{
    setValue(QString::fromStdString(m_document.modes->activeMode().name));
}

void ModeMenuField::buildMenu(QMenu& menu)
{
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    const UUID active = m_document.modes->activeModeID.get();
    // A name cut short is said whole in its item's tooltip.
    menu.setToolTipsVisible(true);
    for (const DataMode& mode : m_document.modes->modes.get()) {
        const std::string shown = shortenedName(mode.name);
        QAction* item = menu.addAction(mnemonicSafe(QString::fromStdString(shown)));
        if (shown != mode.name)
            item->setToolTip(plainTooltip(QString::fromStdString(mode.name)));
        item->setCheckable(true);
        item->setChecked(mode.id == active);
        group->addAction(item);
        // Copied for the handler, which runs after the loop, when `mode` no longer exists.
        const UUID id = mode.id;
        connect(item, &QAction::triggered, &menu, [this, id](bool on) {
            // Choosing the checked mode again changes nothing.
            if (on)
                switchToMode(m_document, id);
        });
    }
}

} // namespace tolvo
