#pragma once

#include "data/DataLink.h"

#include <optional>

namespace tolvo {

class DataCollection;
class MockupDocument;
class MockupScene;

// The row link that choosing `collection` gives the scene: the row at the scene's position in
// the document (its last row for scenes past the end, the first for a scene not in the
// document); none when the collection has no rows.
std::optional<SceneRowLink> rowLinkForCollection(const MockupDocument& document, const MockupScene& scene, const DataCollection& collection);

} // namespace tolvo
