#pragma once

#include "inspector/SceneReference.h"
#include "ui/PanelSection.h"

#include <memory>

namespace tolvo {

class BackgroundGradientPicker;
class ColorSwatchPicker;
class PanelTabsWidget;
enum class BackgroundKind;
template <class Item>
class PanelTabs;

// The "Background" section: the kind tabs (colour and gradient; the others are to come), then
// the colour presets and custom colour, or the preset gradients and the angle.
class BackgroundSection : public PanelSection {
public:
    BackgroundSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent = nullptr);
    ~BackgroundSection() override;

    PanelTabsWidget* kindTabs() const;
    ColorSwatchPicker* colorPicker() const { return m_colorPicker; }
    QWidget* colorPanel() const { return m_colorPanel; }
    BackgroundGradientPicker* gradientPicker() const { return m_gradientPicker; }

private:
    void refresh();
    void chooseKind(BackgroundKind kind);

    SceneReference m_scene;
    std::unique_ptr<PanelTabs<BackgroundKind>> m_kinds;
    QWidget* m_colorPanel;
    ColorSwatchPicker* m_colorPicker;
    BackgroundGradientPicker* m_gradientPicker;
};

} // namespace tolvo
