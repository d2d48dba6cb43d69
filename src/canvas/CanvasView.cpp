/*
 * Keeps an artboard widget for each visible scene, placed through the camera, and turns mouse
 * input into panning, scene moves and selection. The bound refresh() refits the camera when the
 * content bounds change, then lays out the artboards. Title drags arrive through callbacks set in
 * makeArtboard() and move scenes in the document, not widgets; the layout then places the widgets
 * from the document. While m_sceneDrag is set, refitting waits for titleDragEnded().
 */
#include "canvas/CanvasView.h"

#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasEventCapture.h"
#include "canvas/CanvasFocusRing.h"
#include "canvas/CanvasGridView.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasRulersView.h"
#include "canvas/SnapFrame.h"
#include "canvas/SnapGuideLines.h"
#include "canvas/TextFrameHandles.h"
#include "dataui/ModeBadge.h"
#include "dataui/ModeCanvasBanner.h"
#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace tolvo {

namespace {

Rect frameOf(const MockupScene& scene)
{
    const Point p = scene.position.get();
    const SceneSize size = scene.size.get();
    return Rect(p.x, p.y, double(size.width), double(size.height));
}

} // namespace

CanvasView::CanvasView(MockupDocument& document, CanvasCamera& camera, QWidget* parent, CanvasPreferences* preferences)
    : QWidget(parent)
    , m_document(document)
    , m_camera(camera)
    , m_preferences(preferences ? *preferences : CanvasPreferences::shared())
    , m_keys(document)
{
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 160);

    m_capture = new CanvasEventCapture(this, camera, document);
    m_grid = new CanvasGridView(camera, this);
    m_snapLines = new SnapGuideLines(this);
    m_snapLines->hide();
    // Over the snap lines: the rulers (shown while showsRulers is on), then the place of the
    // banner of a non-default mode.
    m_rulers = new CanvasRulersView(document, camera, m_preferences, this);
    m_rulers->setVisible(m_preferences.showsRulers());
    m_modeBanner = new ModeCanvasBanner(document, this);
    m_focusRing = new CanvasFocusRing(this);

    // Taken before the binding is made, so that the first refresh does not count these bounds as a
    // change; resizeEvent() does the first fit.
    m_contentBounds = document.contentBounds();
    ModelBinding::bind(this, [this] { refresh(); });
}

CanvasView::~CanvasView()
{
    // The closed-hand cursor is set for the whole application, so a canvas that goes mid-pan has
    // to give it back.
    endPan();
    // While the canvas is whole: an artboard going mid-drag reports the drag's end to it.
    for (auto& [id, view] : m_artboards)
        delete view.data();
    m_artboards.clear();
}

ArtboardView* CanvasView::artboard(const UUID& sceneID) const
{
    // The map holds QPointers: an entry whose artboard has been deleted gives null as well, and
    // the next layout makes a new one.
    const auto found = m_artboards.find(sceneID);
    return found == m_artboards.end() ? nullptr : found->second.data();
}

std::vector<ArtboardView*> CanvasView::artboards() const
{
    std::vector<ArtboardView*> result;
    // The map has no order of its own, so the order comes from the last layout's m_order.
    for (const UUID& id : m_order) {
        if (ArtboardView* view = artboard(id))
            result.push_back(view);
    }
    return result;
}

void CanvasView::zoomToFit()
{
    m_camera.zoomToFit(m_document.contentBounds(), fitTop, fitBottom, fitHorizontal);
}

void CanvasView::refresh()
{
    const Rect bounds = m_document.contentBounds();
    if (!(bounds == m_contentBounds)) {
        m_contentBounds = bounds;
        // Refitting mid-drag would slide the dragged scene away from the pointer.
        if (m_sceneDrag)
            m_fitAfterDrag = true;
        else if (!m_camera.hasUserNavigated())
            zoomToFit();
    }
    // Comes after a possible refit, so the artboards are placed with the camera's new zoom and
    // offset.
    layoutArtboards();
    m_rulers->setVisible(m_preferences.showsRulers());
    // The guides stay in canvas units, so the lines need the camera's zoom and offset again on
    // each refresh.
    m_snapLines->setZoom(m_camera.zoom());
    m_snapLines->setOrigin(m_camera.offset());
}

ArtboardView* CanvasView::makeArtboard(const UUID& sceneID)
{
    auto* view = new ArtboardView(m_document, sceneID, this, &m_preferences);
    // The callback holds the scene's id rather than the scene, so titleDrag() looks it up on each
    // move and stops if it is gone.
    view->onTitleDrag = [this, sceneID](Size translation, Qt::KeyboardModifiers modifiers) { titleDrag(sceneID, translation, modifiers); };
    view->onTitleDragEnded = [this] { titleDragEnded(); };
    view->show();
    m_artboards[sceneID] = view;
    return view;
}

