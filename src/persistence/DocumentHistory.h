#pragma once

#include "persistence/DocumentRecord.h"
#include "persistence/SnapshotHistory.h"

#include <memory>

namespace tolvo {

class MockupDocument;

// The undo history of an editor window: every burst of changes to what a project file holds
// becomes one undo step of the window's undo manager, whoever made the changes; the changes made
// during an `EditSession` become one step when it ends, or none when it ends where it began, and
// what came before the session is a step of its own.
class DocumentHistory {
public:
    DocumentHistory(std::shared_ptr<MockupDocument> document, std::weak_ptr<UndoManager> undoManager,
        std::shared_ptr<Clock> clock = Clock::steady());

    MockupDocument& document() const { return *m_document; }
    // Restores the document to `record` and registers the step back.
    void restore(const DocumentRecord& record) { m_history->restore(record); }
    // What this turn changed becomes part of the history now; call before stepping it.
    void takeInPendingChange() { m_history->takeInPendingChange(); }
    const DocumentRecord& committed() const { return m_history->committed(); }
    bool isBurstOpen() const { return m_history->isBurstOpen(); }
    // While an `EditSession` is open the window neither undoes nor redoes: a step taken then
    // would pull the document from under the values the session is still trying.
    bool isEditSessionOpen() const { return m_history->isHeld(); }

private:
    std::shared_ptr<MockupDocument> m_document;
    // Registered steps hold it weakly: once the history goes they do nothing.
    std::shared_ptr<SnapshotHistory<DocumentRecord>> m_history;
};

} // namespace tolvo
