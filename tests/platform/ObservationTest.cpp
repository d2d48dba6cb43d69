/*
 * Checks property observation. Reads made with get() inside a tracking scope register that
 * tracking with the object read; the first later change to one of those properties calls the
 * handler once, before the new value is stored, and removes the tracking from every object it had
 * read. Watching further changes therefore means arming again. The tests also cover nesting,
 * re-entrant changes, objects destroyed while observed, cancelling through a handle and exceptions
 * thrown while reading.
 */
#include "platform/observation/Observable.h"
#include "platform/observation/ObservationTracking.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace tolvo;

namespace {

// Offers observed properties that compare before notifying, a list that notifies on every set, and
// a plain field that is not observed at all.
class Sample : public Observable {
public:
    Observed<int> number { this, 0 };
    Observed<double> ratio { this, 0.0 };
    Observed<std::string> name { this };
    Observed<std::set<int>> ids { this };
    ObservedAlways<std::vector<int>> items { this };
    int plain = 0;
};

// Arms a tracking that reads what `read` reads and counts its change calls.
template <class Read>
void watch(int& calls, Read read)
{
    // The handler keeps a reference to the counter, so the counter must outlive the armed
    // tracking.
    withObservationTracking(read, [&calls] { ++calls; });
}

} // namespace

TEST(Observation, ComparingSetterNotifiesOnlyOnARealChange)
{
    struct Case {
        const char* what;
        std::function<void(Sample&)> change;
        int expected;
    };
    // Setters compare with ==, so -0.0 equals the stored 0.0 while NaN differs from everything.
    // In-place edits notify without comparing, even when erasing 7 from an empty set changes
    // nothing.
    const std::vector<Case> cases {
        { "equal int", [](Sample& s) { s.number.set(0); }, 0 },
        { "new int", [](Sample& s) { s.number.set(3); }, 1 },
        { "equal string", [](Sample& s) { s.name.set(""); }, 0 },
        { "equal set", [](Sample& s) { s.ids.set({}); }, 0 },
        { "minus zero equals zero", [](Sample& s) { s.ratio.set(-0.0); }, 0 },
        { "NaN", [](Sample& s) { s.ratio.set(std::nan("")); }, 1 },
        { "always-notifying list, same value", [](Sample& s) { s.items.set({}); }, 1 },
        { "in-place edit without change", [](Sample& s) { s.ids.mutate([](auto& ids) { ids.erase(7); }); }, 1 },
        { "in-place insert", [](Sample& s) { s.ids.mutate([](auto& ids) { ids.insert(7); }); }, 1 },
    };
    for (const Case& c : cases) {
        Sample sample;
        int calls = 0;
        watch(calls, [&] { sample.number.get(), sample.ratio.get(), sample.name.get(), sample.ids.get(), sample.items.get(); });
        // Applied twice on purpose: an equal value must stay silent both times, and a real change
        // still counts 1 because the tracking is spent after the first call.
        c.change(sample);
        c.change(sample);
        EXPECT_EQ(calls, c.expected) << c.what;
    }
}

TEST(Observation, NaNNotifiesEveryTime)
{
    Sample sample;
    // NaN is stored first, so each round below replaces NaN with NaN. They never compare equal,
    // and arming anew each round makes three calls.
    sample.ratio.set(std::nan(""));
    int calls = 0;
    for (int round = 0; round < 3; ++round) {
        watch(calls, [&] { sample.ratio.get(); });
        sample.ratio.set(std::numeric_limits<double>::quiet_NaN());
    }
    EXPECT_EQ(calls, 3);
}

TEST(Observation, OnlyPropertiesThatWereReadNotify)
{
    Sample a;
    Sample b;
    int calls = 0;
    watch(calls, [&] { a.number.get(); });
    // Another property, the same property of another object and a plain field are all changed
    // without reaching the handler.
    a.name.set("other property");
    b.number.set(5);
    a.plain = 9;
    a.number.peek();
    EXPECT_EQ(calls, 0);
    a.number.set(1);
    EXPECT_EQ(calls, 1);
}

TEST(Observation, HandlerRunsOnceBeforeTheValueIsStoredAndDisarmsEverything)
{
    Sample a;
    Sample b;
    int calls = 0;
    // Starts at a value the property never holds, so the 0 seen later proves that the handler ran
    // and read the old value while 4 was still on its way.
    int seen = -1;
    withObservationTracking([&] { a.number.get(), b.name.get(), b.number.get(); }, [&] {
        ++calls;
        seen = a.number.peek();
    });
    EXPECT_EQ(a.observationRegistrar().observerCount(), 1u);
    // Counts trackings, not properties: two properties of this object were read, yet it holds one
    // observer.
    EXPECT_EQ(b.observationRegistrar().observerCount(), 1u);
    a.number.set(4);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(a.number.peek(), 4);
    // These properties were read too, but the first change has already disarmed the tracking on
    // both objects.
    b.name.set("later");
    b.number.set(8);
    a.number.set(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.observationRegistrar().observerCount(), 0u);
    EXPECT_EQ(b.observationRegistrar().observerCount(), 0u);
}

