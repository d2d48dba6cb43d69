#include "canvas/ViewportSession.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderError.h"
#include "platform/gpu/Texture.h"
#include "platform/logging/Logging.h"
#include "render/RenderTargets.h"
#include "render/ViewportRenderer.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>

namespace tolvo {

namespace {

ViewportSession::DeviceSource& deviceSource()
{
    static ViewportSession::DeviceSource source;
    return source;
}

// Sessions take turns: one render on the GPU at a time, so that many scenes asking at once
// (after a zoom) leave the event loop free between their renders.
struct Turns {
    std::deque<QPointer<ViewportSession>> waiting;
    const gpu::CommandBuffer* busy = nullptr;
    // Sessions that hold a renderer, least recently drawn first.
    std::deque<QPointer<ViewportSession>> holding;
};

Turns& turns()
{
    static Turns shared;
    return shared;
}

// Measures the wall time and the calling thread's processor time from its making.
class CostClock {
public:
    CostClock() : m_wall(std::chrono::steady_clock::now()), m_cpu(threadCpuMs()) {}
    ViewportSession::MainThreadCost elapsed() const
    {
        return { std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wall).count(),
                 threadCpuMs() - m_cpu };
    }

private:
    static double threadCpuMs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

} // namespace

void ViewportSession::setDeviceSource(DeviceSource source)
{
    deviceSource() = std::move(source);
}

ViewportSession::ViewportSession(SceneSource scene, QObject* parent)
    : QObject(parent)
    , m_sceneSource(std::move(scene))
{
}

ViewportSession::~ViewportSession()
{
    auto isThis = [this](const QPointer<ViewportSession>& session) { return session == this; };
    std::erase_if(turns().waiting, isThis);
    std::erase_if(turns().holding, isThis);
}

void ViewportSession::render(const Request& request)
{
    m_pendingRelease.reset();
    m_waiting = request;
    if (m_inFlight)
        return;
    Turns& shared = turns();
    if (std::find(shared.waiting.begin(), shared.waiting.end(), this) == shared.waiting.end())
        shared.waiting.emplace_back(this);
    takeTurns();
}

void ViewportSession::takeTurns()
{
    Turns& shared = turns();
    while (!shared.busy && !shared.waiting.empty()) {
        QPointer<ViewportSession> next = shared.waiting.front();
        shared.waiting.pop_front();
        if (next)
            next->startWaiting();
    }
}

void ViewportSession::release(std::size_t keptPictureBytes)
{
    m_waiting.reset();
    if (std::size_t(m_picture.sizeInBytes()) > keptPictureBytes) {
        m_picture = QImage();
        m_shown.reset();
    }
    if (m_inFlight) {
        m_pendingRelease = keptPictureBytes;
        return;
    }
    m_pendingRelease.reset();
    dropRenderer();
}

void ViewportSession::dropRenderer()
{
    m_targets.reset();
    m_commandQueue.reset();
    m_renderer.reset();
    m_device.reset();
}

void ViewportSession::keepRenderersOfRecentSessions()
{
    std::deque<QPointer<ViewportSession>>& holding = turns().holding;
    std::erase_if(holding, [this](const QPointer<ViewportSession>& session) {
        return !session || session == this || !session->m_renderer;
    });
    holding.emplace_back(this);
    for (auto it = holding.begin(); holding.size() > keptRenderers && it != holding.end();) {
        ViewportSession* session = it->data();
        if (session == this || session->m_inFlight) {
            ++it;
            continue;
        }
        session->dropRenderer();
        it = holding.erase(it);
    }
}

bool ViewportSession::makeRenderer()
{
    if (m_renderer)
        return true;
    if (m_hasNoDevice)
        return false;
    const std::shared_ptr<gpu::Device> device = deviceSource() ? deviceSource()() : gpu::Device::systemDefault();
    if (!device) {
        m_hasNoDevice = true;
        const RenderError error = RenderError::noMetalDevice();
        qCCritical(tolvoViewportLog, "%s", error.what());
        setFailure(QString::fromUtf8(error.what()));
        return false;
    }
    try {
        m_renderer = std::make_shared<ViewportRenderer>(device, [this] { return m_encoding; });
        m_commandQueue = device->makeCommandQueue();
        if (!m_commandQueue)
            throw RenderError::commandQueueUnavailable();
        m_commandQueue->setLabel("Viewport");
        m_device = device;
    } catch (const RenderError& error) {
        qCCritical(tolvoViewportLog, "Renderer setup failed: %s", error.what());
        m_renderer.reset();
        m_commandQueue.reset();
        setFailure(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

bool ViewportSession::startWaiting()
{
    if (!m_waiting || m_inFlight)
        return false;
    const Request request = *m_waiting;
    m_waiting.reset();
    std::optional<RenderScene> scene = m_sceneSource();
    if (!scene || request.width < 1 || request.height < 1 || request.region.isEmpty())
        return false;
    if (m_shown && m_failure.isEmpty() && m_shown->request == request && m_shown->scene == *scene)
        return false;
    if (!makeRenderer())
        return false;
    keepRenderersOfRecentSessions();

    const CostClock encodeClock;
    try {
        const gpu::Texture* target = m_targets ? m_targets->colorAttachment.resolveTexture.get() : nullptr;
        if (!target || target->width() != request.width || target->height() != request.height) {
            m_targets.reset();
            m_targets = makeRenderTargets(*m_device, request.width, request.height, "viewport");
        }
        std::shared_ptr<gpu::CommandBuffer> commandBuffer = m_commandQueue->makeCommandBuffer();
        if (!commandBuffer)
            throw RenderError::commandQueueUnavailable();
        commandBuffer->setLabel("Viewport");
        m_encoding = std::move(*scene);
        m_renderer->encodeScene(*commandBuffer, *m_targets, request.region);
        ++m_renderCount;
        m_inFlight = commandBuffer;
        turns().busy = commandBuffer.get();
        // The textures stay with the handler, so a picture in flight survives a release.
        commandBuffer->addCompletedHandler([self = QPointer<ViewportSession>(this), buffer = commandBuffer.get(),
                                            drawn = Shown { request, m_encoding }, pass = *m_targets] {
            Turns& shared = turns();
            if (shared.busy == buffer)
                shared.busy = nullptr;
            if (self)
                self->finished(*buffer, drawn, pass);
            takeTurns();
        });
        commandBuffer->commit();
        m_encodeCost = encodeClock.elapsed();
    } catch (const RenderError& error) {
        qCWarning(tolvoViewportLog, "Viewport render failed: %s", error.what());
        setFailure(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void ViewportSession::finished(gpu::CommandBuffer& commandBuffer, const Shown& drawn, const gpu::RenderPassDescriptor& pass)
{
    const CostClock readClock;
    m_inFlight.reset();
    if (commandBuffer.status() == gpu::CommandBuffer::Status::error) {
        qCWarning(tolvoViewportLog, "Viewport render failed: %s", commandBuffer.error().c_str());
        setFailure(QString::fromStdString(commandBuffer.error()));
    } else {
        const gpu::Texture& resolved = *pass.colorAttachment.resolveTexture;
        // The GPU's bytes are blue, green, red and opaque alpha: QImage's RGB32 as it stands.
        QImage picture(resolved.width(), resolved.height(), QImage::Format_RGB32);
        if (!picture.isNull()
            && resolved.getBytes(picture.bits(), std::size_t(picture.bytesPerLine()), { 0, 0, resolved.width(), resolved.height() })) {
            picture.setDevicePixelRatio(drawn.request.pixelRatio);
            m_picture = std::move(picture);
            m_shown = drawn;
            const MainThreadCost read = readClock.elapsed();
            m_lastCost = { m_encodeCost.wallMs + read.wallMs, m_encodeCost.cpuMs + read.cpuMs };
            setFailure({});
            emit pictureChanged();
        } else {
            setFailure(QString::fromUtf8(RenderError::textureAllocationFailed("viewport readback").what()));
        }
    }
    if (m_pendingRelease) {
        release(*m_pendingRelease);
        return;
    }
    if (m_waiting) {
        Turns& shared = turns();
        if (std::find(shared.waiting.begin(), shared.waiting.end(), this) == shared.waiting.end())
            shared.waiting.emplace_back(this);
    }
}

void ViewportSession::setFailure(const QString& failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    emit failureChanged();
}

} // namespace tolvo
