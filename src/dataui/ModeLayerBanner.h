#pragma once

#include "dataui/ModeNoteRow.h"
#include "platform/uuid/UUID.h"

#include <optional>
#include <string>

namespace tolvo {

class MockupDocument;
class MockupScene;
class ModelBinding;

// What the banner over a layer's sections says in the shown mode; none in the default mode.
struct ModeLayerBannerContent {
    bool customized = false;
    std::string symbol;
    std::string text;
    std::string buttonTitle;
    std::string buttonHelp;

    friend bool operator==(const ModeLayerBannerContent&, const ModeLayerBannerContent&) = default;
};
std::optional<ModeLayerBannerContent> modeLayerBannerContent(const MockupDocument& document, const MockupScene& scene, const UUID& layerID);

// Drops the layer's customized copy for the shown mode, so it shows the default layout again,
// and pushes linked content into it; nothing in the default mode. No question is asked: undo
// brings the copy back.
void resetLayerCustomization(MockupDocument& document, MockupScene& scene, const UUID& layerID);

// The note at the top of a selected layer's sections in a mode other than the default one:
// whether the layer follows the default layout or is customized, with "Customize" or "Reset".
// Hidden, taking no space, in the default mode.
class ModeLayerBanner : public ModeNoteRow {
public:
    ModeLayerBanner(MockupDocument& document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);

    void setLayer(const UUID& sceneID, const UUID& layerID);
    bool isCustomized() const { return m_customized; }

private:
    void refresh();
    void buttonClicked();

    MockupDocument& m_document;
    UUID m_sceneID;
    UUID m_layerID;
    bool m_customized = false;
    ModelBinding* m_binding;
};

} // namespace tolvo
