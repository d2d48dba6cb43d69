#pragma once

#include "canvas/ViewportRenderThread.h"
#include "platform/geometry/Geometry.h"
#include "render/RenderScene.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tolvo {

namespace gpu {
class Device;
}

// The live picture of one scene: one renderer, made on the first render and kept across
// regions, drawing into targets that are kept until the picture's pixel size changes; each
// finished picture is read straight into a QImage. The renderer lives on the viewport render
// thread: the session hands it a copy of the scene and receives the picture. At most one render
// is in flight and one waits (the newest request replaces a waiting one); sessions take turns,
// so no scene waits behind many others. Main thread only.
class ViewportSession : public QObject {
    Q_OBJECT

public:
    // What the scene shows now; none when the scene is gone.
    using SceneSource = std::function<std::optional<RenderScene>()>;
    // The graphics device to draw with; none when the computer has no usable GPU.
    using DeviceSource = std::function<std::shared_ptr<gpu::Device>()>;

    // A picture of `region` (scene pixels) in `width` × `height` pixels for a screen of that
    // pixel ratio.
    struct Request {
        Rect region;
        int width = 0;
        int height = 0;
        double pixelRatio = 1;
        friend bool operator==(const Request&, const Request&) = default;
    };

    // How many sessions keep their renderer (with its 16 MiB shadow map) and targets between
    // renders; the least recently drawn beyond these let go of them and keep their pictures.
    static constexpr std::size_t keptRenderers = 4;

    explicit ViewportSession(SceneSource scene, QObject* parent = nullptr);
    ~ViewportSession() override;

    // Renders `request` as soon as it is this session's turn. Nothing is drawn when the picture
    // already shows the request with the scene as it is now.
    void render(const Request& request);
    // Lets go of the renderer (with its shadow map) and the targets, for a scene off screen, and
    // of the picture when it is larger than `keptPictureBytes`. The next render makes them again.
    void release(std::size_t keptPictureBytes);

    // The newest finished picture (at the request's pixel ratio), null before the first.
    const QImage& picture() const { return m_picture; }
    // The region the picture shows.
    std::optional<Rect> pictureRegion() const { return m_shown ? std::optional<Rect>(m_shown->request.region) : std::nullopt; }
    // What the picture shows of the scene; null before the first.
    const RenderScene* pictureScene() const { return m_shown ? &m_shown->scene : nullptr; }
    // Why nothing can be drawn ("This computer has no OpenGL-capable GPU." or the renderer's
    // error); empty while rendering works.
    const QString& failure() const { return m_failure; }

    // Whether the render thread keeps a renderer and targets for this session.
    bool hasRenderer() const { return m_holdsRenderer; }
    bool isRendering() const { return m_inFlight.has_value(); }
    bool hasWaitingRequest() const { return m_waiting.has_value(); }
    // How many renders were started.
    int renderCount() const { return m_renderCount; }
    // The main thread's share of the last finished render, handing it over and taking the
    // picture: the time it took and the processor time the main thread spent, in milliseconds.
    struct MainThreadCost {
        double wallMs = 0;
        double cpuMs = 0;
    };
    MainThreadCost lastMainThreadCost() const { return m_lastCost; }

    // The device every session draws with; the render thread's own unless replaced (for a test
    // or a picture of the failure). The source is called on the render thread.
    static void setDeviceSource(DeviceSource source);

signals:
    void pictureChanged();
    void failureChanged();

private:
    struct Shown {
        Request request;
        RenderScene scene;
    };

    // Starts the waiting request; returns whether a render was started.
    bool startWaiting();
    // Lets the sessions in line start, one render at a time.
    static void takeTurns();
    // Lets go of the renderer and the targets of the sessions drawn least recently.
    void keepRenderersOfRecentSessions();
    void dropRenderer();
    void finished(ViewportRenderThread::Result result);
    void setFailure(const QString& failure);

    SceneSource m_sceneSource;
    // Names this session's renderer on the render thread.
    std::uint64_t m_key;
    bool m_holdsRenderer = false;
    // Without a device nothing is tried again.
    bool m_hasNoDevice = false;
    // What the render in flight draws.
    std::optional<Shown> m_inFlight;
    std::optional<Request> m_waiting;
    std::optional<Shown> m_shown;
    QImage m_picture;
    // A release asked for while a render was in flight, done once it has finished.
    std::optional<std::size_t> m_pendingRelease;
    QString m_failure;
    int m_renderCount = 0;
    MainThreadCost m_handOverCost;
    MainThreadCost m_lastCost;
};

} // namespace tolvo
