#include "platform/document/UndoManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using tolvo::UndoManager;

namespace {

// A value whose every change registers its own reversal, as the history does.
struct Counter : std::enable_shared_from_this<Counter> {
    UndoManager* undo = nullptr;
    int value = 0;

    void set(int next)
    {
        const int previous = value;
        value = next;
        undo->registerUndo(shared_from_this(), [previous](Counter& counter) { counter.set(previous); });
    }
};

} // namespace

TEST(UndoManager, RegistrationsDuringUndoBecomeRedoAndDuringRedoBecomeUndo)
{
    UndoManager manager;
    manager.setGroupsByEvent(false);
    auto counter = std::make_shared<Counter>();
    counter->undo = &manager;

    for (int next : { 1, 2, 3 }) {
        manager.beginUndoGrouping();
        counter->set(next);
        manager.endUndoGrouping();
    }
    EXPECT_TRUE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());

    manager.undo();
    EXPECT_EQ(counter->value, 2);
    manager.undo();
    EXPECT_EQ(counter->value, 1);
    EXPECT_EQ(manager.undoCount(), 1u);
    EXPECT_EQ(manager.redoCount(), 2u);

    manager.redo();
    EXPECT_EQ(counter->value, 2);
    manager.redo();
    EXPECT_EQ(counter->value, 3);
    EXPECT_FALSE(manager.canRedo());
    manager.undo();
    manager.undo();
    manager.undo();
    EXPECT_EQ(counter->value, 0);
    EXPECT_FALSE(manager.canUndo());
    manager.undo(); // nothing left: no change
    EXPECT_EQ(counter->value, 0);

    // A new change drops the redo steps.
    manager.redo();
    EXPECT_EQ(counter->value, 1);
    manager.beginUndoGrouping();
    counter->set(7);
    manager.endUndoGrouping();
    EXPECT_FALSE(manager.canRedo());
    manager.undo();
    EXPECT_EQ(counter->value, 1);
}

TEST(UndoManager, AGroupIsUndoneAsOneInReverseOrder)
{
    UndoManager manager;
    std::string log;
    manager.beginUndoGrouping();
    manager.registerUndo(&log, [&] { log += "a"; });
    manager.beginUndoGrouping();
    manager.registerUndo(&log, [&] { log += "b"; });
    manager.endUndoGrouping();
    manager.registerUndo(&log, [&] { log += "c"; });
    manager.endUndoGrouping();
    EXPECT_EQ(manager.undoCount(), 1u);
    EXPECT_EQ(manager.groupingLevel(), 0);

    EXPECT_THROW(manager.endUndoGrouping(), std::logic_error);
    manager.beginUndoGrouping();
    EXPECT_THROW(manager.undo(), std::logic_error);
    manager.endUndoGrouping(); // an empty group leaves no step
    EXPECT_EQ(manager.undoCount(), 1u);

    manager.undo();
    EXPECT_EQ(log, "cba");
}

TEST(UndoManager, RegistrationsOfOneEventLoopTurnFormOneGroup)
{
    UndoManager manager;
    std::vector<UndoManager::Change> changes;
    manager.addChangeHandler([&](UndoManager::Change change) { changes.push_back(change); });
    int undone = 0;
    manager.registerUndo(&undone, [&] { ++undone; });
    manager.registerUndo(&undone, [&] { ++undone; });
    EXPECT_TRUE(manager.canUndo());
    EXPECT_EQ(manager.groupingLevel(), 1);
    tolvo::test::drainEvents();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(manager.undoCount(), 1u);
    EXPECT_EQ(changes, std::vector<UndoManager::Change> { UndoManager::Change::done });

    manager.registerUndo(&undone, [&] { ++undone; });
    tolvo::test::drainEvents();
    EXPECT_EQ(manager.undoCount(), 2u);

    // Undo in the same turn as a registration closes that turn's group first.
    manager.registerUndo(&undone, [&] { undone += 10; });
    manager.undo();
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(manager.undoCount(), 2u);
    manager.undo();
    EXPECT_EQ(undone, 11);
    tolvo::test::drainEvents();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(changes.back(), UndoManager::Change::undone);
}

TEST(UndoManager, TargetsLevelsAndClearing)
{
    UndoManager manager;
    manager.setGroupsByEvent(false);
    int a = 0, b = 0;
    auto step = [&](const void* target, int* value) {
        manager.beginUndoGrouping();
        manager.registerUndo(target, [value] { ++*value; });
        manager.endUndoGrouping();
    };
    step(&a, &a);
    step(&b, &b);
    step(&a, &a);
    manager.beginUndoGrouping();
    manager.registerUndo(&a, [&] { ++a; });
    manager.registerUndo(&b, [&] { ++b; });
    manager.endUndoGrouping();

    manager.removeAllActions(&a);
    EXPECT_EQ(manager.undoCount(), 2u);
    manager.undo();
    manager.undo();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);

    manager.setLevelsOfUndo(2);
    for (int i = 0; i < 5; ++i)
        step(&a, &a);
    EXPECT_EQ(manager.undoCount(), 2u);
    manager.removeAllActions();
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

TEST(UndoManager, AStepWhoseTargetIsGoneDoesNothing)
{
    UndoManager manager;
    manager.setGroupsByEvent(false);
    int calls = 0;
    {
        auto target = std::make_shared<int>(0);
        manager.beginUndoGrouping();
        manager.registerUndo(target, [&](int&) { ++calls; });
        manager.endUndoGrouping();
    }
    manager.undo();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(manager.canUndo());
}
