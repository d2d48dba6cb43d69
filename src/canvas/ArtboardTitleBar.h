#pragma once

#include "dataui/ModeNameWidths.h"
#include "platform/geometry/Geometry.h"
#include "ui/PointerGesture.h"

#include <QFont>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

namespace tolvo {

// What a title `width` points wide shows of a scene's `name`, after the lock of a locked scene:
// the whole name when it fits, else its start cut with "…"; nothing when not one character of it
// fits.
std::optional<QString> artboardTitleText(const QString& name, bool locked, int width, const QFont& font);
// The widths such a title needs: for the whole name, and the least that still shows its first
// character before "…" (the whole name's, when that is narrower).
ArtboardPartWidths artboardTitleWidths(const QString& name, bool locked, const QFont& font);

// The title above an artboard: a lock for a locked scene and the scene's name, in the accent
// colour while the scene is selected. A click selects the scene (Ctrl or Shift toggles it in the
// selection); a drag of 2 points or more reports its translation until it ends. A locked scene's
// title neither selects nor drags. A drag whose release never arrives (the button is found up,
// the window lost the mouse) ends as if released.
class ArtboardTitleBar : public QWidget {
    Q_OBJECT

public:
    static constexpr double dragThreshold = 2;
    static constexpr int spacing = 4;
    static constexpr int lockSize = 11;
    static QFont titleFont();

    explicit ArtboardTitleBar(QWidget* parent = nullptr);
    ~ArtboardTitleBar() override;

    void setName(const QString& name);
    void setLocked(bool locked);
    void setSelected(bool selected);
    // The width the title may take, its scene's: a longer name is cut to it, and a title with no
    // room for any of its name hides.
    void setAvailableWidth(int width);
    const QString& name() const { return m_name; }
    // What the title shows of the name; nothing while hidden for want of room.
    const std::optional<QString>& shownText() const { return m_shownText; }
    // What the title needs for its whole name and for a character of it.
    ArtboardPartWidths widths() const;
    bool isLocked() const { return m_locked; }
    bool isSelected() const { return m_selected; }
    bool isDragging() const { return m_dragging; }

    // Called with the translation in points and the modifiers held, on every move of a drag.
    std::function<void(Size, Qt::KeyboardModifiers)> onDrag;
    std::function<void()> onDragEnded;
    // Called for a click without a drag, with the modifiers held.
    std::function<void(Qt::KeyboardModifiers)> onClick;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Ends a drag under way as if the button had been released.
    void endDrag();
    // A click without a drag: nothing on a locked scene's title.
    void click(Qt::KeyboardModifiers modifiers);
    // What assistive technology reads: "Locked" first while locked, then the scene's name.
    QString accessibleTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateHelp();
    void announceName();
    void fitName();

    QString m_name;
    std::optional<QString> m_shownText = QString();
    std::optional<int> m_availableWidth;
    bool m_locked = false;
    bool m_selected = false;

    bool m_pressed = false;
    std::optional<PointerGesture> m_gesture;
    bool m_dragging = false;
    QPointF m_pressGlobal;
};

} // namespace tolvo
