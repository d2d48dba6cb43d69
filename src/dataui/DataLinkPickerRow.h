#pragma once

#include "ui/PanelButton.h"

namespace tolvo {

// One entry of the link picker's columns: a symbol, a title on one line and an optional detail
// line; the selected entry sits on the accent colour. A disabled entry is drawn faded.
class DataLinkPickerRow : public PanelButton {
public:
    DataLinkPickerRow(const QString& symbol, const QString& title, const QString& detail, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    const QString& title() const { return m_title; }
    const QString& detail() const { return m_detail; }
    // Whether the entry shows the focus ring: it has the keys, and the keyboard put them there.
    bool showsKeyboardRing() const { return showsFocusRing(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_title;
    QString m_detail;
    bool m_selected = false;
};

} // namespace tolvo
