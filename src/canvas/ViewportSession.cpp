/*
 * Schedules the pictures of many scenes on the main thread, with one render in flight across all
 * sessions. A request is kept in m_waiting and its session joins the line in Turns; takeTurns()
 * starts the session in front, which reads its scene at that moment and hands a job to the render
 * thread. The callback clears the busy mark, lets the session take its picture or failure, and
 * calls takeTurns() again, which keeps the line moving. Turns also orders the sessions holding a
 * renderer, so that the least recently drawn give theirs up first.
 */
#include "canvas/ViewportSession.h"

#include "platform/logging/Logging.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>

namespace tolvo {

namespace {

// One source shared by all sessions and copied into each job; while it is empty, the render thread
// uses its own device.
ViewportSession::DeviceSource& deviceSource()
{
    static ViewportSession::DeviceSource source;
    return source;
}

// Sessions take turns: one render on the render thread at a time, so that many scenes asking
// at once (after a zoom) are drawn one by one, each with the scene as it is when its turn comes.
struct Turns {
    std::deque<QPointer<ViewportSession>> waiting;
    // The render in flight; 0 when none.
    std::uint64_t busy = 0;
    // Raised before each use, so the first render is 1 and 0 stays free to mean that none is in
    // flight.
    std::uint64_t lastRender = 0;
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
        // This clock counts the calling thread only, so elapsed() must run on the thread that made
        // the CostClock. A reading of 2 s and 500000 ns becomes 2000.5 ms.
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
    , m_key(ViewportRenderThread::makeSessionKey())
{
}

ViewportSession::~ViewportSession()
{
    // The QPointers still point here, as they are cleared only later, in the QObject destructor. A
    // render in flight is left to finish: its callback finds no session but still passes the turn
    // on.
    auto isThis = [this](const QPointer<ViewportSession>& session) { return session == this; };
    std::erase_if(turns().waiting, isThis);
    std::erase_if(turns().holding, isThis);
    ViewportRenderThread::release(m_key);
}

void ViewportSession::render(const Request& request)
{
    // A new request cancels a release put off until the render in flight ends, as the renderer is
    // needed again.
    m_pendingRelease.reset();
    m_waiting = request;
    if (m_inFlight)
        return;
    Turns& shared = turns();
    // A session has one place in the line however often it asks, and a newer request keeps the
    // older one's place.
    if (std::find(shared.waiting.begin(), shared.waiting.end(), this) == shared.waiting.end())
        shared.waiting.emplace_back(this);
    takeTurns();
}

void ViewportSession::takeTurns()
{
    Turns& shared = turns();
    // A session that starts nothing leaves busy at 0, so the loop goes on to the next; one that
    // starts a render sets busy and ends it.
    while (!shared.busy && !shared.waiting.empty()) {
        QPointer<ViewportSession> next = shared.waiting.front();
        shared.waiting.pop_front();
        if (next)
            next->startWaiting();
    }
}

void ViewportSession::release(std::size_t keptPictureBytes)
{
    // The session may still stand in line; startWaiting() then finds no request and does nothing.
    m_waiting.reset();
    // A 1000 × 500 picture takes 2,000,000 bytes: it is kept at that limit and dropped one byte
    // below it. m_shown goes with it, or the same request would later count as already drawn.
    if (std::size_t(m_picture.sizeInBytes()) > keptPictureBytes) {
        m_picture = QImage();
        m_shown.reset();
    }
    // finished() calls this again with the same limit, so the picture still to come is measured
    // too.
    if (m_inFlight) {
        m_pendingRelease = keptPictureBytes;
        return;
    }
    m_pendingRelease.reset();
    dropRenderer();
}

void ViewportSession::dropRenderer()
{
    if (!m_holdsRenderer)
        return;
    m_holdsRenderer = false;
    ViewportRenderThread::release(m_key);
}

void ViewportSession::keepRenderersOfRecentSessions()
{
    std::deque<QPointer<ViewportSession>>& holding = turns().holding;
    std::erase_if(holding, [this](const QPointer<ViewportSession>& session) {
        return !session || session == this || !session->m_holdsRenderer;
    });
    // The newest goes to the back. With A, B, C and D holding and E about to draw, the list is A
    // to E, one over the limit of four, and A is dropped.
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

bool ViewportSession::startWaiting()
{
    if (!m_waiting || m_inFlight)
        return false;
    const Request request = *m_waiting;
    m_waiting.reset();
    std::optional<RenderScene> scene = m_sceneSource();
    if (!scene || request.width < 1 || request.height < 1 || request.region.isEmpty())
        return false;
    // After a failure the same request is drawn again, even though the old picture still matches
    // it.
    if (m_shown && m_failure.isEmpty() && m_shown->request == request && m_shown->scene == *scene)
        return false;
    if (m_hasNoDevice)
        return false;

    // Started after the scene source has run, so building the scene is not part of the measured
    // cost.
    const CostClock handOverClock;
    m_holdsRenderer = true;
    keepRenderersOfRecentSessions();
    Turns& shared = turns();
    const std::uint64_t render = ++shared.lastRender;
    shared.busy = render;
    ++m_renderCount;
    // Copies the scene, so this must come before the job takes it by move.
    m_inFlight = Shown { request, *scene };
    ViewportRenderThread::Job job { m_key, request.region, request.width, request.height, std::move(*scene), deviceSource() };
    ViewportRenderThread::render(std::move(job), [self = QPointer<ViewportSession>(this), render](ViewportRenderThread::Result result) {
        Turns& shared = turns();
        if (shared.busy == render)
            shared.busy = 0;
        if (self)
            self->finished(std::move(result));
        takeTurns();
    });
    // The callback is queued, so this is stored before finished() adds it to the cost of taking
    // the picture.
    m_handOverCost = handOverClock.elapsed();
    return true;
}

void ViewportSession::finished(ViewportRenderThread::Result result)
{
    const CostClock takeClock;
    const Shown drawn = std::move(*m_inFlight);
    // Cleared before the signals and the pending release below: while it is set, render() only
    // stores its request and release() only puts itself off.
    m_inFlight.reset();
    if (result.picture.isNull()) {
        m_hasNoDevice = result.noDevice;
        // The next render starts again from a new renderer.
        dropRenderer();
        setFailure(result.failure);
    } else {
        result.picture.setDevicePixelRatio(drawn.request.pixelRatio);
        m_picture = std::move(result.picture);
        m_shown = drawn;
        // Read before the signals go out, so the work of their receivers is not counted.
        const MainThreadCost taken = takeClock.elapsed();
        m_lastCost = { m_handOverCost.wallMs + taken.wallMs, m_handOverCost.cpuMs + taken.cpuMs };
        setFailure({});
        emit pictureChanged();
    }
    if (m_pendingRelease) {
        release(*m_pendingRelease);
        return;
    }
    // Only joins the back of the line, behind sessions already waiting; the takeTurns() call that
    // follows in the callback starts the next one.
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
