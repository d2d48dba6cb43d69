#pragma once

#include "inspector/LayerReference.h"
#include "model/DeviceAppearance.h"
#include "model/DeviceFinish.h"
#include "ui/PanelSection.h"

#include <array>
#include <vector>

class QGridLayout;
class QLabel;

namespace tolvo {

class ColorWell;
class PresetSwatch;

// The three colours of a finish swatch's diagonal fill, from a frame colour c: a lighter tone
// (c × 1.08 + 0.06, at most 1), c itself, and a darker one (c × 0.82).
std::array<Color, 3> frameSwatchStops(const Color& frameColor);
// What the section's caption says: the name of the finish the colours match exactly, else the
// frame colour as "#RRGGBB".
QString frameColorCaption(const DeviceAppearance& appearance);

// The "Frame" section of a device layer: a swatch per finish its model offers, and a colour well
// for any other frame colour, with the finish name or hex value beside it.
class FrameSection : public PanelSection {
public:
    FrameSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);

    int swatchCount() const { return int(m_swatches.size()); }
    PresetSwatch* swatch(int index) const { return m_swatches.at(std::size_t(index)); }
    // Where a swatch stands in the four-column grid (row, column).
    std::pair<int, int> swatchCell(int index) const;
    ColorWell* colorWell() const { return m_well; }
    QLabel* captionLabel() const { return m_caption; }

private:
    void refresh();
    void rebuildSwatches(const std::vector<DeviceFinish>& finishes);
    void setAppearance(const DeviceAppearance& appearance);

    LayerReference m_layer;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    std::vector<DeviceFinish> m_finishes;
    std::vector<PresetSwatch*> m_swatches;
    ColorWell* m_well;
    QLabel* m_caption;
};

} // namespace tolvo
