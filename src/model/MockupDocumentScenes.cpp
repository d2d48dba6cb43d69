#include "model/IdentifiedMove.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

namespace {

Rect frame(const MockupScene& scene)
{
    const Point origin = scene.position.get();
    const SceneSize size = scene.size.get();
    return Rect(origin.x, origin.y, static_cast<double>(size.width), static_cast<double>(size.height));
}

// The insertion point right after `index`, or the end when there is none.
std::ptrdiff_t after(std::optional<std::size_t> index, std::size_t count)
{
    return static_cast<std::ptrdiff_t>(index ? *index + 1 : count);
}

} // namespace

std::shared_ptr<MockupScene> MockupDocument::addScene()
{
    const std::string name = nextSceneName();
    const Point position = newScenePosition();
    auto scene = std::make_shared<MockupScene>(name, position);
    if (!modes->isBaseModeActive())
        scene->shownModeID.set(modes->activeMode().id);
    if (const auto primary = this->scene(selectedSceneID.get())) {
        const SceneSize size = primary->size.get();
        scene->resize(size.width, size.height);
    }
    insertScene(scene);
    return scene;
}

std::string MockupDocument::nextSceneName() const
{
    std::unordered_set<std::string> names;
    for (const auto& scene : scenes.get())
        names.insert(scene->name.get());
    for (auto n = static_cast<long long>(scenes.get().size()) + 1;; ++n) {
        std::string candidate = localized("Scene %lld", n);
        if (!names.contains(candidate))
            return candidate;
    }
}

Point MockupDocument::newScenePosition(const MockupScene* reference) const
{
    std::shared_ptr<MockupScene> fallback;
    if (!reference) {
        fallback = scene(selectedSceneID.get());
        if (!fallback && !scenes.get().empty())
            fallback = scenes.get().back();
        reference = fallback.get();
    }
    if (!reference)
        return Point { 0, 0 };
    const Rect r = frame(*reference);
    // The row: every scene overlapping the reference vertically, touching edges not counted.
    std::optional<double> rowMaxX;
    for (const auto& scene : scenes.get()) {
        const Rect other = frame(*scene);
        if (other.maxY() > r.minY() && r.maxY() > other.minY())
            rowMaxX = std::max(rowMaxX.value_or(other.maxX()), other.maxX());
    }
    return Point { rowMaxX.value_or(r.maxX()) + 200, r.minY() };
}

void MockupDocument::insertScene(const std::shared_ptr<MockupScene>& newScene)
{
    const auto index = sceneIndex(selectedSceneID.get());
    scenes.mutate([&](SceneList& list) { list.insert(list.begin() + after(index, list.size()), newScene); });
    select(newScene->id, topLayerID(*newScene));
}

std::shared_ptr<MockupScene> MockupDocument::duplicateScene(const MockupScene& source)
{
    const Point position = newScenePosition(&source);
    auto copy = source.duplicate(localized("%@ Copy", source.name.get()), position);
    const auto index = sceneIndex(source.id);
    scenes.mutate([&](SceneList& list) { list.insert(list.begin() + after(index, list.size()), copy); });
    return copy;
}

MockupDocument::SceneList MockupDocument::duplicateScenes(const SceneList& list)
{
    // A copy of the list: the caller may pass `scenes` itself, which each insertion changes.
    const SceneList sources = list;
    SceneList copies;
    for (const auto& source : sources)
        copies.push_back(duplicateScene(*source));
    if (!copies.empty())
        selectScenes(copies);
    return copies;
}

bool MockupDocument::canDeleteScenes(const SceneList& list) const
{
    if (list.empty())
        return false;
    std::unordered_set<UUID> ids;
    for (const auto& scene : list)
        ids.insert(scene->id);
    const SceneList& all = scenes.get();
    return std::any_of(all.begin(), all.end(), [&](const auto& scene) { return !ids.contains(scene->id); });
}

void MockupDocument::deleteScenes(const SceneList& list)
{
    if (!canDeleteScenes(list))
        return;
    std::unordered_set<UUID> ids;
    for (const auto& scene : list)
        ids.insert(scene->id);
    const SceneList& all = scenes.get();
    const auto first = std::find_if(all.begin(), all.end(), [&](const auto& scene) { return ids.contains(scene->id); });
    if (first == all.end())
        return;
    const auto firstIndex = static_cast<std::size_t>(first - all.begin());
    scenes.mutate([&](SceneList& scenes) { std::erase_if(scenes, [&](const auto& scene) { return ids.contains(scene->id); }); });
    if (const auto primary = selectedSceneID.get(); primary && ids.contains(*primary)) {
        const SceneList& remaining = scenes.get();
        select(remaining[std::min(firstIndex, remaining.size() - 1)]->id, std::nullopt);
    } else {
        repairSelection();
    }
}

void MockupDocument::clearGuides()
{
    for (const auto& scene : selectedScenes()) {
        if (!scene->rulerGuides.get().empty())
            scene->rulerGuides.set({});
    }
}

void MockupDocument::moveScenes(const std::vector<UUID>& sceneIDs, std::int64_t destination)
{
    SceneList reordered = scenes.get();
    const SceneList moved = moveIdentifiedElements(std::unordered_set<UUID>(sceneIDs.begin(), sceneIDs.end()), destination, reordered,
        [](const std::shared_ptr<MockupScene>& scene) { return scene->id; });
    if (moved.empty())
        return;
    scenes.mutate([&](SceneList& list) { list = std::move(reordered); });
    const auto primary = selectedSceneID.get();
    const auto kept = std::find_if(moved.begin(), moved.end(), [&](const auto& scene) { return scene->id == primary; });
    selectScenes(moved, kept != moved.end() ? kept->get() : nullptr);
}

Rect MockupDocument::contentBounds() const
{
    const SceneList& all = scenes.get();
    const bool anyVisible = std::any_of(all.begin(), all.end(), [](const auto& scene) { return scene->isVisible.get(); });
    Rect bounds = Rect::null();
    for (const auto& scene : all) {
        if (!anyVisible || scene->isVisible.get())
            bounds = bounds.united(frame(*scene));
    }
    return bounds;
}

} // namespace tolvo
