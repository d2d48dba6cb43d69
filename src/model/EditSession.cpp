/*
 * Keeps the document's count of open sessions: one more on construction, one less on destruction,
 * so sessions may overlap.
 */
#include "model/EditSession.h"

#include "model/MockupDocument.h"

namespace tolvo {

EditSession::EditSession(std::shared_ptr<MockupDocument> document)
    : m_document(std::move(document))
{
    m_document->openEditSessions.set(m_document->openEditSessions.peek() + 1);
}

EditSession::~EditSession()
{
    m_document->openEditSessions.set(m_document->openEditSessions.peek() - 1);
}

} // namespace tolvo
