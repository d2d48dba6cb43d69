#pragma once

#include "model/SceneLayer.h"
#include "platform/geometry/Geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvo {

class MockupScene;
class Pasteboard;

// Copied layers, held in this running application only. The system clipboard receives their names
// under a private type and the texts of text layers as plain text, for other applications; it never
// carries the layers themselves, so nothing another process put there becomes a layer. The held
// layers can be pasted only while the clipboard has not changed since the copy. Main thread only.
class LayerClipboard {
public:
    static constexpr std::string_view pasteboardType = "application/x-dev.fernhollow.tolvo.layers";

    // The one clipboard of the application, over the system clipboard.
    static LayerClipboard& shared();

    explicit LayerClipboard(Pasteboard& pasteboard) : pasteboard(pasteboard) {}
    LayerClipboard(const LayerClipboard&) = delete;
    LayerClipboard& operator=(const LayerClipboard&) = delete;

    // Copies of the layers as they were at the copy, each under a new id.
    std::vector<SceneLayer> layers;
    // The pixel size of the scene they came from.
    Size sourceCanvas;
    // The clipboard's change count right after the copy.
    std::optional<std::int64_t> changeCount;
    Pasteboard& pasteboard;

    // Holds copies of `layers` (a copy of nothing changes nothing) and puts their names and texts
    // on the system clipboard.
    void write(const std::vector<SceneLayer>& copied, const MockupScene& source);
    // Whether there are layers to paste and the clipboard still holds their copy.
    bool canRead() const;
    // New copies for `target`, text layers placed in proportion to its size; empty when there is
    // nothing to paste.
    std::vector<SceneLayer> read(const MockupScene& target) const;
};

} // namespace tolvo
