#pragma once

#include <QWidget>

namespace tolvo {

// The outline around an artboard's edge: accent at 0.9, 1.5 points wide, while the scene is
// selected; accent at 0.55, 1 point, while another mode than the base mode is shown; nothing
// otherwise. Takes no input.
class ArtboardOutline : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 4;

    explicit ArtboardOutline(QWidget* parent = nullptr);

    void setState(bool selected, bool otherModeShown);
    bool isSelected() const { return m_selected; }
    bool isOtherModeShown() const { return m_otherMode; }
    bool drawsOutline() const { return m_selected || m_otherMode; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    bool m_otherMode = false;
};

} // namespace tolvo
