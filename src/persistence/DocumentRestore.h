#pragma once

#include "model/ImageAsset.h"
#include "persistence/DocumentRecord.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;
class SceneLayer;

// A new document holding the record's content with the record's ids, its screenshots found among
// `images` and its linked layers showing their values; it shares nothing mutable with any other
// document. Records of earlier layouts are migrated first. Main thread; never fails: what cannot
// be used is dropped.
std::shared_ptr<MockupDocument> fromRecord(const DocumentRecord& record, const std::vector<ImageAsset>& images);

// Replaces the scenes, collections, modes and data images of `document` by the record's. The
// document and its modes object stay the same objects. Main thread.
void applyRecord(MockupDocument& document, const DocumentRecord& record);

// The steps of `applyRecord`. A layer record without its member yields none; forks of modes
// outside `modeIDs` are dropped.
std::shared_ptr<MockupScene> sceneFromRecord(const SceneRecord& record, MockupDocument& document, const std::unordered_set<UUID>& modeIDs);
std::optional<SceneLayer> layerFromRecord(const LayerRecord& record, MockupDocument& document);

} // namespace tolvo
