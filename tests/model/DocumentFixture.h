#pragma once

#include "model/MockupDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvo::test {

// A scene of `layers` text layers at `position`, sized 100 × 100.
inline std::shared_ptr<MockupScene> makeScene(const std::string& name, int layers = 0, Point position = {}, SceneSize size = { 100, 100 })
{
    MockupScene::LayerList list;
    for (int i = 0; i < layers; ++i) {
        TextContent content = TextContent::defaultValue();
        content.text = name + " layer " + std::to_string(i);
        list.push_back(SceneLayer(std::make_shared<TextLayer>(UUID(), content, glm::vec2())));
    }
    return std::make_shared<MockupScene>(UUID(), name, SceneBackground::defaultValue(), LightSetup::softbox, std::move(list), position, size);
}

// A document of `count` scenes named S0, S1, … with `layers` layers each.
inline std::unique_ptr<MockupDocument> makeDocument(int count, int layers = 3)
{
    MockupDocument::SceneList scenes;
    for (int i = 0; i < count; ++i)
        scenes.push_back(makeScene("S" + std::to_string(i), layers, Point { i * 200.0, 0 }));
    return std::make_unique<MockupDocument>(std::move(scenes));
}

inline std::unordered_set<UUID> idsOf(const MockupDocument::SceneList& scenes)
{
    std::unordered_set<UUID> ids;
    for (const auto& scene : scenes)
        ids.insert(scene->id);
    return ids;
}

inline std::unordered_set<UUID> idsOf(const MockupScene::LayerList& layers)
{
    std::unordered_set<UUID> ids;
    for (const auto& layer : layers)
        ids.insert(layer.id());
    return ids;
}

} // namespace tolvo::test
