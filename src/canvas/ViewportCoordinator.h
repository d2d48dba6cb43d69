#pragma once

#include "platform/uuid/UUID.h"

#include <QObject>

#include <functional>

namespace tolvo {

class MockupDocument;
class MockupScene;
class ModelBinding;

// Asks for a new picture whenever something the picture shows changes: the scene's background,
// lighting and size, its shown layer stack, and the visible layers' drawn values. Names, locks,
// selection, guides and the marquee never redraw, nor does typing in a text layer being edited
// in place. The scene is found by its id on every read, so a scene object that an undo replaced
// is followed. Main thread only.
class ViewportCoordinator : public QObject {
    Q_OBJECT

public:
    ViewportCoordinator(MockupDocument& document, const UUID& sceneID, std::function<void()> redraw, QObject* parent = nullptr);

    // Reads, and so observes, exactly the values the picture depends on.
    static void readObservedState(const MockupScene& scene);

    // How many redraws were asked for.
    int redrawCount() const { return m_redrawCount; }

private:
    MockupDocument& m_document;
    UUID m_sceneID;
    std::function<void()> m_redraw;
    ModelBinding* m_binding = nullptr;
    int m_redrawCount = 0;
};

} // namespace tolvo
