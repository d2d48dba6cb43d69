#pragma once

#include "inspector/LayerReference.h"
#include "ui/PanelSection.h"

#include <memory>

namespace tolvo {

class PanelActionButton;
class ValueSlider;
struct SceneSize;

// A slider's bounds in scene pixels; a range that would start above its end (a scene narrower
// or lower than the smallest box) is not offered.
struct TextFrameRange {
    float lower = 0;
    float upper = 0;
    bool isEnabled = true;
    friend bool operator==(const TextFrameRange&, const TextFrameRange&) = default;
};

struct TextFrameRanges {
    TextFrameRange x, y, width, height;
    friend bool operator==(const TextFrameRanges&, const TextFrameRanges&) = default;
};

// The box's smallest side.
inline constexpr float textFrameMinimumSide = 20;

// The ranges of the frame's sliders for a scene of this size.
TextFrameRanges textFrameRanges(const SceneSize& size);

// The "Frame" section of a text layer: the box's centre and size in scene pixels, within the
// scene as it is sized now, and a button that centres the box across the scene.
class TextFrameSection : public PanelSection {
public:
    TextFrameSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);

    ValueSlider* xSlider() const { return m_x; }
    ValueSlider* ySlider() const { return m_y; }
    ValueSlider* widthSlider() const { return m_width; }
    ValueSlider* heightSlider() const { return m_height; }
    PanelActionButton* centerButton() const { return m_center; }

private:
    void refresh();
    void centerHorizontally();

    LayerReference m_layer;
    ValueSlider* m_x;
    ValueSlider* m_y;
    ValueSlider* m_width;
    ValueSlider* m_height;
    PanelActionButton* m_center;
};

} // namespace tolvo
