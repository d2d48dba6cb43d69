#pragma once

#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "platform/clock/ManualClock.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/UndoManager.h"
#include "support/TestSupport.h"

#include <QWidget>

#include <chrono>
#include <memory>

namespace tolvo::test {

// One scene of 1320 × 2868 pixels with its default device and a headline on top, selected, shown
// on a stand-in artboard of the scene's size times the zoom; an undo history watches the
// document, and the preferences are a file of the fixture's own.
class OverlayFixture {
public:
    static constexpr double zoom = 0.25;

    OverlayFixture()
    {
        UserDefaults::useFileForStandard(m_defaultsDir.path() / "defaults.ini");
        TextContent content;
        content.text = "Ship faster";
        content.width = 1100;
        content.height = 280;
        headlineID = UUID();
        document->addLayer(SceneLayer(std::make_shared<TextLayer>(headlineID, content, glm::vec2(660, 500))), scene());
        deviceID = scene().baseLayers.peek()[0].id();
        document->selectLayer(*scene().findLayer(headlineID), scene());
        artboard.resize(int(1320 * zoom), int(2868 * zoom));
        drainEvents();
        history = std::make_unique<DocumentHistory>(document, undo, clock);
    }

    MockupScene& scene() const { return *document->scenes.peek()[0]; }
    // The headline as the scene shows it now (a customized copy in another mode).
    TextLayer& headline() const { return *scene().findLayer(headlineID)->textLayer(); }
    TextLayer& baseHeadline() const { return *scene().findBaseLayer(headlineID)->textLayer(); }

    // Lets the model's observers run and closes the undo burst.
    void settle()
    {
        drainEvents();
        clock->advance(std::chrono::seconds(1));
        drainEvents();
    }

    // Switches to a second mode in which nothing is customized yet; the fork question is asked.
    UUID enterSecondMode()
    {
        const UUID mode = document->addMode("Deutsch", std::nullopt, UUID()).id;
        document->modes->selectMode(mode);
        document->applyActiveMode();
        UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, false);
        settle();
        return mode;
    }

    std::shared_ptr<MockupDocument> document = std::make_shared<MockupDocument>();
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Made once the fixture is set up, so that undo steps are the test's own.
    std::unique_ptr<DocumentHistory> history;
    UUID headlineID;
    UUID deviceID;
    QWidget artboard;

private:
    TemporaryDirectory m_defaultsDir;
};

} // namespace tolvo::test
