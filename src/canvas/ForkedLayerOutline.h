#pragma once

#include "canvas/ArtboardLayerOutline.h"

#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;

// The dashed outline of a customized layer on an artboard at `scale` points per scene pixel: the
// layer's frame scaled about the artboard's origin and grown by 3 points on every side; null for
// a null frame.
Rect forkedLayerOutlineRect(const Rect& frame, double scale);

// The layers an artboard outlines as customized, bottom to top: in a mode other than the default
// one, the visible layers of the scene's stack that have a customized copy for it; none else.
std::vector<UUID> forkedOutlineLayerIDs(const MockupDocument& document, const MockupScene& scene);

// The dashed accent outline around one layer customized for the shown mode; hidden from
// accessibility.
class ForkedLayerOutline : public ArtboardLayerOutline {
public:
    ForkedLayerOutline(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tolvo