TEST(Observation, ChangesMadeWhileApplyRunsAreNotReported)
{
    Sample sample;
    int calls = 0;
    const int value = withObservationTracking([&] {
        const int read = sample.number.get();
        // The tracking is installed once the reading closure has returned, so this store of 1 goes
        // unreported. The closure's result, the 0 read before it, is passed through to the caller.
        sample.number.set(read + 1);
        return read;
    }, [&] { ++calls; });
    EXPECT_EQ(value, 0);
    EXPECT_EQ(calls, 0);
    sample.number.set(10);
    EXPECT_EQ(calls, 1);
}

TEST(Observation, NestedScopesReportToTheirOwnAndToTheOuterObserver)
{
    Sample sample;
    int outer = 0;
    int inner = 0;
    withObservationTracking([&] {
        sample.number.get();
        withObservationTracking([&] { sample.name.get(); }, [&] { ++inner; });
        sample.ratio.get();
    }, [&] { ++outer; });

    sample.ratio.set(1); // read by the outer scope only
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    sample.name.set("x"); // the inner read, the outer one is spent
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);

    // The name is read in the inner scope alone, yet one change reaches both handlers, because an
    // inner scope hands its reads on to the outer one.
    withObservationTracking([&] {
        withObservationTracking([&] { sample.name.get(); }, [&] { ++inner; });
    }, [&] { ++outer; });
    sample.name.set("y");
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(sample.observationRegistrar().observerCount(), 0u);
}

