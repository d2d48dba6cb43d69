#pragma once

#include "model/Color.h"
#include "model/NamedColor.h"

#include <QObject>
#include <functional>
#include <string_view>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QWidget;

namespace tolvo {

class ColorWell;
class PresetSwatch;

// The swatch grid's columns: how many, and the space between them.
struct SwatchGridColumns {
    int count = 8;
    int spacing = 4;
};

// The name shown for a colour: the first preset of exactly that colour, else its hex text.
QString colorDisplayName(const std::vector<NamedColor>& presets, const Color& color);

// A grid of preset swatches and a row with a custom colour well and the colour's name. It adds
// its two parts to the caller's stack and never changes the colour itself: it reports picks
// through `onChange` and shows what its host passes back.
class ColorSwatchPicker : public QObject {
    Q_OBJECT

public:
    ColorSwatchPicker(std::vector<NamedColor> presets, std::string_view customLabelKey, SwatchGridColumns columns, QWidget* parent);

    void addTo(QBoxLayout* layout);
    void setColor(const Color& color);
    void setPresets(std::vector<NamedColor> presets);

    QWidget* grid() const { return m_grid; }
    QWidget* customRow() const { return m_customRow; }
    ColorWell* well() const { return m_well; }
    QLabel* nameLabel() const { return m_name; }
    PresetSwatch* swatch(int index) const { return m_swatches.at(index); }
    int swatchCount() const { return int(m_swatches.size()); }

    std::function<void(Color)> onChange;
    // The well's: called as its dialog opens, and what it returns is what Cancel runs.
    std::function<std::function<void()>()> onBeginEditing;

private:
    void rebuildGrid();
    void updateSelection();

    std::vector<NamedColor> m_presets;
    Color m_color { 0, 0, 0 };
    SwatchGridColumns m_columns;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    std::vector<PresetSwatch*> m_swatches;
    QWidget* m_customRow;
    ColorWell* m_well;
    QLabel* m_name;
};

} // namespace tolvo
