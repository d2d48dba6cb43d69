#pragma once

#include "ui/PointerGesture.h"
#include "ui/TabularDigits.h"
#include "model/SceneGuide.h"
#include "model/SceneSize.h"
#include "platform/uuid/UUID.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tolvo {

class MockupDocument;
class MockupScene;
class ModelBinding;
class SceneGuideHandle;

// A scene's ruler guides over its artboard, in the artboard's space (origin at the scene's
// top-left corner, one scene pixel = `zoom` points): the lines, one handle per guide to move it or
// remove it, and the position of the guide being dragged. Only the handles take the mouse; the
// rest of the artboard stays reachable beneath. The scene is found by id on every refresh.
class SceneGuidesOverlay final : public QWidget {
public:
    SceneGuidesOverlay(MockupDocument& document, const UUID& sceneID, double zoom, QWidget* parent = nullptr);
    ~SceneGuidesOverlay() override;

    const UUID& sceneID() const { return m_sceneID; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // The handle of a guide, while the scene is unlocked; null otherwise.
    SceneGuideHandle* handle(const UUID& guideID) const;
    // The guide being dragged.
    std::optional<UUID> draggedGuide() const;
    // Where the dragged guide's position label lies; empty while none shows.
    QRect labelRect() const;

    // From the handles: a drag moved `guideID` by `translation` points along its normal since
    // the press; the drag ended; the context menu removes a guide.
    void moveGuide(const UUID& guideID, double translation);
    void endGuideDrag();
    void removeGuide(const UUID& guideID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Drag {
        UUID id;
        double start = 0;
    };

    std::shared_ptr<MockupScene> findScene() const;
    void refresh();
    void layoutHandles();
    void updateMask();
    const SceneGuide* guide(const UUID& id) const;
    bool isInside(const SceneGuide& guide) const;
    QString labelText(const SceneGuide& guide) const;

    MockupDocument& m_document;
    const UUID m_sceneID;
    double m_zoom;
    ModelBinding* m_binding = nullptr;
    TabularDigits m_digits;

    // What the last refresh read of the scene.
    bool m_locked = false;
    SceneSize m_sceneSize;
    std::vector<SceneGuide> m_guides;

    std::optional<Drag> m_drag;
    std::optional<PointerGesture> m_gesture;
    std::vector<SceneGuideHandle*> m_handles;
};

} // namespace tolvo
