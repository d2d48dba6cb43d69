#pragma once

#include <QWidget>

#include <utility>

class QVariantAnimation;

namespace tolvo {

// The outline around an artboard's edge: accent at 0.9, 1.5 points wide, while the scene is
// selected; accent at 0.55, 1 point, while another mode than the base mode is shown; nothing
// otherwise. A change that comes with switching the active mode eases out over 0.2 s; others
// show at once. Takes no input.
class ArtboardOutline : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 4;
    static constexpr int modeSwitchMs = 200;

    explicit ArtboardOutline(QWidget* parent = nullptr);

    void setState(bool selected, bool otherModeShown, bool modeSwitched = false);
    bool isSelected() const { return m_selected; }
    bool isOtherModeShown() const { return m_otherMode; }
    bool drawsOutline() const { return m_selected || m_otherMode; }
    // The accent's opacity drawn now (it trails the state while an ease runs).
    double drawnOpacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Opacity of the accent and line width for a state.
    static std::pair<double, double> look(bool selected, bool otherMode);

    bool m_selected = false;
    bool m_otherMode = false;
    // What is drawn now, which trails the state while an ease runs.
    double m_opacity = 0;
    double m_width = 1;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace tolvo
