#pragma once

#include "inspector/LayerReference.h"
#include "ui/PanelSection.h"

#include <array>

namespace tolvo {

class DegreeField;
class PanelActionButton;
class PanelIconButton;
class RotationSphere;
class ValueSlider;

// The "Transform" section of a device layer: yaw, pitch and roll fields beside the rotation
// sphere, Reset Rotation, the pan and depth sliders and Reset Placement.
class TransformSection : public PanelSection {
public:
    TransformSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID,
        QWidget* parent = nullptr);

    // Yaw, pitch and roll, in the order they stand.
    DegreeField* degreeField(int index) const { return m_fields.at(std::size_t(index)); }
    RotationSphere* sphere() const { return m_sphere; }
    PanelIconButton* resetRotationButton() const { return m_resetRotation; }
    // Pan X, Pan Y and Depth.
    ValueSlider* slider(int index) const { return m_sliders.at(std::size_t(index)); }
    PanelActionButton* resetPlacementButton() const { return m_resetPlacement; }

private:
    void refresh();
    // Writes the layer's transform as `edit` changes it, through the setter that compares.
    template <class Edit>
    void editTransform(Edit&& edit);

    LayerReference m_layer;
    std::array<DegreeField*, 3> m_fields {};
    RotationSphere* m_sphere;
    PanelIconButton* m_resetRotation;
    std::array<ValueSlider*, 3> m_sliders {};
    PanelActionButton* m_resetPlacement;
};

} // namespace tolvo
