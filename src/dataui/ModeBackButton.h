#pragma once

#include "ui/OneLineLabel.h"
#include "ui/PanelButton.h"

namespace tolvo {

// The banner's way back: an accent title on an accent capsule that is its whole hit area. Given
// less width than its title needs, the title is cut with "…", its `shortened` part first.
class ModeBackButton : public PanelButton {
public:
    explicit ModeBackButton(QWidget* parent = nullptr);

    // Shown as it is ("&" included).
    void setTitle(const QString& title, TextPart shortened = {});
    const QString& title() const { return m_title; }
    // The title as drawn at the button's width.
    QString shownTitle() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    TextPart m_shortened;
};

} // namespace tolvo
