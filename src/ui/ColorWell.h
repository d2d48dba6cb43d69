#pragma once

#include "model/Color.h"
#include "ui/PanelButton.h"

#include <QPointer>
#include <functional>
#include <string_view>

#include <QColorDialog>

namespace tolvo {

// A colour well: its label and a chip of the current colour. A click opens a colour dialog
// without opacity that is not modal: each colour picked there is reported at once, and Cancel
// runs what `onBeginEditing` gave as the dialog opened, which puts back exactly what was there.
// The dialog closes without a word when the well is hidden or goes, so it never writes into
// something the panel no longer shows.
class ColorWell : public PanelButton {
    Q_OBJECT

public:
    ColorWell(std::string_view labelKey, QWidget* parent = nullptr);
    ~ColorWell() override;

    // The colour shown (the model's); a dialog that is open follows it.
    void setColor(const Color& color);
    const Color& color() const { return m_color; }
    QColorDialog* dialog() const { return m_dialog; }

    // Called with each colour the user picks.
    std::function<void(Color)> onChange;
    // Called as the dialog opens; Cancel runs what it returns, which is dropped when the editing
    // ends any other way (it may hold what lasts as long as the editing).
    std::function<std::function<void()>()> onBeginEditing;

    QSize sizeHint() const override;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void openDialog();
    void closeDialog();
    void endEditing(bool cancelled);
    QRectF chipRect() const;

    QString m_label;
    Color m_color { 0, 0, 0 };
    QPointer<QColorDialog> m_dialog;
    std::function<void()> m_cancelEditing;
    bool m_settingFromModel = false;
};

} // namespace tolvo
