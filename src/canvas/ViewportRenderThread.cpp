/*
 * Carries render jobs from the main thread to one Worker living on a QThread and brings each
 * outcome back. The worker finds or makes the session's slot, encodes the scene into a command
 * buffer and commits it; the completion handler reads the resolved texture into a QImage, and
 * deliver() queues the callback to the application object's thread. Calls queued to the worker run
 * in the order they were sent, which is why a release cannot overtake an earlier render of its
 * session. The thread starts with the first job and a post routine ends it with the application.
 */
#include "canvas/ViewportRenderThread.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderError.h"
#include "platform/gpu/Texture.h"
#include "platform/logging/Logging.h"
#include "render/RenderTargets.h"
#include "render/ViewportRenderer.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <optional>
#include <unordered_map>

namespace tolvo {

namespace {

using Job = ViewportRenderThread::Job;
using Result = ViewportRenderThread::Result;
using Done = std::function<void(Result)>;

// One session's drawing state, on the render thread only.
struct Slot {
    // The renderer's closure points at this member. Declared first, it is destroyed last, so the
    // pointer outlives the renderer.
    RenderScene encoding;
    std::shared_ptr<ViewportRenderer> renderer;
    std::shared_ptr<gpu::CommandQueue> commandQueue;
    // Empty until the first render and while targets of another size are being made.
    std::optional<gpu::RenderPassDescriptor> targets;
    std::shared_ptr<gpu::Device> device;
};

// Lives on the render thread; everything it holds is made and destroyed there.
class Worker : public QObject {
public:
    void render(Job job, Done done);
    void release(std::uint64_t session) { m_slots.erase(session); }
    void releaseAll() { m_slots.clear(); }

private:
    std::shared_ptr<gpu::Device> ownDevice();
    // Makes the slot's renderer; false with the failure in `result`.
    bool makeRenderer(Slot& slot, const Job& job, Result& result);
    static void deliver(Done done, Result result);