void CanvasView::layoutArtboards()
{
    const double zoom = m_camera.zoom();
    (void)m_camera.offset();
    (void)m_camera.viewSize();

    std::vector<UUID> order;
    std::vector<QRectF> frames;
    for (const auto& scene : m_document.scenes.get()) {
        if (!scene->isVisible.get())
            continue;
        const Rect frame = frameOf(*scene);
        ArtboardView* view = artboard(scene->id);
        if (!view)
            view = makeArtboard(scene->id);
        const Point origin = m_camera.canvasToView(frame.origin);
        // Scene sizes are in canvas units: a scene of 400 by 800 at zoom 0.5 covers 200 by 400 in
        // the view.
        const QRectF screen(origin.x, origin.y, frame.width() * zoom, frame.height() * zoom);
        view->setZoom(zoom);
        view->setRenderRegion(m_camera.renderRegion(frame));
        view->setFrameInCanvas(screen);
        order.push_back(scene->id);
        // Widget geometry is in whole pixels, so the grid gets the place the artboard really
        // takes, not the fractional frame above.
        frames.push_back(QRectF(view->geometry()));
    }
    // Scenes no longer shown lose their artboards; a drag on one of them ends with it.
    for (auto it = m_artboards.begin(); it != m_artboards.end();) {
        if (std::find(order.begin(), order.end(), it->first) == order.end()) {
            // The entry may already hold null, and deleting null does nothing. erase() returns the
            // next entry, which keeps the loop's iterator valid.
            delete it->second.data();
            it = m_artboards.erase(it);
        } else {
            ++it;
        }
    }
    // Each raise() puts a widget on top, so the last one raised ends highest: artboards in
    // document order, then their text handles, then titles and badges, then the overlays with the
    // focus ring above them all. The separate passes keep a later artboard from covering an
    // earlier one's handles or title. A layout with the same scenes in the same order skips this.
    if (order != m_order) {
        m_order = order;
        for (ArtboardView* view : artboards())
            view->raise();
        for (ArtboardView* view : artboards()) {
            if (QWidget* handles = view->textHandles())
                handles->raise();
        }
        for (ArtboardView* view : artboards()) {
            view->titleBar()->raise();
            view->modeBadge()->raise();
        }
        m_snapLines->raise();
        m_rulers->raise();
        m_modeBanner->raise();
        m_focusRing->raise();
    }
    m_grid->setArtboardFrames(std::move(frames));
}

void CanvasView::titleDrag(const UUID& sceneID, Size translation, Qt::KeyboardModifiers modifiers)
{
    const auto scene = m_document.scene(sceneID);
    if (!scene || scene->isLocked.get())
        return;
    // The first move of a drag records where its scenes start. Later moves add the whole
    // translation to those positions instead of to the current ones, so earlier snaps do not build
    // up.
    if (!m_sceneDrag || m_sceneDrag->id != sceneID) {
        bool selected = m_document.isSceneSelected(*scene);
        if (!selected)
            m_document.selectScene(*scene);
        // Asked again rather than assumed: if the scene is still not selected, it moves alone.
        selected = m_document.isSceneSelected(*scene);
        SceneDrag drag { sceneID, {} };
        if (selected) {
            // Locked scenes stay where they are. Being absent from the origins, the visible ones
            // serve as snap targets below.
            for (const auto& mover : m_document.selectedScenes()) {
                if (!mover->isLocked.get())
                    drag.origins[mover->id] = mover->position.get();
            }
        } else {
            drag.origins[sceneID] = scene->position.get();
        }
        m_sceneDrag = std::move(drag);
    }
    const auto start = m_sceneDrag->origins.find(sceneID);
    if (start == m_sceneDrag->origins.end())
        return;
    const double zoom = m_camera.zoom();
    // Dividing by the zoom turns view distances into canvas units: at zoom 0.5, a drag of 30 moves
    // the scene by 60.
    Point proposed { start->second.x + translation.width / zoom, start->second.y + translation.height / zoom };
    // With Control held the scene moves freely, without snapping or lines, whatever the
    // preferences say.
    if (modifiers & Qt::ControlModifier) {
        setGuides({});
    } else {
        std::vector<Rect> targets;
        for (const auto& other : m_document.scenes.get()) {
            if (other->isVisible.get() && !m_sceneDrag->origins.contains(other->id))
                targets.push_back(frameOf(*other));
        }
        const SceneSize size = scene->size.get();
        // The snap reach is the same on screen at every zoom: 8 at zoom 0.5 is 16 canvas units.
        // With snapping off the frame is still compared, within 0.5 canvas units, so that smart
        // guides can show edges that already line up; the proposed position then stays as it is.
        const bool snapping = m_preferences.isSnappingEnabled();
        const SnapResult snapped = snapFrame(targets, {}, Rect(proposed, Size { double(size.width), double(size.height) }),
            snapping ? snapDistance / zoom : unsnappedThreshold);
        if (snapping)
            proposed = snapped.origin;
        setGuides(m_preferences.showsSmartGuides() ? snapped.guides : std::vector<SnapGuide> {});
    }
    // Only the dragged scene snaps, and the others take over its movement, which keeps their
    // spacing. If it goes from x 100 to 130, a scene that started at 500 goes to 530.
    const Point delta { proposed.x - start->second.x, proposed.y - start->second.y };
    for (const auto& mover : m_document.scenes.get()) {
        const auto origin = m_sceneDrag->origins.find(mover->id);
        if (origin != m_sceneDrag->origins.end())
            mover->position.set(Point { origin->second.x + delta.x, origin->second.y + delta.y });
    }
}

