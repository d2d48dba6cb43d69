#pragma once

#include <memory>

namespace tolvo {

class MockupDocument;

// A value tried out in a dialog that applies each choice at once (a colour dialog). While a
// session is open the document's undo history gathers every change into one step, taken when the
// last session ends and only when the document is not back where it was: Cancel puts the old
// value back and leaves no step behind. Edits made before the session opened stay a step of their
// own, and the window's Undo and Redo wait until the session ends.
class EditSession {
public:
    explicit EditSession(std::shared_ptr<MockupDocument> document);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

private:
    std::shared_ptr<MockupDocument> m_document;
};

} // namespace tolvo
