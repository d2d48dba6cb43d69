#include "ui/ColorSwatchPicker.h"

#include "ui/ColorConversions.h"
#include "ui/ColorWell.h"
#include "ui/PresetSwatch.h"
#include "ui/TextStyle.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace tolvo {

QString colorDisplayName(const std::vector<NamedColor>& presets, const Color& color)
{
    for (const NamedColor& preset : presets) {
        if (preset.color == color)
            return QString::fromStdString(preset.name);
    }
    return QString::fromStdString(colorHexString(color));
}

ColorSwatchPicker::ColorSwatchPicker(std::vector<NamedColor> presets, std::string_view customLabelKey, SwatchGridColumns columns, QWidget* parent)
    : QObject(parent)
    , m_presets(std::move(presets))
    , m_columns(columns)
{
    m_grid = new QWidget(parent);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setHorizontalSpacing(columns.spacing);
    m_gridLayout->setVerticalSpacing(4);

    m_customRow = new QWidget(parent);
    auto* row = new QHBoxLayout(m_customRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_well = new ColorWell(customLabelKey, m_customRow);
    m_well->onChange = [this](Color color) {
        if (onChange)
            onChange(color);
    };
    m_well->onBeginEditing = [this] { return onBeginEditing ? onBeginEditing() : std::function<void()>(); };
    m_name = new QLabel(m_customRow);
    m_name->setTextFormat(Qt::PlainText);
    QFont mono = textStyleFont(TextStyle::caption);
    mono.setFamilies({ "DejaVu Sans Mono", "monospace" });
    mono.setStyleHint(QFont::Monospace);
    m_name->setFont(mono);
    m_name->setForegroundRole(QPalette::PlaceholderText);
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_well);
    row->addStretch(1);
    row->addWidget(m_name);
    rebuildGrid();
}

void ColorSwatchPicker::addTo(QBoxLayout* layout)
{
    layout->addWidget(m_grid);
    layout->addWidget(m_customRow);
}

void ColorSwatchPicker::setPresets(std::vector<NamedColor> presets)
{
    m_presets = std::move(presets);
    rebuildGrid();
}

void ColorSwatchPicker::setColor(const Color& color)
{
    m_color = color;
    m_well->setColor(color);
    updateSelection();
}

void ColorSwatchPicker::rebuildGrid()
{
    for (PresetSwatch* swatch : m_swatches)
        delete swatch;
    m_swatches.clear();
    const int columns = std::max(1, m_columns.count);
    for (std::size_t i = 0; i < m_presets.size(); ++i) {
        const NamedColor& preset = m_presets[i];
        auto* swatch = new PresetSwatch(QString::fromStdString(preset.name), colorFromComponents(preset.color), m_grid);
        const Color presetColor = preset.color;
        connect(swatch, &QAbstractButton::clicked, this, [this, presetColor] {
            if (onChange)
                onChange(presetColor);
        });
        m_gridLayout->addWidget(swatch, int(i) / columns, int(i) % columns);
        m_swatches.push_back(swatch);
    }
    for (int c = 0; c < columns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
    updateSelection();
}

void ColorSwatchPicker::updateSelection()
{
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        m_swatches[i]->setSelected(m_presets[i].color == m_color);
    m_name->setText(colorDisplayName(m_presets, m_color));
}

} // namespace tolvo
