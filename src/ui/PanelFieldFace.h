#pragma once

#include "ui/PanelButton.h"

namespace tolvo {

// The face shared by the menu and button fields: icon, value cut at the end, detail and a
// chevron, on the tertiary fill in a rounded rectangle that is also the hit area.
class PanelFieldFace : public PanelButton {
    Q_OBJECT

public:
    explicit PanelFieldFace(QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setSystemImage(const QString& systemImage);
    void setDetail(const QString& detail);
    void setShowsChevron(bool shows);
    const QString& value() const { return m_value; }
    // The value as drawn, cut with an ellipsis when the face is too narrow.
    QString displayedValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int valueWidth() const;

    QString m_value;
    QString m_systemImage;
    QString m_detail;
    bool m_showsChevron = true;
};

} // namespace tolvo
