#pragma once

#include "platform/clock/Clock.h"
#include "platform/document/UndoManager.h"
#include "platform/mainqueue/MainQueue.h"
#include "platform/observation/ObservationTracking.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tolvo {

// Undo by whole snapshots: watches a model through the function that snapshots it, gathers
// changes that follow each other by less than `settleDelay` into one burst, and registers one
// undo step per burst that restores the snapshot from before it. Undoing registers the opposite
// step, which the undo manager files as the redo. While `isHeld` (read through observation) says
// so, changes wait: when the hold ends they make one step, or none when the model is back where
// the last step left it. What changed before a hold is closed as a step of its own as the hold
// begins, so the hold's step holds only its own changes. Main thread.
template <class Record>
class SnapshotHistory : public std::enable_shared_from_this<SnapshotHistory<Record>> {
public:
    using MakeRecord = std::function<Record()>;
    using ApplyRecord = std::function<void(const Record&)>;
    using IsHeld = std::function<bool()>;

    static constexpr std::chrono::milliseconds settleDelay { 450 };

    // `makeRecord` must read every saved value through the model's observed properties; the
    // undo manager is held weakly, and steps are registered only while it exists.
    static std::shared_ptr<SnapshotHistory> create(MakeRecord makeRecord, ApplyRecord applyRecord,
        std::weak_ptr<UndoManager> undoManager, std::shared_ptr<Clock> clock = Clock::steady(), IsHeld isHeld = {})
    {
        std::shared_ptr<SnapshotHistory> history(new SnapshotHistory(std::move(makeRecord), std::move(applyRecord), std::move(undoManager), std::move(clock), std::move(isHeld)));
        history->observe();
        history->observeHold();
        return history;
    }

    // The action of every undo and redo step.
    void restore(const Record& record)
    {
        settle();
        Record previous = m_committed;
        m_isRestoring = true;
        try {
            m_applyRecord(record);
        } catch (...) {
            m_isRestoring = false;
            throw;
        }
        m_isRestoring = false;
        m_committed = m_makeRecord();
        registerStep(std::move(previous));
    }

    // Commits at once what this turn changed and the next turn would commit, so an undo or redo
    // that comes in the same turn as an edit steps from that edit, never from the step before it.
    void takeInPendingChange()
    {
        if (m_observation.isArmed())
            return;
        commit();
        observe();
    }

    // The state the next undo step leads back to.
    const Record& committed() const { return m_committed; }
    bool isBurstOpen() const { return m_burstIsOpen; }
    bool isHeld() const { return m_isHeld && m_isHeld(); }

private:
    SnapshotHistory(MakeRecord makeRecord, ApplyRecord applyRecord, std::weak_ptr<UndoManager> undoManager, std::shared_ptr<Clock> clock,
        IsHeld isHeld)
        : m_makeRecord(std::move(makeRecord))
        , m_applyRecord(std::move(applyRecord))
        , m_isHeld(std::move(isHeld))
        , m_undoManager(std::move(undoManager))
        , m_clock(std::move(clock))
        , m_committed(m_makeRecord())
    {
    }

    // Changes made within one turn of the main thread lead to one commit, after them.
    void observe()
    {
        std::weak_ptr<SnapshotHistory> weak = this->shared_from_this();
        m_observation = trackObservation([this] {
            (void)m_makeRecord();
            (void)isHeld();
        }, [weak] {
            MainQueue::post([weak] {
                if (auto history = weak.lock())
                    history->takeInPendingChange();
            });
        });
    }

    // Hears every change of what `isHeld` reads at once, before it is stored: while not held
    // yet, the change is the start of a hold.
    void observeHold()
    {
        if (!m_isHeld)
            return;
        std::weak_ptr<SnapshotHistory> weak = this->shared_from_this();
        m_holdObservation = trackObservation([this] { (void)isHeld(); }, [weak] {
            if (auto history = weak.lock()) {
                if (!history->isHeld())
                    history->closeBurstBeforeHold();
                history->observeHold();
            }
        });
    }

    // The changes made so far become a step of their own, even those of this turn that no
    // commit has seen yet, and the burst closes: the hold's changes are measured from here.
    void closeBurstBeforeHold()
    {
        if (m_isRestoring)
            return;
        Record current = m_makeRecord();
        if (!m_burstIsOpen) {
            if (current == m_committed)
                return;
            registerStep(m_committed);
        }
        m_settleTimer.reset();
        m_burstIsOpen = false;
        m_committed = std::move(current);
    }

    void commit()
    {
        if (m_isRestoring || isHeld())
            return;
        if (!m_burstIsOpen) {
            Record current = m_makeRecord();
            if (current == m_committed)
                return;
            registerStep(m_committed);
            m_burstIsOpen = true;
        }
        std::weak_ptr<SnapshotHistory> weak = this->shared_from_this();
        m_settleTimer = m_clock->schedule(settleDelay, [weak] {
            if (auto history = weak.lock())
                history->settle();
        });
    }

    void settle()
    {
        m_settleTimer.reset();
        m_burstIsOpen = false;
        m_committed = m_makeRecord();
    }

    void registerStep(Record record)
    {
        if (auto undoManager = m_undoManager.lock()) {
            undoManager->registerUndo(this->shared_from_this(), [record = std::move(record)](SnapshotHistory& history) { history.restore(record); });
        }
    }

    MakeRecord m_makeRecord;
    ApplyRecord m_applyRecord;
    IsHeld m_isHeld;
    std::weak_ptr<UndoManager> m_undoManager;
    std::shared_ptr<Clock> m_clock;
    Record m_committed;
    bool m_burstIsOpen = false;
    std::unique_ptr<ClockTimer> m_settleTimer;
    bool m_isRestoring = false;
    ObservationHandle m_observation;
    ObservationHandle m_holdObservation;
};

} // namespace tolvo
