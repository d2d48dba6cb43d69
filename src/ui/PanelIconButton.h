#pragma once

#include "ui/PanelButton.h"

#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <string_view>

class QTimer;

namespace tolvo {

// A symbol alone in a button, a 22 px square unless given another box; its title is the tooltip
// and accessible name.
class PanelIconButton : public PanelButton {
    Q_OBJECT

public:
    PanelIconButton(std::string_view titleKey, const QString& systemImage, std::function<void()> action, QWidget* parent = nullptr);

    void setSystemImage(const QString& systemImage);
    // Draws the symbol in the accent colour instead of the secondary one.
    void setAccented(bool accented);
    bool isAccented() const { return m_accented; }
    // A box of another size, such as a narrow menu label in a row of fields.
    void setBoxSize(QSize size);
    QSize sizeHint() const override { return m_boxSize; }

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
    bool m_accented = false;
    QSize m_boxSize { 22, 22 };
};

// A full-width action button: the label in the tint colour over the tint at 12 % (22 % pressed).
class PanelActionButton : public PanelButton {
    Q_OBJECT

public:
    PanelActionButton(const QString& title, const QString& systemImage, const QColor& tint, QWidget* parent = nullptr);
    // The tint follows the theme's accent colour.
    PanelActionButton(const QString& title, const QString& systemImage, QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    void setTitle(const QString& title);
    // An empty name shows the title alone.
    void setSystemImage(const QString& systemImage);
    // Work under way: a turning spinner stands where the symbol is.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint() const;

    QString m_title;
    QString m_systemImage;
    std::optional<QColor> m_tint;
    bool m_busy = false;
    QTimer* m_spinner = nullptr;
    QElapsedTimer m_spinnerClock;
};

} // namespace tolvo
