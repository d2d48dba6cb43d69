#include "persistence/SnapshotHistory.h"
#include "platform/clock/ManualClock.h"
#include "platform/observation/Observable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct Note : tolvo::Observable {
    tolvo::Observed<std::string> text { this };
    tolvo::Observed<int> size { this, 12 };
    // Not part of the snapshot, like a selection.
    tolvo::Observed<int> caret { this, 0 };
    // While true, changes wait for the end of the hold.
    tolvo::Observed<bool> held { this, false };
};

struct NoteRecord {
    std::string text;
    int size = 0;
    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
};

using History = tolvo::SnapshotHistory<NoteRecord>;

struct Fixture {
    Note note;
    std::shared_ptr<tolvo::UndoManager> undo = std::make_shared<tolvo::UndoManager>();
    std::shared_ptr<tolvo::ManualClock> clock = std::make_shared<tolvo::ManualClock>();
    int applied = 0;
    std::shared_ptr<History> history = History::create(
        [this] { return NoteRecord { note.text.get(), note.size.get() }; },
        [this](const NoteRecord& record) {
            ++applied;
            note.text.set(record.text);
            note.size.set(record.size);
        },
        undo, clock, [this] { return note.held.get(); });

    void hold(bool on)
    {
        note.held.set(on);
        tolvo::test::drainEvents();
    }

    // One edit, then the turn of the event loop in which the history hears of it.
    void type(const std::string& text)
    {
        note.text.set(text);
        tolvo::test::drainEvents();
    }
};

} // namespace

TEST(SnapshotHistory, EditsCloserThanTheSettleDelayAreOneStep)
{
    Fixture f;
    std::string text;
    for (char c : std::string("abcdefghij")) {
        text += c;
        f.type(text);
        f.clock->advance(400ms); // each gap under the settle delay, the whole far over it
    }
    EXPECT_TRUE(f.history->isBurstOpen());
    f.clock->advance(450ms);
    EXPECT_FALSE(f.history->isBurstOpen());
    EXPECT_EQ(f.undo->undoCount(), 1u);

    f.undo->undo();
    EXPECT_EQ(f.note.text.get(), "");
    tolvo::test::drainEvents();
    EXPECT_EQ(f.undo->undoCount(), 0u);
    f.undo->redo();
    EXPECT_EQ(f.note.text.get(), "abcdefghij");
    tolvo::test::drainEvents();
    // A restore never opens a burst of its own.
    EXPECT_FALSE(f.history->isBurstOpen());
    EXPECT_EQ(f.undo->undoCount(), 1u);
    EXPECT_EQ(f.undo->redoCount(), 0u);
}

TEST(SnapshotHistory, EditsFurtherApartAreSeparateStepsUndoneInTurn)
{
    Fixture f;
    f.type("one");
    f.clock->advance(500ms);
    f.note.size.set(20);
    tolvo::test::drainEvents();
    f.clock->advance(500ms);
    EXPECT_EQ(f.undo->undoCount(), 2u);

    f.undo->undo();
    EXPECT_EQ(f.note.size.get(), 12);
    EXPECT_EQ(f.note.text.get(), "one");
    f.undo->undo();
    EXPECT_EQ(f.note.text.get(), "");
    f.undo->redo();
    f.undo->redo();
    EXPECT_EQ(f.note.text.get(), "one");
    EXPECT_EQ(f.note.size.get(), 20);
}

TEST(SnapshotHistory, NothingIsRegisteredForNoNetChangeOrUnsavedState)
{
    Fixture f;
    f.note.text.set("changed");
    f.note.text.set("");
    f.note.caret.set(5);
    tolvo::test::drainEvents();
    f.clock->advance(1s);
    EXPECT_EQ(f.undo->undoCount(), 0u);
    EXPECT_FALSE(f.history->isBurstOpen());
    EXPECT_EQ(f.clock->pendingCount(), 0u);
}

TEST(SnapshotHistory, UndoDuringABurstClosesItSoRedoBringsBackAllOfIt)
{
    Fixture f;
    f.type("a");
    f.clock->advance(100ms);
    f.type("ab");
    ASSERT_TRUE(f.history->isBurstOpen());

    f.undo->undo();
    EXPECT_FALSE(f.history->isBurstOpen());
    EXPECT_EQ(f.note.text.get(), "");
    tolvo::test::drainEvents();
    f.clock->advance(1s);
    EXPECT_EQ(f.undo->undoCount(), 0u);
    f.undo->redo();
    EXPECT_EQ(f.note.text.get(), "ab");
}

