#pragma once

#include "ui/PanelButton.h"

class QVariantAnimation;

namespace tolvo {

enum class LightSetup;

// One light setup as a tile: its symbol over its title, tinted and outlined in the accent
// colour while selected. Selection changes blend over a short spring.
class LightSetupTile : public PanelButton {
public:
    explicit LightSetupTile(LightSetup setup, QWidget* parent = nullptr);

    LightSetup setup() const { return m_setup; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    LightSetup m_setup;
    bool m_selected = false;
    double m_emphasis = 0; // 0 plain … 1 selected
    QVariantAnimation* m_animation = nullptr;
};

// The symbol of a light setup.
QString lightSetupSymbol(LightSetup setup);

} // namespace tolvo
