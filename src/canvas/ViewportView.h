#pragma once

#include "canvas/ViewportSession.h"
#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <QTimer>
#include <QWidget>

#include <optional>

namespace tolvo {

class MockupDocument;
class ViewportCoordinator;

// The live picture of one scene on its artboard: renders the part of the scene on screen (the
// region, in scene pixels) at the zoom and the screen's pixel ratio, and keeps showing the last
// picture, placed where its region lies, until the next one is drawn, so panning and zooming
// never flash an empty artboard. It covers the artboard (the scene's size × zoom), takes no
// mouse input, and finds its scene by id, so it outlives the scene objects an undo replaces.
// Without a GPU, or when the renderer fails, it says so in the artboard.
class ViewportView : public QWidget {
    Q_OBJECT

public:
    // Pictures of a new pixel size wait this long after the last change, so a zoom or a resize
    // in progress does not render at every step.
    static constexpr int resizeDelayMs = 100;
    // A scene off screen keeps its picture only up to this size, so a large project zoomed in
    // scene after scene holds little more than what is on screen.
    static constexpr std::size_t keptPictureBytes = 4u << 20;

    ViewportView(MockupDocument& document, const UUID& sceneID, std::optional<Rect> region, double zoom,
                 QWidget* parent = nullptr);
    ~ViewportView() override;

    // The part of the scene to draw; none while the scene is off screen, which lets go of the
    // renderer and its targets.
    void setRegion(std::optional<Rect> region);
    void setZoom(double zoom);
    std::optional<Rect> region() const { return m_region; }
    double zoom() const { return m_zoom; }
    const UUID& sceneID() const { return m_sceneID; }

    ViewportSession& session() { return *m_session; }
    const ViewportCoordinator& coordinator() const { return *m_coordinator; }
    // A picture of a new pixel size waits for the size to settle.
    bool isWaitingForSize() const { return m_resizeTimer.isActive(); }
    // The message shown in place of the picture; empty while rendering works.
    QString message() const { return m_session->failure(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    void renderNow();
    std::optional<ViewportSession::Request> currentRequest() const;
    void paintMessage(QPainter& painter, const QRectF& artboard);

    MockupDocument& m_document;
    UUID m_sceneID;
    std::optional<Rect> m_region;
    double m_zoom;
    ViewportSession* m_session;
    ViewportCoordinator* m_coordinator;
    QTimer m_resizeTimer;
};

} // namespace tolvo
