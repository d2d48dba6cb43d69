#pragma once

#include "canvas/ViewportSession.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "persistence/DocumentHistory.h"
#include "platform/clock/ManualClock.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/UndoManager.h"
#include "platform/gpu/Device.h"
#include "support/TestSupport.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tolvo::test {

// A project with the modes EN (default) and DE, DE shown: one scene of 1320 × 2868 pixels with
// its default device and a headline "Title" on top; an undo history on a manual clock watches it
// and the preferences are a file of the fixture's own, with the fork question on.
class ModesFixture {
public:
    ModesFixture()
    {
        ViewportSession::setDeviceSource([] { return std::shared_ptr<gpu::Device>(); });
        UserDefaults::useFileForStandard(m_defaultsDir.path() / "defaults.ini");
        UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, false);
        TextContent content;
        content.text = "Title";
        content.width = 1100;
        content.height = 280;
        headlineID = UUID();
        document->addLayer(SceneLayer(std::make_shared<TextLayer>(headlineID, content, glm::vec2(660, 500))), scene());
        deviceID = scene().baseLayers.peek()[0].id();
        en = document->modes->baseMode().id;
        de = document->addMode("DE", std::nullopt, UUID()).id;
        document->modes->renameMode(en, "EN");
        show(de);
        history = std::make_unique<DocumentHistory>(document, undo, clock);
    }
    ~ModesFixture() { ViewportSession::setDeviceSource({}); }

    MockupScene& scene() const { return *document->scenes.peek()[0]; }
    // The headline as the scene shows it now (a customized copy in another mode).
    TextLayer& headline() const { return *scene().findLayer(headlineID)->textLayer(); }
    bool isCustomized(const UUID& layerID) const { return scene().hasFork(layerID, de); }

    std::vector<std::string> modeNames() const
    {
        std::vector<std::string> names;
        for (const DataMode& mode : document->modes->modes.get())
            names.push_back(mode.name);
        return names;
    }

    void show(const UUID& mode)
    {
        document->modes->selectMode(mode);
        document->applyActiveMode();
    }

    // A collection "Texts" (a localized "title", a shared "shot" image) of three rows: "Hello" /
    // "Hallo", "Only English" with DE empty, and one empty in every mode.
    void addTexts()
    {
        texts = document->addCollection("Texts", { DataField { UUID(), "title", DataFieldType::text, true },
                                                     DataField { UUID(), "shot", DataFieldType::image, false } });
        titleField = texts->fields.peek()[0].id;
        shotField = texts->fields.peek()[1].id;
        rows[0] = texts->rows.peek()[0].id;
        for (int i = 1; i < 3; ++i) {
            rows[i] = UUID();
            texts->insertRow(DataRow { rows[i], {} });
        }
        texts->setValue(DataValue::text("Hello"), rows[0], titleField, en);
        texts->setValue(DataValue::text("Hallo"), rows[0], titleField, de);
        texts->setValue(DataValue::text("Only English"), rows[1], titleField, en);
    }

    // Lets the model's observers and posted work run and closes the undo burst.
    void settle()
    {
        drainEvents();
        clock->advance(std::chrono::seconds(1));
        drainEvents();
    }

    std::shared_ptr<MockupDocument> document = std::make_shared<MockupDocument>();
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<DocumentHistory> history;
    UUID headlineID, deviceID, en, de;
    std::shared_ptr<DataCollection> texts;
    UUID titleField, shotField;
    UUID rows[3];

private:
    TemporaryDirectory m_defaultsDir;
};

} // namespace tolvo::test
