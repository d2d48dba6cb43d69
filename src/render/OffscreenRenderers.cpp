/*
 * Keeps at most one viewport renderer idle between offscreen renders, so the next picture on the
 * same device can pick it up. Taking a lease empties the idle slot under the mutex and points the
 * renderer at the new scene; ending the lease fills the slot again. Leases alive at the same time
 * therefore hold different renderers, and the last one to end decides which stays idle.
 */
#include "render/OffscreenRenderers.h"

#include "render/ViewportRenderer.h"

#include <mutex>
#include <optional>

namespace tolvo {

namespace {

struct IdleRenderer {
    std::shared_ptr<gpu::Device> device;
    std::shared_ptr<ViewportRenderer> renderer;
    std::shared_ptr<std::shared_ptr<const RenderScene>> scene;
};

std::mutex idleMutex;

// Never destroyed: the process may end after the GPU context is gone.
std::optional<IdleRenderer>& idleRenderer()
{
    static auto* idle = new std::optional<IdleRenderer>();
    return *idle;
}

} // namespace

OffscreenRenderers::Lease::Lease(std::shared_ptr<gpu::Device> device, std::shared_ptr<ViewportRenderer> renderer,
                                 SceneSlot scene)
    : m_device(std::move(device)), m_renderer(std::move(renderer)), m_scene(std::move(scene))
{
}

OffscreenRenderers::Lease::~Lease()
{
    // A moved-from or discarded lease holds no renderer and leaves the idle slot as it is.
    if (!m_renderer)
        return;
    // The scene's pictures are not kept alive by an idle renderer.
    *m_scene = nullptr;
    std::lock_guard lock(idleMutex);
    idleRenderer() = IdleRenderer { std::move(m_device), std::move(m_renderer), std::move(m_scene) };
}

OffscreenRenderers::Lease OffscreenRenderers::take(const std::shared_ptr<gpu::Device>& device,
                                                   std::shared_ptr<const RenderScene> scene)
{
    std::optional<IdleRenderer> idle;
    {
        std::lock_guard lock(idleMutex);
        idle.swap(idleRenderer());
    }
    // An idle renderer of another device is replaced here, after the lock is released.
    if (!idle || idle->device != device) {
        auto slot = std::make_shared<std::shared_ptr<const RenderScene>>();
        // The callback captures the slot rather than a scene, so a reused renderer draws whatever
        // scene was stored there last.
        idle = IdleRenderer { device, std::make_shared<ViewportRenderer>(device, [slot] { return **slot; }), slot };
    }
    *idle->scene = std::move(scene);
    return Lease(std::move(idle->device), std::move(idle->renderer), std::move(idle->scene));
}

Task<OffscreenImage> OffscreenRenderers::render(std::shared_ptr<gpu::Device> device,
                                                std::shared_ptr<const RenderScene> scene, int width, int height,
                                                OffscreenRowsFinal rowsFinal)
{
    Lease renderer = take(device, std::move(scene));
    try {
        co_return co_await renderer->renderOffscreen(width, height, std::nullopt, nullptr, std::move(rowsFinal));
    } catch (...) {
        // Whatever state the failure left behind is not passed on to the next picture.
        renderer.discard();
        throw;
    }
}

} // namespace tolvo