TEST(Observation, ObjectsDestroyedWhileObservedOrWhileTrackingAreSafe)
{
    int calls = 0;
    auto handlerState = std::make_shared<int>(0);
    // Expires when the handler is released, since the handler's captured copy is the last owner
    // after the reset below. This shows the handler's lifetime without calling it.
    std::weak_ptr<int> handlerAlive = handlerState;
    auto a = std::make_unique<Sample>();
    auto b = std::make_unique<Sample>();
    withObservationTracking([&] {
        a->number.get();
        b->number.get();
        auto temporary = std::make_unique<Sample>();
        temporary->number.get();
        temporary.reset(); // read, then gone before the scope ends
        a->name.get();
    }, [&calls, handlerState] { ++calls; });
    handlerState.reset();

    // Destroying one observed object is not a change, and the handler lives on because the other
    // object can still trigger it.
    a.reset();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(handlerAlive.expired());
    b->number.set(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(handlerAlive.expired());

    // An observer of objects that all go is released without being called.
    auto c = std::make_unique<Sample>();
    auto state = std::make_shared<int>(0);
    std::weak_ptr<int> alive = state;
    withObservationTracking([&] { c->number.get(); }, [&calls, state] { ++calls; });
    state.reset();
    // This was the only object the tracking had read, so nothing could ever call the handler and
    // it is dropped with the object.
    c.reset();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(calls, 1);
}

TEST(Observation, HandlerThatChangesTheObjectOrReArmsIsSafe)
{
    Sample sample;
    int first = 0;
    int second = 0;
    int rearmed = 0;
    withObservationTracking([&] { sample.number.get(); }, [&] {
        ++first;
        sample.number.set(100); // re-entrant change while this round is running
        // Armed while the change to 1 is still being reported. It must wait for the next change,
        // so it counts nothing until 2 is set, even though 1 is stored after it was armed.
        withObservationTracking([&] { sample.number.get(); }, [&] { ++rearmed; });
    });
    withObservationTracking([&] { sample.number.get(); }, [&] { ++second; });

    sample.number.set(1);
    EXPECT_EQ(first, 1);
    // The nested set to 100 and the outer set to 1 both concern this tracking, which may still
    // fire only once.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(rearmed, 0);
    EXPECT_EQ(sample.number.peek(), 1); // the outer store lands last
    sample.number.set(2);
    EXPECT_EQ(rearmed, 1);
    EXPECT_EQ(first, 1);
}

TEST(Observation, HandlerCanDestroyAnotherObservedObject)
{
    auto a = std::make_unique<Sample>();
    auto b = std::make_unique<Sample>();
    int calls = 0;
    // The first handler destroys an object that the second tracking has also read. The round in
    // progress on the other object must go on and call the second handler, for 2 calls in all.
    withObservationTracking([&] { a->number.get(); b->number.get(); }, [&] { ++calls; b.reset(); });
    withObservationTracking([&] { b->number.get(); a->number.get(); }, [&] { ++calls; });
    a->number.set(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a->observationRegistrar().observerCount(), 0u);
}

TEST(Observation, ReArmingFromAPostedTaskCoalescesAChangeBurst)
{
    auto sample = std::make_shared<Sample>();
    int handlerCalls = 0;
    int taskRuns = 0;
    std::function<void()> arm;
    // The closure is captured by reference and called from the task it posts, so it must stay
    // alive until the pending events are drained.
    arm = [&] {
        // Held weakly so that a waiting task does not keep the object alive.
        std::weak_ptr<Sample> weak = sample;
        withObservationTracking([&] { sample->number.get(); sample->ids.get(); }, [&, weak] {
            ++handlerCalls;
            QTimer::singleShot(0, qApp, [&, weak] {
                if (!weak.lock())
                    return;
                ++taskRuns;
                arm();
            });
        });
    };
    arm();

    // The first of these changes spends the tracking, and the other sets and the insert find
    // nothing armed until the posted task runs. Six changes thus give one handler call and one
    // task.
    for (int i = 1; i <= 5; ++i)
        sample->number.set(i);
    sample->ids.mutate([](auto& ids) { ids.insert(1); });
    EXPECT_EQ(handlerCalls, 1);
    test::drainEvents();
    EXPECT_EQ(taskRuns, 1);

    // The value 1 is already in the set, but an in-place edit notifies all the same, which proves
    // that the task armed the tracking again.
    sample->ids.mutate([](auto& ids) { ids.insert(1); });
    test::drainEvents();
    EXPECT_EQ(handlerCalls, 2);
    EXPECT_EQ(taskRuns, 2);

    // A task posted for an object that is gone by the time it runs arms nothing.
    sample->number.set(42);
    // The handler has already run and posted its task, so its count reaches 3; the task then finds
    // the object gone and returns before counting, leaving 2.
    sample.reset();
    test::drainEvents();
    EXPECT_EQ(handlerCalls, 3);
    EXPECT_EQ(taskRuns, 2);
}

TEST(Observation, HandleCancelsThePendingHandler)
{
    Sample sample;
    int calls = 0;
    {
        // The handle owns the tracking: leaving this block destroys it and removes the
        // registration.
        ObservationHandle handle = trackObservation([&] { sample.number.get(); }, [&] { ++calls; });
        EXPECT_TRUE(handle.isArmed());
    }
    EXPECT_EQ(sample.observationRegistrar().observerCount(), 0u);
    sample.number.set(1);
    EXPECT_EQ(calls, 0);

    // A handler of the same round can cancel one that has not run yet.
    ObservationHandle later;
    withObservationTracking([&] { sample.number.get(); }, [&] { ++calls; later.cancel(); });
    later = trackObservation([&] { sample.number.get(); }, [&] { calls += 100; });
    sample.number.set(2);
    // Handlers run in the order they were armed. Had the cancelled one run as well, the count
    // would be 101.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(later.isArmed());
}

TEST(Observation, ApplyThatThrowsInstallsNothingAndRestoresTheScope)
{
    Sample sample;
    int calls = 0;
    EXPECT_THROW(withObservationTracking([&] { sample.number.get(); throw std::runtime_error("no"); }, [&] { ++calls; }),
        std::runtime_error);
    EXPECT_EQ(sample.observationRegistrar().observerCount(), 0u);
    sample.number.set(1);
    EXPECT_EQ(calls, 0);
    // Reads outside any scope register nothing afterwards.
    sample.number.get();
    EXPECT_EQ(sample.observationRegistrar().observerCount(), 0u);
}

TEST(Observation, OneTrackingOverManyObjectsFiresOnceAndLeavesNoRegistration)
{
    std::vector<std::unique_ptr<Sample>> samples;
    for (int i = 0; i < 500; ++i)
        samples.push_back(std::make_unique<Sample>());
    int calls = 0;
    withObservationTracking([&] {
        // The second pass reads the same properties again, and two properties are read on each
        // object, yet every object ends with a single registration.
        for (int pass = 0; pass < 2; ++pass) {
            for (auto& sample : samples)
                sample->number.get(), sample->name.get();
        }
    }, [&] { ++calls; });
    for (auto& sample : samples)
        ASSERT_EQ(sample->observationRegistrar().observerCount(), 1u);
    // A change to one object in the middle fires the handler and clears the registrations on all
    // 500, so the next change to another one is silent.
    samples[250]->name.set("changed");
    samples[0]->number.set(3);
    EXPECT_EQ(calls, 1);
    for (auto& sample : samples)
        ASSERT_EQ(sample->observationRegistrar().observerCount(), 0u);
}
