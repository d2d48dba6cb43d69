#pragma once

#include "model/ImageAsset.h"
#include "persistence/DocumentRecord.h"

#include <optional>
#include <set>
#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;
class SceneLayer;

// Everything a project file keeps of the document, and nothing else: what is saved, what an undo
// step restores and what a detached copy holds. Reads every saved value through the observed
// properties, so running it inside observation tracking subscribes to exactly the saved state.
// Side effect: each device screenshot it meets is put into the document's (unobserved) image
// archive, so undo steps and copies find it later. Main thread.
DocumentRecord makeRecord(MockupDocument& document);

// The document's images that `record` lists, in its order, from the images in use or else the
// archive; ids found in neither are skipped.
std::vector<ImageAsset> assetsForRecord(const MockupDocument& document, const DocumentRecord& record);

// The steps of `makeRecord`; `usedImages` gathers the ids of the screenshots met.
LayerRecord makeLayerRecord(MockupDocument& document, const SceneLayer& layer, std::set<UUID>& usedImages);
// The customized layers of `scene` in mode order and, within a mode, base-layer order; none when
// there are none.
std::optional<std::vector<ForkRecord>> makeForkRecords(MockupDocument& document, const MockupScene& scene, std::set<UUID>& usedImages);

} // namespace tolvo
