#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tolvo {

// The undo and redo stacks of a window. Callers register closures that undo what they just did;
// a closure registered while an undo runs becomes the redo step, and one registered while a
// redo runs becomes the next undo step. Registrations are gathered into groups: one undo or
// redo reverses a whole group, its closures in reverse order. Main thread only.
class UndoManager {
public:
    using Action = std::function<void()>;

    // What observers hear after the stacks changed.
    enum class Change {
        done, // a group of new registrations closed
        undone,
        redone,
        cleared,
    };
    using ChangeHandler = std::function<void(Change)>;

    UndoManager();
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Registers `action` as the reversal of a change made to `target` (an identity, used only
    // by `removeAllActions(target)`). A registration outside any group opens one when grouping
    // by event, closed when the current turn of the event loop ends.
    void registerUndo(const void* target, Action action);

    // The same with a target held weakly: the step does nothing once the target is gone.
    template <class T, class Handler>
    void registerUndo(const std::shared_ptr<T>& target, Handler handler)
    {
        registerUndo(target.get(), [weak = std::weak_ptr<T>(target), handler = std::move(handler)]() mutable {
            if (auto strong = weak.lock())
                handler(*strong);
        });
    }

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(m_openGroups.size()); }

    // On by default: registrations made outside an explicit group in one turn of the event loop
    // form one group.
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent) { m_groupsByEvent = groupsByEvent; }

    // How many undo groups are kept, the oldest dropped first; 0 keeps all.
    std::size_t levelsOfUndo() const { return m_levelsOfUndo; }
    void setLevelsOfUndo(std::size_t levels);

    bool canUndo() const;
    bool canRedo() const;
    // Reverse the newest group. A group that grouping by event opened is closed first; an
    // explicit group must not be open.
    void undo();
    void redo();
    bool isUndoing() const { return m_state == State::undoing; }
    bool isRedoing() const { return m_state == State::redoing; }

    std::size_t undoCount() const { return m_undoStack.size(); }
    std::size_t redoCount() const { return m_redoStack.size(); }

    void removeAllActions();
    // Drops every registration made for `target`, and groups that become empty.
    void removeAllActions(const void* target);

    // Returns an id for `removeChangeHandler`.
    int addChangeHandler(ChangeHandler handler);
    void removeChangeHandler(int id);

private:
    enum class State { normal, undoing, redoing };
    struct Registration {
        const void* target;
        Action action;
    };
    using Group = std::vector<Registration>;

    void closeGroup();
    void pushUndo(Group group);
    void reverse(std::vector<Group>& from, State state, Change change);
    void notify(Change change);

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    std::vector<Group> m_openGroups;
    bool m_automaticGroupOpen = false;
    std::uint64_t m_automaticGroupSerial = 0;
    bool m_groupsByEvent = true;
    std::size_t m_levelsOfUndo = 0;
    State m_state = State::normal;
    std::vector<std::pair<int, ChangeHandler>> m_changeHandlers;
    int m_nextHandlerID = 0;
    // Owner of the posted end-of-turn call, so that it dies with the manager.
    QObject m_context;
};

} // namespace tolvo