    // Each slot has its own heap allocation, so the address of its encoding stays the same while
    // the map grows.
    std::unordered_map<std::uint64_t, std::unique_ptr<Slot>> m_slots;
    // Kept for the rest of the run, like the main thread's device: the driver's exit handlers
    // may have torn the display down before static objects are destroyed.
    std::shared_ptr<gpu::Device>* m_device = nullptr;
};

void Worker::deliver(Done done, Result result)
{
    // The context object decides the thread: the lambda runs where qApp lives. Being queued, it
    // waits for that thread's event loop and never runs inside the code that delivers.
    QMetaObject::invokeMethod(qApp, [done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
    }, Qt::QueuedConnection);
}

std::shared_ptr<gpu::Device> Worker::ownDevice()
{
    // Made on the first call, which comes from a job and so happens on the render thread. If
    // create() returns null, that null is kept and later calls return it without trying again.
    if (!m_device)
        m_device = new std::shared_ptr<gpu::Device>(gpu::Device::create());
    return *m_device;
}

bool Worker::makeRenderer(Slot& slot, const Job& job, Result& result)
{
    // Asked only while the slot has no renderer, so a changed device source reaches a session once
    // its slot has been released.
    const std::shared_ptr<gpu::Device> device = job.deviceSource ? job.deviceSource() : ownDevice();
    if (!device) {
        const RenderError error = RenderError::noMetalDevice();
        qCCritical(tolvoViewportLog, "%s", error.what());
        result.failure = QString::fromUtf8(error.what());
        result.noDevice = true;
        return false;
    }
    try {
        // The closure copies whatever the slot's encoding holds when it is called, so render()
        // must fill that member before encodeScene().
        slot.renderer = std::make_shared<ViewportRenderer>(device, [encoding = &slot.encoding] { return *encoding; });
        slot.commandQueue = device->makeCommandQueue();
        if (!slot.commandQueue)
            throw RenderError::commandQueueUnavailable();
        slot.commandQueue->setLabel("Viewport");
        slot.device = device;
    } catch (const RenderError& error) {
        qCCritical(tolvoViewportLog, "Renderer setup failed: %s", error.what());
        result.failure = QString::fromUtf8(error.what());
        return false;
    }
    return true;
}

void Worker::render(Job job, Done done)
{
    std::unique_ptr<Slot>& held = m_slots[job.session];
    if (!held)
        held = std::make_unique<Slot>();
    Slot& slot = *held;
    Result result;
    if (!slot.renderer && !makeRenderer(slot, job, result)) {
        // Setup can fail with the renderer already set but no queue or device. Erasing the slot
        // makes the next job go through the whole setup again instead of using a half-made one.
        m_slots.erase(job.session);
        deliver(std::move(done), std::move(result));
        return;
    }
    try {
        // The resolve texture stands for the size of the whole set: with 800 × 600 targets, a job
        // of 800 × 600 reuses them and one of 800 × 601 makes new ones.
        const gpu::Texture* target = slot.targets ? slot.targets->colorAttachment.resolveTexture.get() : nullptr;
        if (!target || target->width() != job.width || target->height() != job.height) {
            // Dropped before the new set is made, so that the slot does not hold both at once. If
            // making them throws, the slot is left without targets and the next job tries again.
            slot.targets.reset();
            slot.targets = makeRenderTargets(*slot.device, job.width, job.height, "viewport");
        }
        std::shared_ptr<gpu::CommandBuffer> commandBuffer = slot.commandQueue->makeCommandBuffer();
        if (!commandBuffer)
            throw RenderError::commandQueueUnavailable();
        commandBuffer->setLabel("Viewport");
        slot.encoding = std::move(job.scene);
        slot.renderer->encodeScene(*commandBuffer, *slot.targets, job.region);
        // The textures stay with the handler, so a picture in flight survives a release.
        commandBuffer->addCompletedHandler([buffer = commandBuffer.get(), pass = *slot.targets, done = std::move(done)]() mutable {
            Result finished;
            if (buffer->status() == gpu::CommandBuffer::Status::error) {
                qCWarning(tolvoViewportLog, "Viewport render failed: %s", buffer->error().c_str());
                finished.failure = QString::fromUtf8(RenderError::renderFailed(buffer->error()).what());
            } else {
                const gpu::Texture& resolved = *pass.colorAttachment.resolveTexture;
                // The GPU's bytes are blue, green, red and opaque alpha: QImage's RGB32 as it stands.
                QImage picture(resolved.width(), resolved.height(), QImage::Format_RGB32);
                // A QImage that could not allocate its pixels is null, and the short circuit then
                // keeps getBytes() from writing into it. The stride is four bytes a pixel here,
                // 3200 for a width of 800.
                if (!picture.isNull()
                    && resolved.getBytes(picture.bits(), std::size_t(picture.bytesPerLine()),
                                         { 0, 0, resolved.width(), resolved.height() }))
                    finished.picture = std::move(picture);
                else
                    finished.failure = QString::fromUtf8(RenderError::textureAllocationFailed("viewport readback").what());
            }
            deliver(std::move(done), std::move(finished));
        });
        commandBuffer->commit();
    } catch (const RenderError& error) {
        qCWarning(tolvoViewportLog, "Viewport render failed: %s", error.what());
        // The slot stays in the map after a failed render; the session asks for its release when
        // it receives the null picture.
        result.failure = QString::fromUtf8(error.what());
        deliver(std::move(done), std::move(result));
    }
}

struct RenderThread {
    QThread thread;
    Worker* worker = nullptr;
};

// Null before the first job and again after stop(). It is returned by reference so that worker()
// and stop() can replace the pointer, and it has no lock, so both belong on the main thread.
RenderThread*& running()
{
    static RenderThread* current = nullptr;
    return current;
}

// Run as the application goes: the sessions' GPU objects are destroyed on their own thread
// before it stops.
void stop()
{
    RenderThread* renderThread = std::exchange(running(), nullptr);
    if (!renderThread)
        return;
    Worker* worker = renderThread->worker;
    // Blocks until the jobs queued earlier have run and the slots are gone. It has to come before
    // quit(), because the call needs a running event loop, and it would deadlock if made from the
    // render thread.
    QMetaObject::invokeMethod(worker, [worker] { worker->releaseAll(); }, Qt::BlockingQueuedConnection);
    renderThread->thread.quit();
    renderThread->thread.wait();
    // The worker, with its device, is left to the end of the run.
}

Worker& worker()
{
    if (!running()) {
        auto* renderThread = new RenderThread;
        renderThread->thread.setObjectName(QStringLiteral("Viewport renderer"));
        renderThread->worker = new Worker;
        // The worker must have no QObject parent, since Qt refuses to move a child to another
        // thread.
        renderThread->worker->moveToThread(&renderThread->thread);
        renderThread->thread.start();
        running() = renderThread;
        qAddPostRoutine(stop);
    }
    return *running()->worker;
}

} // namespace

std::uint64_t ViewportRenderThread::makeSessionKey()
{
    // Starts at 1, so the 0 that a Job has by default is never the first key handed out.
    static std::atomic<std::uint64_t> next { 1 };
    return next++;
}

void ViewportRenderThread::render(Job job, std::function<void(Result)> done)
{
    Worker& target = worker();
    QMetaObject::invokeMethod(&target, [&target, job = std::move(job), done = std::move(done)]() mutable {
        target.render(std::move(job), std::move(done));
    }, Qt::QueuedConnection);
}

void ViewportRenderThread::release(std::uint64_t session)
{
    // A session that never rendered also releases its key when destroyed; that must not start a
    // thread just to erase nothing.
    if (!running())
        return;
    Worker* target = running()->worker;
    QMetaObject::invokeMethod(target, [target, session] { target->release(session); }, Qt::QueuedConnection);
}

} // namespace tolvo
