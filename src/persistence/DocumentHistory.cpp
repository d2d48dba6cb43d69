#include "persistence/DocumentHistory.h"

#include "model/MockupDocument.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"

namespace tolvo {

DocumentHistory::DocumentHistory(std::shared_ptr<MockupDocument> document, std::weak_ptr<UndoManager> undoManager, std::shared_ptr<Clock> clock)
    : m_document(std::move(document))
{
    MockupDocument* watched = m_document.get();
    m_history = SnapshotHistory<DocumentRecord>::create(
        [watched] { return makeRecord(*watched); },
        [watched](const DocumentRecord& record) { applyRecord(*watched, record); },
        std::move(undoManager), std::move(clock), [watched] { return watched->openEditSessions.get() > 0; });
}

} // namespace tolvo
