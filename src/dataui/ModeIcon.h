#pragma once

#include <QWidget>

namespace tolvo {

// The branch symbol of a mode that customizes layers of the default layout, in the accent
// colour, 14 points wide. It shows only for a mode other than the default one that has
// customized layers; otherwise it is hidden and takes no room.
class ModeIcon : public QWidget {
    Q_OBJECT

public:
    explicit ModeIcon(QWidget* parent = nullptr);

    void setState(bool isDefault, bool hasForks);
    // Whether the symbol is meant to show (its parent may itself be hidden).
    bool isShown() const { return m_shown; }
    QSize sizeHint() const override { return { 14, 14 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_shown = false;
};

// The "Default" tag: a small capsule on the light neutral fill.
class DefaultModeTag : public QWidget {
    Q_OBJECT

public:
    explicit DefaultModeTag(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tolvo
