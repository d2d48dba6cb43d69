#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <array>
#include <memory>

namespace tolvo {

class MockupDocument;
class TextLayer;

// One of the eight handles of a text box: which edges it moves. fx −1 moves the left edge, 1 the
// right edge, 0 neither; fy likewise for the top and bottom edges (y grows downwards).
struct TextFrameHandle {
    int fx = 0;
    int fy = 0;
    friend bool operator==(const TextFrameHandle&, const TextFrameHandle&) = default;
};

// Corners and edge middles, top row first.
inline constexpr std::array<TextFrameHandle, 8> textFrameHandles { {
    { -1, -1 }, { 0, -1 }, { 1, -1 },
    { -1, 0 }, { 1, 0 },
    { -1, 1 }, { 0, 1 }, { 1, 1 },
} };

// A box never gets narrower or lower than this many scene pixels.
inline constexpr double minimumTextFrameSide = 20;

// Where the handle sits on an artboard at `zoom` points per scene pixel, for a box `frame` in
// scene pixels.
Point textFrameHandleCenter(const Rect& frame, TextFrameHandle handle, double zoom);

// The box after dragging `handle` by `translation` points from the box `start` (scene pixels):
// the dragged edges follow the pointer, the opposite ones stay, and no side drops below
// `minimumTextFrameSide`. Always computed from the start of the drag, so errors never add up.
Rect resizedTextFrame(const Rect& start, TextFrameHandle handle, Size translation, double zoom);

// Gives the layer the box `frame`: its content's width and height, then its centre, which is
// written only when it moves. Nothing else of the layer changes.
void setTextFrame(TextLayer& layer, const Rect& frame);

// The text layer that an edit from the canvas may change, after the fork gate: nothing while the
// user has still to confirm customizing it for the shown mode, else the layer the scene now
// shows under that id (a customized copy just made, where there is one), when it is text.
std::shared_ptr<TextLayer> prepareTextLayerEdit(MockupDocument& document, const UUID& sceneID, const UUID& layerID);

} // namespace tolvo
