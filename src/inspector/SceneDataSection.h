#pragma once

#include "data/DataLink.h"
#include "dataui/LinkBadge.h"
#include "inspector/SceneReference.h"
#include "ui/PanelSection.h"

#include <optional>

class QLabel;

namespace tolvo {

class ModeMenuField;
class PanelMenuField;

// What the badge of a scene's row link says: "Collection › Row" or "Missing collection", how
// many layers follow the row, and why the link is broken; none while the scene has no link.
std::optional<LinkBadge::Content> sceneRowLinkBadgeContent(const MockupDocument& document, const MockupScene& scene);

// The "Data" section: which collection and row the scene follows, with the link's badge and,
// for a collection of several modes, the mode menu.
class SceneDataSection : public PanelSection {
public:
    SceneDataSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent = nullptr);

    QLabel* noCollectionsText() const { return m_noCollections; }
    LinkBadge* badge() const { return m_badge; }
    PanelMenuField* collectionField() const { return m_collection; }
    PanelMenuField* rowField() const { return m_row; }
    ModeMenuField* modeField() const { return m_mode; }
    QLabel* pickText() const { return m_pick; }

private:
    void refresh();
    void setRowLink(std::optional<SceneRowLink> link);
    void linkCollection(const UUID& collectionID);

    SceneReference m_scene;
    QLabel* m_noCollections;
    LinkBadge* m_badge;
    PanelMenuField* m_collection;
    PanelMenuField* m_row;
    ModeMenuField* m_mode;
    QLabel* m_pick;
};

} // namespace tolvo
