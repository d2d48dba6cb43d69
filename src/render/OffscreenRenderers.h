#pragma once

#include "platform/async/Task.h"
#include "render/OffscreenImage.h"
#include "render/RenderScene.h"

#include <memory>

namespace tolvo {

namespace gpu {
class Device;
}
class ViewportRenderer;

// Renderers for pictures drawn offscreen one after another (export, an assistant's render),
// one kept idle between them: a picture whose devices stand as the last one's did (the same
// models, placement, light and scene size), such as one scene in mode after mode or scenes laid
// out alike, reuses its shadows instead of drawing them again.
class OffscreenRenderers {
public:
    // A renderer that draws `scene`, held until the lease ends. It goes back to being idle then,
    // unless `discard()` said its render failed.
    class Lease {
    public:
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        ViewportRenderer* operator->() const { return m_renderer.get(); }
        const std::shared_ptr<ViewportRenderer>& renderer() const { return m_renderer; }
        void discard() { m_renderer.reset(); }

    private:
        friend class OffscreenRenderers;
        using SceneSlot = std::shared_ptr<std::shared_ptr<const RenderScene>>;
        Lease(std::shared_ptr<gpu::Device> device, std::shared_ptr<ViewportRenderer> renderer, SceneSlot scene);

        std::shared_ptr<gpu::Device> m_device;
        std::shared_ptr<ViewportRenderer> m_renderer;
        // What the renderer draws.
        SceneSlot m_scene;
    };

    static Lease take(const std::shared_ptr<gpu::Device>& device, std::shared_ptr<const RenderScene> scene);

    // `scene`'s picture of `width` × `height` pixels, drawn by a leased renderer; `rowsFinal` as
    // for ViewportRenderer::renderOffscreen.
    static Task<OffscreenImage> render(std::shared_ptr<gpu::Device> device, std::shared_ptr<const RenderScene> scene,
                                       int width, int height, OffscreenRowsFinal rowsFinal = nullptr);
};

} // namespace tolvo
