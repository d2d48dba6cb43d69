#pragma once

#include "inspector/LayerReference.h"
#include "model/DeviceSpec.h"
#include "ui/PanelSection.h"

#include <vector>

class QMenu;

namespace tolvo {

class PanelMenuField;

// The catalog's devices of one family, in catalog order.
std::vector<DeviceSpec> deviceSpecsOfFamily(DeviceSpec::Family family);
// A model's menu title: its name, two spaces and its size ("iPhone 17 Pro Max  6.9″").
QString deviceModelMenuTitle(const DeviceSpec& spec);

// The "Device" section of a device layer: the model menu, grouped by family. The model changes
// only through the layer's own operation, which carries the frame finish over.
class ModelSection : public PanelSection {
public:
    ModelSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);

    PanelMenuField* modelField() const { return m_field; }

private:
    void refresh();
    void buildMenu(QMenu& menu);

    LayerReference m_layer;
    PanelMenuField* m_field;
};

} // namespace tolvo
