#pragma once

#include "ui/PanelButton.h"

namespace tolvo {

// The size menu's face: the preset's name over its group, the aspect ratio and an up-down
// chevron, on the tertiary fill in a rounded rectangle that is also the hit area.
class ScenePresetButton : public PanelButton {
public:
    explicit ScenePresetButton(QWidget* parent = nullptr);

    void setContent(const QString& title, const QString& subtitle, const QString& aspect);
    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }
    const QString& aspect() const { return m_aspect; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_subtitle;
    QString m_aspect;
};

} // namespace tolvo
