#include "inspector/ModelSection.h"

#include "model/DeviceLayer.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelField.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/WindowTheme.h"

#include <QMenu>

namespace tolvo {

std::vector<DeviceSpec> deviceSpecsOfFamily(DeviceSpec::Family family)
{
    std::vector<DeviceSpec> specs;
    for (const DeviceSpec& spec : DeviceSpec::all()) {
        if (spec.family() == family)
            specs.push_back(spec);
    }
    return specs;
}

QString deviceModelMenuTitle(const DeviceSpec& spec)
{
    return QString::fromStdString(localized("%@  %@", spec.displayName, spec.sizeLabel()));
}

ModelSection::ModelSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Device", "iphone.gen3", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_field(new PanelMenuField("Model"))
{
    m_field->setMenuBuilder([this](QMenu& menu) { buildMenu(menu); });
    addRow(m_field);
    ModelBinding::bind(this, [this] { refresh(); });
}

void ModelSection::refresh()
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    if (!layer)
        return;
    const DeviceSpec& spec = layer->spec.get();
    const QString symbol = QString::fromStdString(spec.symbolName());
    setSystemImage(symbol);
    m_field->setValue(QString::fromStdString(spec.displayName));
    m_field->setSystemImage(symbol);
    m_field->setDetail(QString::fromStdString(spec.sizeLabel()));
}

void ModelSection::buildMenu(QMenu& menu)
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    if (!layer)
        return;
    const DeviceSpec current = layer->spec.peek();
    const QColor iconColor = WindowTheme::colors().label;
    for (DeviceSpec::Family family : allDeviceFamilies) {
        menu.addSection(mnemonicSafe(QString::fromStdString(displayName(family))));
        for (const DeviceSpec& spec : deviceSpecsOfFamily(family)) {
            QAction* item = menu.addAction(tintedSymbolIcon(QString::fromStdString(spec.symbolName()), iconColor),
                mnemonicSafe(deviceModelMenuTitle(spec)));
            item->setCheckable(true);
            item->setChecked(spec == current);
            item->setData(QString::fromStdString(spec.identifier));
            QObject::connect(item, &QAction::triggered, &menu, [this, spec](bool on) {
                // Choosing the checked model again turns the item off and changes nothing.
                if (!on)
                    return;
                if (auto target = m_layer.device())
                    target->changeSpec(spec);
            });
        }
    }
}

} // namespace tolvo
