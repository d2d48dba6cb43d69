#pragma once

#include "ui/PanelButton.h"

#include <QWidget>

#include <functional>
#include <vector>

class QMenu;

namespace tolvo {

class TreeToggleButton;

// The plus of a scene row: drawn and clickable only while its row is hovered, it opens the menu
// that adds a layer to the scene.
class SceneAddMenuButton : public PanelButton {
    Q_OBJECT

public:
    explicit SceneAddMenuButton(QWidget* parent = nullptr);

    void setRowHovered(bool hovered);
    bool isShown() const { return m_rowHovered; }
    QSize sizeHint() const override { return { 20, 20 }; }
    // The menu last opened (it deletes itself when closed).
    QMenu* openMenu();

    // Fills the menu each time it opens.
    std::function<void(QMenu&)> fillMenu;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_rowHovered = false;
};

// One badge of a layer row: a small symbol with a tooltip. Only the clickable one (the reset of
// a layer customized for the shown mode) takes clicks; the others pass them to the row.
class LayerBadgeView : public QWidget {
    Q_OBJECT

public:
    explicit LayerBadgeView(QWidget* parent = nullptr);

    void set(const QString& systemImage, const QColor& color, const QString& tooltip, const QString& accessibleName, bool clickable);
    bool isClickable() const { return m_clickable; }
    QString systemImage() const { return m_systemImage; }
    QSize sizeHint() const override { return { 20, 20 }; }

    std::function<void()> action;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_systemImage;
    QColor m_color;
    bool m_clickable = false;
    bool m_pressed = false;
};

// The trailing controls of a row, 2 points apart: the scene row's add menu or the layer row's
// badges, then the lock and visibility toggles.
class TreeRowTrailing : public QWidget {
    Q_OBJECT

public:
    // A scene row's controls have the add menu; a layer row's have room for three badges.
    explicit TreeRowTrailing(bool sceneRow, QWidget* parent = nullptr);

    SceneAddMenuButton* addMenu() const { return m_addMenu; }
    TreeToggleButton* lockToggle() const { return m_lock; }
    TreeToggleButton* visibilityToggle() const { return m_visibility; }
    // The badges shown (absent ones are hidden and take no room).
    std::vector<LayerBadgeView*> visibleBadges() const;
    LayerBadgeView* badge(int index) const { return m_badges.at(index); }
    // Shows the first `count` badges.
    void setBadgeCount(int count);

    void setRowHovered(bool hovered);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();

    SceneAddMenuButton* m_addMenu = nullptr;
    std::vector<LayerBadgeView*> m_badges;
    int m_badgeCount = 0;
    TreeToggleButton* m_lock;
    TreeToggleButton* m_visibility;
};

// The "Empty scene" row under an expanded scene without layers.
class EmptySceneRow : public QWidget {
    Q_OBJECT

public:
    explicit EmptySceneRow(QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tolvo
