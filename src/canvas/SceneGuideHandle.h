#pragma once

#include "model/SnapGuide.h"
#include "platform/uuid/UUID.h"

#include <QMenu>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace tolvo {

class SceneGuidesOverlay;

// The invisible 7-point strip along one ruler guide that takes its pointer, help text, context
// menu and drag. It lives as long as its guide and reports to the overlay, which does the edits.
class SceneGuideHandle final : public QWidget {
public:
    static constexpr int thickness = 7;

    SceneGuideHandle(SceneGuidesOverlay& overlay, const UUID& guideID, SnapGuide::Axis axis);

    const UUID& guideID() const { return m_guideID; }
    SnapGuide::Axis axis() const { return m_axis; }
    bool isDragging() const { return m_dragging; }
    // Forgets a press whose drag the overlay ended without a release.
    void resetPress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openMenu(QPoint globalPosition);

    SceneGuidesOverlay& m_overlay;
    const UUID m_guideID;
    const SnapGuide::Axis m_axis;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressGlobal;
    QPointer<QMenu> m_menu;
};

} // namespace tolvo
