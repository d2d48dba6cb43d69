#pragma once

#include "ui/PanelButton.h"

#include <QBrush>

namespace tolvo {

// A square swatch over any fill (a colour or a gradient), with a ring in the accent colour when
// selected. Its name is the tooltip and accessible name.
class PresetSwatch : public PanelButton {
    Q_OBJECT

public:
    PresetSwatch(const QString& name, const QBrush& fill, QWidget* parent = nullptr);

    void setName(const QString& name);
    void setFill(const QBrush& fill);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    const QString& name() const { return m_name; }

    // The square face, fitted into the control and centred in it.
    QRectF face() const;

    QSize sizeHint() const override { return { 30, 30 }; }
    QSize minimumSizeHint() const override { return { 18, 18 }; }

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_name;
    QBrush m_fill;
    bool m_selected = false;
};

} // namespace tolvo
