#pragma once

#include "model/SceneBackground.h"

#include <QBrush>
#include <QWidget>
#include <functional>
#include <vector>

namespace tolvo {

class PresetSwatch;
class ValueSlider;

// A preset gradient as a brush over whatever it fills, at the preset's own angle.
QBrush gradientBrush(const BackgroundGradient::LinearGradient& gradient);

// The preset gradients in five columns and the "Angle" slider. A preset is marked while its
// stops equal the shown gradient's, whatever the angle; it reports picks through `onChange`.
class BackgroundGradientPicker : public QWidget {
public:
    explicit BackgroundGradientPicker(QWidget* parent = nullptr);

    void setGradient(const BackgroundGradient& gradient);
    PresetSwatch* swatch(int index) const { return m_swatches.at(std::size_t(index)); }
    int swatchCount() const { return int(m_swatches.size()); }
    ValueSlider* angleSlider() const { return m_angle; }

    std::function<void(BackgroundGradient)> onChange;

private:
    BackgroundGradient m_gradient;
    std::vector<PresetSwatch*> m_swatches;
    ValueSlider* m_angle;
};

} // namespace tolvo
