#pragma once

#include "model/MockupDocument.h"

#include <memory>
#include <string>

namespace tolvo::bench {

inline constexpr int layersPerScene = 5;
inline constexpr int modeCount = 10;
inline constexpr int collectionCount = 5;

// A project as a project file builds it: `sceneCount` scenes (a device and four texts each,
// every text customized in every other mode), `modeCount` modes and `collectionCount` collections
// of as many rows as scenes, handed to the document in one restore.
inline std::unique_ptr<MockupDocument> buildDocument(int sceneCount)
{
    auto document = std::make_unique<MockupDocument>(MockupDocument::SceneList {});
    for (int m = 1; m < modeCount; ++m)
        document->modes->addMode("Mode " + std::to_string(m), UUID());
    const auto modes = document->modes->modes.peek();

    MockupDocument::SceneList scenes;
    for (int s = 0; s < sceneCount; ++s) {
        auto scene = std::make_shared<MockupScene>("Scene " + std::to_string(s + 1), Point { s * 1520.0, 0 });
        MockupScene::LayerList layers = scene->baseLayers.peek();
        for (int t = 1; t < layersPerScene; ++t)
            layers.push_back(SceneLayer(scene->makeTextLayer()));
        scene->setLayers(layers);
        for (int m = 1; m < modeCount; ++m) {
            for (const SceneLayer& layer : layers) {
                if (layer.textLayer())
                    scene->setFork(layer.copy(layer.id()), modes[m].id);
            }
        }
        scenes.push_back(std::move(scene));
    }

    MockupDocument::CollectionList collections;
    for (int c = 0; c < collectionCount; ++c) {
        const auto fields = DataCollection::defaultFields();
        std::vector<DataRow> rows;
        for (int r = 0; r < sceneCount; ++r) {
            DataRow row { UUID(), {} };
            for (const DataMode& mode : modes)
                row.values[fields[0].id][mode.id] = DataValue::text("Headline " + mode.name);
            rows.push_back(std::move(row));
        }
        collections.push_back(std::make_shared<DataCollection>(UUID(), "Collection " + std::to_string(c + 1), document->modes, fields, std::move(rows)));
    }
    document->restore(std::move(scenes), std::move(collections), {});
    return document;
}

} // namespace tolvo::bench
