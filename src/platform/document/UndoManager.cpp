/*
 * Collects undo actions into groups and moves finished groups between an undo and a redo stack. A
 * registration goes into the innermost open group, and closing the outermost one files it by
 * m_state. Undo and redo run a step's actions inside a fresh group, so whatever those actions
 * register becomes the step that reverses them. Without an open group, registering opens an
 * automatic one that a queued call closes later.
 */
#include "platform/document/UndoManager.h"

#include <QMetaObject>

#include <algorithm>
#include <stdexcept>

namespace tolvo {

UndoManager::UndoManager() = default;
UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(const void* target, Action action)
{
    if (m_openGroups.empty()) {
        if (!m_groupsByEvent)
            throw std::logic_error("An undo registration needs an open group when grouping by event is off.");
        beginUndoGrouping();
        m_automaticGroupOpen = true;
        // The serial ties the queued call to its own group. If undo() closes group 1 early and a
        // new change opens group 2, the call for 1 finds serial 2 and leaves that group open.
        const std::uint64_t serial = ++m_automaticGroupSerial;
        QMetaObject::invokeMethod(&m_context, [this, serial] {
            if (m_automaticGroupOpen && serial == m_automaticGroupSerial && m_openGroups.size() == 1)
                endUndoGrouping();
        }, Qt::QueuedConnection);
    }
    // A new change outside undo and redo makes the redo steps meaningless.
    if (m_state == State::normal)
        m_redoStack.clear();
    m_openGroups.back().push_back(Registration { target, std::move(action) });
}

void UndoManager::beginUndoGrouping() { m_openGroups.emplace_back(); }

void UndoManager::endUndoGrouping()
{
    if (m_openGroups.empty())
        throw std::logic_error("endUndoGrouping without a matching beginUndoGrouping.");
    closeGroup();
}

void UndoManager::closeGroup()
{
    Group group = std::move(m_openGroups.back());
    m_openGroups.pop_back();
    if (m_openGroups.empty())
        m_automaticGroupOpen = false;
    // A nested group is appended to the one around it in order, so only the outermost group
    // becomes an undo step.
    if (!m_openGroups.empty()) {
        auto& outer = m_openGroups.back();
        outer.insert(outer.end(), std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()));
        return;
    }
    if (group.empty())
        return;
    // While undoing or redoing there is no notification here, since reverse() sends one after the
    // state is back to normal.
    switch (m_state) {
    case State::undoing:
        m_redoStack.push_back(std::move(group));
        break;
    case State::redoing:
        pushUndo(std::move(group));
        break;
    case State::normal:
        pushUndo(std::move(group));
        notify(Change::done);
        break;
    }
}

void UndoManager::pushUndo(Group group)
{
    m_undoStack.push_back(std::move(group));
    // Zero means no limit. With a limit of 3, a fourth group makes the range cover just the first,
    // so the oldest step goes.
    if (m_levelsOfUndo > 0 && m_undoStack.size() > m_levelsOfUndo)
        m_undoStack.erase(m_undoStack.begin(), m_undoStack.end() - static_cast<std::ptrdiff_t>(m_levelsOfUndo));
}

void UndoManager::setLevelsOfUndo(std::size_t levels)
{
    m_levelsOfUndo = levels;
    if (levels > 0 && m_undoStack.size() > levels)
        m_undoStack.erase(m_undoStack.begin(), m_undoStack.end() - static_cast<std::ptrdiff_t>(levels));
    if (levels > 0 && m_redoStack.size() > levels)
        m_redoStack.erase(m_redoStack.begin(), m_redoStack.end() - static_cast<std::ptrdiff_t>(levels));
}

bool UndoManager::canUndo() const
{
    if (!m_undoStack.empty())
        return true;
    // Changes in a pending automatic group count too, because undo() closes that group before it
    // looks at the stack.
    return m_automaticGroupOpen && m_openGroups.size() == 1 && !m_openGroups.back().empty();
}

bool UndoManager::canRedo() const { return !m_redoStack.empty(); }

void UndoManager::undo()
{
    if (m_automaticGroupOpen && m_openGroups.size() == 1)
        endUndoGrouping();
    reverse(m_undoStack, State::undoing, Change::undone);
}

void UndoManager::redo()
{
    if (m_automaticGroupOpen && m_openGroups.size() == 1)
        endUndoGrouping();
    reverse(m_redoStack, State::redoing, Change::redone);
}

void UndoManager::reverse(std::vector<Group>& from, State state, Change change)
{
    if (!m_openGroups.empty())
        throw std::logic_error("Undo or redo while an undo group is open.");
    if (m_state != State::normal)
        throw std::logic_error("Undo or redo while undoing or redoing.");
    if (from.empty())
        return;
    Group group = std::move(from.back());
    from.pop_back();
    m_state = state;
    // Opened by hand so that registrations made by the actions land here and start no automatic
    // group.
    beginUndoGrouping();
    try {
        // Last registered runs first: A, B, C are undone as C, B, A, each finding the state its
        // change left.
        for (auto it = group.rbegin(); it != group.rend(); ++it)
            it->action();
    } catch (...) {
        // The step was already popped, so after a throw it is on neither stack, and what its
        // actions registered is dropped too.
        m_openGroups.clear();
        m_state = State::normal;
        throw;
    }
    // Must come before the state is reset, as m_state picks the stack that gets the new group.
    closeGroup();
    m_state = State::normal;
    notify(change);
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    // Open groups are emptied but stay open, so an endUndoGrouping still to come finds its match.
    for (auto& group : m_openGroups)
        group.clear();
    notify(Change::cleared);
}

void UndoManager::removeAllActions(const void* target)
{
    auto prune = [target](std::vector<Group>& groups, bool keepEmpty) {
        for (auto& group : groups)
            std::erase_if(group, [target](const Registration& registration) { return registration.target == target; });
        if (!keepEmpty)
            std::erase_if(groups, [](const Group& group) { return group.empty(); });
    };
    prune(m_undoStack, false);
    prune(m_redoStack, false);
    // Empty open groups are kept here, as removing one would unbalance begin and end.
    prune(m_openGroups, true);
    notify(Change::cleared);
}

int UndoManager::addChangeHandler(ChangeHandler handler)
{
    const int id = m_nextHandlerID++;
    m_changeHandlers.emplace_back(id, std::move(handler));
    return id;
}

void UndoManager::removeChangeHandler(int id)
{
    std::erase_if(m_changeHandlers, [id](const auto& entry) { return entry.first == id; });
}

void UndoManager::notify(Change change)
{
    // Working on a copy also means that a handler removed during this round is still called once
    // more.
    const auto handlers = m_changeHandlers; // a handler may remove itself
    for (const auto& [id, handler] : handlers)
        handler(change);
}

} // namespace tolvo
