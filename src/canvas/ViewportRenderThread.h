#pragma once

#include "platform/geometry/Geometry.h"
#include "render/RenderScene.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace tolvo {

namespace gpu {
class Device;
}

// Draws the live viewports' pictures on a thread of its own, with a graphics device (an OpenGL
// context) of its own: a software rasteriser keeps the thread that drives it waiting between
// passes and on read-back, and that must never be the thread that handles input. Each
// session's renderer, targets and text textures are made, used and destroyed on that thread;
// the main thread hands over a copy of the scene and gets the finished picture back.
class ViewportRenderThread {
public:
    // Called on the render thread; a device it returns is used there only.
    using DeviceSource = std::function<std::shared_ptr<gpu::Device>()>;

    struct Job {
        // Whose renderer and targets draw it.
        std::uint64_t session = 0;
        Rect region;
        int width = 0;
        int height = 0;
        RenderScene scene;
        // Empty for the thread's own device.
        DeviceSource deviceSource;
    };

    struct Result {
        // Null when the render failed.
        QImage picture;
        QString failure;
        // No device could be had: nothing is worth trying again.
        bool noDevice = false;
    };

    // A key for a new session's renderer on the render thread.
    static std::uint64_t makeSessionKey();
    // Draws `job` after the jobs sent before it; `done` runs on the main thread, always once.
    static void render(Job job, std::function<void(Result)> done);
    // Lets go of a session's renderer and targets (after the jobs sent before).
    static void release(std::uint64_t session);
};

} // namespace tolvo
