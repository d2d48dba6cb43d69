#pragma once

#include "ui/PanelButton.h"

namespace tolvo {

// The banner's way back: an accent title on an accent capsule that is its whole hit area.
class ModeBackButton : public PanelButton {
public:
    explicit ModeBackButton(QWidget* parent = nullptr);

    // Shown as it is ("&" included).
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

} // namespace tolvo
