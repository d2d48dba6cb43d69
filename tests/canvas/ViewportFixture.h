#pragma once

#include "model/DeviceLayer.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "persistence/DocumentHistory.h"
#include "platform/clock/ManualClock.h"
#include "platform/document/UndoManager.h"
#include "support/TestSupport.h"

#include <memory>

namespace tolvo::test {

// A project of two scenes, each of a device under a headline, with an undo history on a clock
// the test moves by hand.
struct ViewportProject {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MockupDocument> document;
    std::shared_ptr<UndoManager> undoManager = std::make_shared<UndoManager>();
    std::unique_ptr<DocumentHistory> history;

    ViewportProject()
    {
        MockupDocument::SceneList scenes;
        for (int index = 0; index < 2; ++index) {
            auto headline = std::make_shared<TextLayer>(UUID(), TextContent::defaultValue(), glm::vec2(660, 300));
            auto device = MockupScene::makeDefaultDeviceLayer();
            scenes.push_back(std::make_shared<MockupScene>(UUID(), "Scene " + std::to_string(index + 1),
                SceneBackground::defaultValue(), LightSetup::softbox,
                MockupScene::LayerList { SceneLayer(device), SceneLayer(headline) }, Point { 1400.0 * index, 0 },
                MockupScene::defaultSize));
        }
        document = std::make_shared<MockupDocument>(scenes);
        history = std::make_unique<DocumentHistory>(document, undoManager, clock);
    }

    std::shared_ptr<MockupScene> scene(int index) const { return document->scenes.get()[std::size_t(index)]; }
    DeviceLayer& device(int index) const { return *scene(index)->layers()[0].deviceLayer(); }
    TextLayer& headline(int index) const { return *scene(index)->layers()[1].textLayer(); }

    // Lets the current burst of edits settle into one undo step.
    void settle()
    {
        drainEvents();
        clock->advance(std::chrono::seconds(1));
        drainEvents();
    }
};

} // namespace tolvo::test
