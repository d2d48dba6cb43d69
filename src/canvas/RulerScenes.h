#pragma once

#include "canvas/RulerViewport.h"
#include "model/SnapGuide.h"
#include "platform/geometry/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;

// What the rulers read of the project, in canvas units. Each reads the model under observation.

// The top-left corner of the primary selected scene, which the rulers count from; the canvas
// origin when no scene is selected.
Point rulerOrigin(const MockupDocument& document);

// The scene a guide dragged out of a ruler lands on: the last visible, unlocked scene in
// document order whose rectangle holds the point (its right and bottom edges excluded).
std::shared_ptr<MockupScene> sceneAtCanvasPoint(const MockupDocument& document, Point point);

// The selected layers' bounds on the canvas (hidden ones included; devices by their projected
// frame), else the selected scenes' union; the null rectangle when nothing is selected.
Rect selectionCanvasBounds(const MockupDocument& document);

// The parts of the top and left strips that mark the selection, in view points; empty
// rectangles where the selection lies outside a strip.
struct RulerBands {
    Rect top;
    Rect left;
};
RulerBands rulerBands(const Rect& selection, const RulerViewport& viewport);

// A guide being dragged out of a ruler: its axis and the pointer in the canvas view.
struct NewRulerGuide {
    SnapGuide::Axis axis = SnapGuide::Axis::horizontal;
    Point location;

    friend bool operator==(const NewRulerGuide&, const NewRulerGuide&) = default;
};

struct Segment {
    Point from;
    Point to;

    friend bool operator==(const Segment&, const Segment&) = default;
};

// What the rulers draw for guides on the move, in view points.
struct RulerGuidePreview {
    // Dashed lines from a ruler to a guide being dragged on its scene, or to the new guide.
    std::vector<Segment> leaders;
    // The new guide across the scene it would land on, at its whole pixel.
    std::optional<Segment> guide;
    // The new guide over no scene that would take it: faint, across the whole view.
    std::optional<Segment> strayGuide;
    // The new guide's position in its scene and where its label's top-left corner goes.
    std::optional<double> label;
    Point labelOrigin;
};

RulerGuidePreview rulerGuidePreview(const MockupDocument& document, const RulerViewport& viewport,
                                    const std::optional<NewRulerGuide>& newGuide);

// Where a guide released at `location` goes: its scene and its distance from the scene's top
// (horizontal) or left (vertical) edge in scene pixels, not yet rounded.
struct RulerDrop {
    std::shared_ptr<MockupScene> scene;
    double position = 0;
};
std::optional<RulerDrop> rulerDrop(const MockupDocument& document, const RulerViewport& viewport,
                                   const NewRulerGuide& guide);

} // namespace tolvo