TEST(SnapshotHistory, WithoutItsUndoManagerItStillSettlesAndGoneItDoesNothing)
{
    Fixture f;
    f.undo.reset();
    f.type("x");
    EXPECT_TRUE(f.history->isBurstOpen());
    f.clock->advance(450ms);
    EXPECT_FALSE(f.history->isBurstOpen());
    EXPECT_EQ(f.history->committed().text, "x");

    // A change heard after the history went finds nothing to do.
    f.note.text.set("y");
    f.history.reset();
    tolvo::test::drainEvents();
    f.clock->advance(1s);
    EXPECT_EQ(f.applied, 0);
}

TEST(SnapshotHistory, StepsOutliveTheHistoryOnlyAsNoOps)
{
    Fixture f;
    f.type("kept");
    f.clock->advance(450ms);
    ASSERT_EQ(f.undo->undoCount(), 1u);
    f.history.reset();
    f.undo->undo();
    EXPECT_EQ(f.note.text.get(), "kept");
}

TEST(SnapshotHistory, HeldChangesAreOneStepWhenTheHoldEndsAndNoneWhenTakenBack)
{
    Fixture f;
    // Tried out and put back, with pauses far over the settle delay: no step.
    f.hold(true);
    f.type("draft");
    f.clock->advance(2s);
    f.type("other draft");
    f.clock->advance(2s);
    f.type("");
    f.hold(false);
    f.clock->advance(1s);
    EXPECT_EQ(f.undo->undoCount(), 0u);
    EXPECT_FALSE(f.history->isBurstOpen());

    // Kept: one step, registered as the hold ends.
    f.hold(true);
    f.type("a");
    f.clock->advance(2s);
    f.type("ab");
    f.clock->advance(2s);
    EXPECT_EQ(f.undo->undoCount(), 0u);
    f.hold(false);
    EXPECT_EQ(f.undo->undoCount(), 1u);
    f.clock->advance(1s);
    EXPECT_EQ(f.undo->undoCount(), 1u);

    // A burst open when the hold begins is closed as a step of its own; what the hold tries
    // and puts back leaves nothing, and what it keeps is one more step.
    f.type("abc");
    ASSERT_TRUE(f.history->isBurstOpen());
    f.hold(true);
    EXPECT_FALSE(f.history->isBurstOpen());
    EXPECT_EQ(f.undo->undoCount(), 2u);
    f.type("abcd");
    f.clock->advance(2s);
    f.type("abc");
    f.hold(false);
    f.clock->advance(1s);
    EXPECT_EQ(f.undo->undoCount(), 2u);
    f.hold(true);
    f.type("abcde");
    f.hold(false);
    EXPECT_EQ(f.undo->undoCount(), 3u);

    const char* back[] = { "abc", "ab", "" };
    for (const char* text : back) {
        f.undo->undo();
        EXPECT_EQ(f.note.text.get(), text);
    }
    const char* forward[] = { "ab", "abc", "abcde" };
    for (const char* text : forward) {
        f.undo->redo();
        EXPECT_EQ(f.note.text.get(), text);
    }
}

// A hold that begins in the same turn as an edit nobody has committed yet, before the history
// hears of it: the edit is still a step of its own, not part of the hold's.
TEST(SnapshotHistory, AnEditJustBeforeAHoldIsAStepOfItsOwn)
{
    Fixture f;
    f.note.size.set(20);
    f.note.held.set(true);
    f.note.text.set("tried");
    tolvo::test::drainEvents();
    f.clock->advance(2s);
    EXPECT_EQ(f.undo->undoCount(), 1u);
    f.hold(false);
    EXPECT_EQ(f.undo->undoCount(), 2u);

    f.undo->undo();
    EXPECT_EQ(f.note.text.get(), "");
    EXPECT_EQ(f.note.size.get(), 20);
    f.undo->undo();
    EXPECT_EQ(f.note.size.get(), 12);
}
