/*
 * Pairs a scene with a row by position, recognising the scene by its id.
 */
#include "inspector/SceneRowChoice.h"

#include "model/MockupDocument.h"

#include <algorithm>

namespace tolvo {

std::optional<SceneRowLink> rowLinkForCollection(const MockupDocument& document, const MockupScene& scene, const DataCollection& collection)
{
    const auto& rows = collection.rows.get();
    if (rows.empty())
        return std::nullopt;
    const auto& scenes = document.scenes.get();
    const auto found = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s->id == scene.id; });
    const std::size_t position = found == scenes.end() ? 0 : std::size_t(found - scenes.begin());
    // With 3 rows, the scene at index 1 gets row 1 and one at index 5 gets row 2; the empty check
    // above keeps size() - 1 from wrapping.
    return SceneRowLink { collection.id, rows[std::min(position, rows.size() - 1)].id };
}

} // namespace tolvo
