#include "canvas/SceneGuideHandle.h"

#include "canvas/SceneGuidesOverlay.h"
#include "platform/localized/Localized.h"
#include "ui/ApplicationStyle.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace tolvo {

namespace {

// A press that moves less than this is a click, not a drag.
constexpr double guideMinimumDragDistance = 1;

} // namespace

SceneGuideHandle::SceneGuideHandle(SceneGuidesOverlay& overlay, const UUID& guideID, SnapGuide::Axis axis)
    : QWidget(&overlay)
    , m_overlay(overlay)
    , m_guideID(guideID)
    , m_axis(axis)
{
    setCursor(axis == SnapGuide::Axis::horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    setToolTip(QString::fromStdString(localized("Drag to move the guide, or drag it off the scene to remove it")));
    // Focus by click lets the Menu key open the guide's context menu.
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void SceneGuideHandle::resetPress()
{
    m_pressed = false;
    m_dragging = false;
}

void SceneGuideHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressGlobal = event->globalPosition();
    event->accept();
}

void SceneGuideHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF translation = event->globalPosition() - m_pressGlobal;
    if (!m_dragging && std::hypot(translation.x(), translation.y()) < guideMinimumDragDistance)
        return;
    m_dragging = true;
    m_overlay.moveGuide(m_guideID, m_axis == SnapGuide::Axis::horizontal ? translation.y() : translation.x());
}

void SceneGuideHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    const bool wasDragging = m_dragging;
    resetPress();
    if (wasDragging)
        m_overlay.endGuideDrag();
}

void SceneGuideHandle::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard the menu opens where the pointer meets the guide, else at its middle.
        const QPoint local = mapFromGlobal(QCursor::pos());
        at = mapToGlobal(rect().contains(local) ? local : rect().center());
    }
    openMenu(at);
    event->accept();
}

void SceneGuideHandle::keyPressEvent(QKeyEvent* event)
{
    // Some platforms turn the Menu key into a context menu event themselves, others do not;
    // the open menu makes the second request a no-op.
    if (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) {
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, rect().center(), mapToGlobal(rect().center()));
        contextMenuEvent(&menuEvent);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SceneGuideHandle::openMenu(QPoint globalPosition)
{
    if (m_menu && m_menu->isVisible())
        return;
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = m_menu->addAction(QString::fromStdString(localized("Remove Guide")));
    markDestructive(remove);
    const UUID id = m_guideID;
    SceneGuidesOverlay* overlay = &m_overlay;
    connect(remove, &QAction::triggered, overlay, [overlay, id] { overlay->removeGuide(id); });
    m_menu->popup(globalPosition);
}

} // namespace tolvo