void CanvasView::titleDragEnded()
{
    // Cleared before any refit, since refresh() puts fitting off for as long as a drag is
    // recorded.
    m_sceneDrag.reset();
    setGuides({});
    if (m_fitAfterDrag) {
        m_fitAfterDrag = false;
        // Someone who panned or zoomed during the drag keeps that view, and the waiting refit is
        // dropped.
        if (!m_camera.hasUserNavigated())
            zoomToFit();
    }
}

void CanvasView::setGuides(std::vector<SnapGuide> guides)
{
    m_guides = std::move(guides);
    m_snapLines->setGuides(m_guides);
    m_snapLines->setVisible(!m_guides.empty());
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(rect());
    m_snapLines->setGeometry(rect());
    m_rulers->setGeometry(rect());
    // The camera gets the new size first, because the fit below is meant for it.
    m_camera.setViewSize(Size { double(width()), double(height()) });
    if (!m_camera.hasUserNavigated())
        zoomToFit();
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_panning = false;
    m_pressPosition = event->position();
    // Moves without a button reach us only while tracking: that is how a lost release shows.
    setMouseTracking(true);
    m_panTranslation = {};
    event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: finish as released.
        endPan();
        return;
    }
    const QPointF translation = event->position() - m_pressPosition;
    if (!m_panning) {
        if (std::hypot(translation.x(), translation.y()) < panThreshold)
            return;
        m_panning = true;
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    }
    // panBy() takes a step, so the part already applied is taken off: pointer distances of 5 and
    // then 9 pan by 5 and then by 4.
    const QPointF delta = translation - m_panTranslation;
    m_camera.panBy(delta.x(), delta.y());
    m_panTranslation = translation;
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    // Read before endPan() clears m_panning, or every pan would end as a click.
    const bool clicked = !m_panning;
    endPan();
    if (clicked)
        m_document.select(m_document.selectedSceneID.get(), std::nullopt);
}

// Can be called with no pan under way. Override cursors form a stack, so one is taken off only if
// a pan has put one there; an extra restore would remove somebody else's.
void CanvasView::endPan()
{
    if (m_panning)
        QApplication::restoreOverrideCursor();
    setMouseTracking(false);
    m_pressed = false;
    m_panning = false;
    m_panTranslation = {};
}

void CanvasView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_capture->setActive(true);
}

void CanvasView::hideEvent(QHideEvent* event)
{
    endPan();
    m_capture->setActive(false);
    QWidget::hideEvent(event);
}

void CanvasView::keyPressEvent(QKeyEvent* event)
{
    // A key a control on the pane left unused comes up here too: it stays that control's.
    if (!hasFocus() || !m_keys.press(*event))
        QWidget::keyPressEvent(event);
}

bool CanvasView::canPerformEditCommand(EditCommand command) const { return m_keys.canPerform(command); }

void CanvasView::performEditCommand(EditCommand command) { m_keys.perform(command); }

bool CanvasView::event(QEvent* event)
{
    // The release may not reach the canvas after this, so the pan ends here, without counting as a
    // click.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        endPan();
    // The canvas's keys win over the menus' shortcuts while the pane itself has them.
    if (event->type() == QEvent::ShortcutOverride && hasFocus() && CanvasKeys::isCanvasKey(static_cast<QKeyEvent&>(*event))) {
        // An accepted override makes Qt deliver the key as an ordinary press, which
        // keyPressEvent() then acts on.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

} // namespace tolvo
