#pragma once

#include "inspector/SceneReference.h"
#include "ui/PanelSection.h"

#include <array>

class QLabel;

namespace tolvo {

class LightSetupTile;

// The "Lighting" section: a tile per light setup and the current setup's description.
class LightingSection : public PanelSection {
public:
    LightingSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent = nullptr);

    LightSetupTile* tile(int index) const { return m_tiles.at(std::size_t(index)); }
    QLabel* summaryLabel() const { return m_summary; }

private:
    void refresh();

    SceneReference m_scene;
    std::array<LightSetupTile*, 3> m_tiles {};
    QLabel* m_summary;
};

} // namespace tolvo
