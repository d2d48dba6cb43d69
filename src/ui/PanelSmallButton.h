#pragma once

#include "ui/PanelButton.h"

#include <functional>

namespace tolvo {

// A small bordered push button, 20 px high, showing a title or a symbol alone (then its help
// text is also its accessible name), for actions inside cards and banners.
class PanelSmallButton : public PanelButton {
    Q_OBJECT

public:
    PanelSmallButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
    // A symbol-only button; `title` names it for tooltips and accessibility.
    static PanelSmallButton* withSymbol(const QString& systemImage, const QString& title, std::function<void()> action,
        QWidget* parent = nullptr);

    // The title is shown as it is ("&" included).
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    // A destructive action: its title in red.
    void setDestructive(bool destructive);
    bool isDestructive() const { return m_destructive; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_systemImage;
    bool m_destructive = false;
};

} // namespace tolvo
