#pragma once

#include "inspector/SceneReference.h"
#include "ui/PanelSection.h"

#include <cstdint>
#include <memory>
#include <optional>

class QMenu;

namespace tolvo {

class PanelNumberField;
class PanelTabsWidget;
class ScenePresetButton;
struct SceneSizePreset;
enum class SceneOrientation;
template <class Item>
class PanelTabs;

// The "Size" section: a menu of preset sizes, the orientation tabs and width and height
// drafts (what the two fields read) that Return in either field commits together. Every change
// goes through the scene's resize, which rescales its texts.
class SceneSizeSection : public PanelSection {
public:
    SceneSizeSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent = nullptr);
    ~SceneSizeSection() override;

    ScenePresetButton* presetButton() const { return m_preset; }
    PanelTabsWidget* orientationTabs() const;
    PanelNumberField* widthField() const { return m_width; }
    PanelNumberField* heightField() const { return m_height; }
    // What the fields read; a side whose text is no number stands at the scene's.
    std::int64_t widthDraft() const;
    std::int64_t heightDraft() const;

    // Builds and shows the preset menu under its face.
    QMenu* openPresetMenu();

private:
    void refresh();
    void choosePreset(const SceneSizePreset& preset);
    void chooseOrientation(SceneOrientation orientation);
    void commitDrafts();
    void resyncDrafts(const std::shared_ptr<MockupScene>& scene);

    SceneReference m_scene;
    ScenePresetButton* m_preset;
    std::unique_ptr<PanelTabs<SceneOrientation>> m_orientation;
    PanelNumberField* m_width;
    PanelNumberField* m_height;
    // What the drafts were last filled from: another size or another scene object fills them again.
    std::weak_ptr<MockupScene> m_syncedScene;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_syncedSize;
};

} // namespace tolvo
