/*
 * Keeps no scene between calls: each resolve() is a fresh lookup by id.
 */
#include "inspector/SceneReference.h"

#include "model/MockupDocument.h"

namespace tolvo {

std::shared_ptr<MockupScene> SceneReference::resolve() const
{
    return m_document->scene(m_sceneID);
}

} // namespace tolvo
