/*
 * Offers the preset gradients as swatches and an angle slider for the shown gradient. Picks and
 * slider moves only report through onChange; m_gradient and the marked swatch change when the
 * owner calls setGradient. Swatches and presets share their order, which setGradient relies on to
 * compare them by index.
 */
#include "inspector/BackgroundGradientPicker.h"

#include "ui/PresetSwatch.h"
#include "ui/ValueSlider.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvo {

namespace {

constexpr int presetColumns = 5;

} // namespace

QBrush gradientBrush(const BackgroundGradient::LinearGradient& gradient)
{
    QLinearGradient linear(gradient.startX, gradient.startY, gradient.endX, gradient.endY);
    // The start and end points are fractions of the filled shape's box, so one brush fits any
    // size.
    linear.setCoordinateMode(QGradient::ObjectBoundingMode);
    // QGradient ignores a stop outside 0 to 1; clamping keeps it, so a location of 1.2 becomes 1.
    for (const auto& stop : gradient.stops)
        linear.setColorAt(std::clamp(stop.location, 0.0, 1.0), QColor::fromRgbF(float(stop.red), float(stop.green), float(stop.blue), float(stop.opacity)));
    return QBrush(linear);
}

BackgroundGradientPicker::BackgroundGradientPicker(QWidget* parent) : QWidget(parent), m_angle(new ValueSlider("Angle", "°", 0))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(4);
    const auto& presets = BackgroundPresets::gradients();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const BackgroundPresets::NamedGradient& preset = presets[i];
        auto* swatch = new PresetSwatch(QString::fromStdString(preset.name), gradientBrush(preset.gradient.linearGradient()), grid);
        // Reports the whole preset, so a pick replaces the current angle with the preset's own.
        QObject::connect(swatch, &QAbstractButton::clicked, this, [this, gradient = preset.gradient] {
            if (onChange)
                onChange(gradient);
        });
        // Fills row by row: preset 7 lands in row 1, column 2.
        gridLayout->addWidget(swatch, int(i) / presetColumns, int(i) % presetColumns);
        m_swatches.push_back(swatch);
    }
    // Equal stretch shares the width evenly among the columns.
    for (int c = 0; c < presetColumns; ++c)
        gridLayout->setColumnStretch(c, 1);
    layout->addWidget(grid);

    m_angle->setRange(0, 360);
    m_angle->onChange = [this](float angle) {
        // Starts from the shown gradient, so a turn of the angle keeps its stops.
        BackgroundGradient changed = m_gradient;
        changed.angle = angle;
        if (onChange)
            onChange(changed);
    };
    layout->addWidget(m_angle);
}

void BackgroundGradientPicker::setGradient(const BackgroundGradient& gradient)
{
    m_gradient = gradient;
    const auto& presets = BackgroundPresets::gradients();
    for (std::size_t i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->setSelected(presets[i].gradient.stops == gradient.stops);
    m_angle->setValue(gradient.angle);
}

} // namespace tolvo
