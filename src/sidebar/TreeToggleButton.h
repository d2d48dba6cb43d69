#pragma once

#include "ui/PanelButton.h"

#include <functional>

namespace tolvo {

// A row's lock or visibility toggle: a 20 × 20 symbol button that shows, and takes clicks, only
// while its row is hovered or the toggle is on. Hidden, it keeps its room and lets clicks through
// to the row.
class TreeToggleButton : public PanelButton {
    Q_OBJECT

public:
    static constexpr int side = 20;

    explicit TreeToggleButton(QWidget* parent = nullptr);

    // `label` is the tooltip and accessible name.
    void set(const QString& label, const QString& systemImage, bool isActive);
    void setRowHovered(bool hovered);

    bool isActive() const { return m_active; }
    bool isShown() const { return m_active || m_rowHovered; }
    QString label() const { return m_label; }
    QString systemImage() const { return m_systemImage; }
    QSize sizeHint() const override { return { side, side }; }

    std::function<void()> action;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateShown();

    QString m_label;
    QString m_systemImage;
    bool m_active = false;
    bool m_rowHovered = false;
};

} // namespace tolvo
