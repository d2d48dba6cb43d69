#pragma once

#include "platform/uuid/UUID.h"

#include <memory>

namespace tolvo {

class MockupDocument;
class MockupScene;

// The scene a section edits, held by id and found again in the document on every read: undo
// restores scenes as new objects under the same ids, so a kept object could be one the
// document no longer shows.
class SceneReference {
public:
    SceneReference(std::shared_ptr<MockupDocument> document, const UUID& sceneID)
        : m_document(std::move(document)), m_sceneID(sceneID) {}

    // The document's scene with this id (read through observation), or null once it is gone.
    std::shared_ptr<MockupScene> resolve() const;
    MockupDocument& document() const { return *m_document; }
    const std::shared_ptr<MockupDocument>& documentPointer() const { return m_document; }
    const UUID& sceneID() const { return m_sceneID; }

private:
    std::shared_ptr<MockupDocument> m_document;
    UUID m_sceneID;
};

} // namespace tolvo
