/*
 * Turns mouse, wheel, rotation gestures and keys on one scene into selection, movement and
 * rotation of its layers. A left press goes through mouseDown, which settles the selection and may
 * leave a LayerDrag or a Marquee in m_interaction; mouseDragged feeds moves to that state, and
 * mouseUp clears it however the gesture ends. Right drags, the wheel and rotation gestures act on
 * the selected devices without m_interaction. Edits to layers ask the document first and then look
 * the layers up again, because the gate may put a copy in their place. Keys and edit commands go
 * to m_keys.
 */
#include "canvas/ViewportInputView.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/SnapFrame.h"
#include "model/Arranging.h"
#include "model/DeviceLayer.h"
#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "model/TypedTextGate.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <algorithm>

namespace tolvo {

ViewportInputView::ViewportInputView(MockupDocument& document, const UUID& sceneID, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_keys(document)
{
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
}

ViewportInputView::~ViewportInputView()
{
    // The override cursor belongs to the whole application, so a view destroyed in mid-drag has to
    // give it back.
    popCursor();
}

bool ViewportInputView::isMoving() const
{
    return m_interaction && std::holds_alternative<LayerDrag>(*m_interaction);
}

bool ViewportInputView::isMarqueeing() const
{
    return m_interaction && std::holds_alternative<Marquee>(*m_interaction);
}

std::shared_ptr<MockupScene> ViewportInputView::scene() const
{
    return m_document.scene(m_sceneID);
}

// Scene units covered by one widget point: a scene 1200 wide in a widget 600 wide gives 2. The
// horizontal ratio serves both axes in scenePoint. The lower bound of 1 avoids dividing by zero
// before the widget has a width.
double ViewportInputView::sceneUnitsPerPoint() const
{
    const std::shared_ptr<MockupScene> current = scene();
    const double sceneWidth = current ? double(current->size.get().width) : double(width());
    return sceneWidth / std::max(1, width());
}

Point ViewportInputView::scenePoint(QPointF position) const
{
    const double s = sceneUnitsPerPoint();
    return { position.x() * s, position.y() * s };
}

// A layer without text is taken to be a device and dereferenced as one. The result can be null,
// which callers that unite or snap frames check for.
Rect ViewportInputView::frameOf(const SceneLayer& layer, const MockupScene& scene) const
{
    if (const TextLayer* text = layer.textLayer())
        return textLayerFrame(*text);
    const SceneSize size = scene.size.get();
    return projectedDeviceFrame(*layer.deviceLayer(), m_camera, double(size.width), double(size.height));
}

bool ViewportInputView::isSelectedScene() const
{
    return m_document.selectedSceneID.get() == m_sceneID;
}

// The selection belongs to the document, not to this view, so a view of another scene gets an
// empty list and its gestures leave the selected layers alone.
std::vector<SceneLayer> ViewportInputView::dragTargets() const
{
    return isSelectedScene() ? m_document.arrangeTargets() : std::vector<SceneLayer> {};
}

std::vector<SceneLayer> ViewportInputView::deviceTargets() const
{
    std::vector<SceneLayer> devices = dragTargets();
    std::erase_if(devices, [](const SceneLayer& layer) { return !layer.deviceLayer(); });
    return devices;
}

std::optional<SceneLayer> ViewportInputView::doubleClickTarget() const
{
    const std::shared_ptr<MockupScene> current = scene();
    if (!current || current->isLocked.get() || !isSelectedScene() || m_document.selectedLayerIDs.get().size() != 1)
        return std::nullopt;
    const std::optional<SceneLayer> layer = m_document.selectedLayer();
    if (!layer || !layer->model().isVisible.get() || layer->model().isLocked.get())
        return std::nullopt;
    return layer;
}

// Returns true when there is nothing to ask about; the caller's loop over the devices then has no
// work. False means the caller must drop the edit.
bool ViewportInputView::allowDeviceEdit(const std::vector<SceneLayer>& devices) const
{
    const std::shared_ptr<MockupScene> current = scene();
    if (!current || devices.empty())
        return true;
    return m_document.requestLayerEdit(layerIDs(devices), *current);
}

void ViewportInputView::rotateDeviceTargets(glm::vec3 degrees)
{
    // The targets are fetched here rather than passed in, so a copy that the gate has just put in
    // a layer's place is the one that turns.
    for (const SceneLayer& layer : deviceTargets()) {
        DeviceLayer& device = *layer.deviceLayer();
        DeviceTransform transform = device.transform.get();
        transform.rotate(degrees);
        device.transform.set(transform);
    }
}

// Qt keeps override cursors on a stack. The flag pairs each push with one pop; a second push would
// leave the closed hand showing after the drag.
void ViewportInputView::pushCursor()
{
    if (m_pushedCursor)
        return;
    QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    m_pushedCursor = true;
}

void ViewportInputView::popCursor()
{
    if (!m_pushedCursor)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_pushedCursor = false;
}

// Pointer

void ViewportInputView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // A right press bypasses mouseDown, so it changes neither focus nor selection: the devices
        // already selected are the ones that turn.
        m_rightDragging = true;
        m_rightGesture.emplace();
        m_lastPosition = event->position();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mouseDown(event, 1);
}

// Qt delivers this in place of the second press, so the first click has already run through
// mouseDown and selected the layer.
void ViewportInputView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mouseDown(event, 2);
}

// Settles the selection before anything else, since the drag targets are read from it afterwards.
// A marquee, a double click and a shift click that deselects return early, so they never close the
// hand.
void ViewportInputView::mouseDown(QMouseEvent* event, int clickCount)
{
    setFocus(Qt::MouseFocusReason);
    m_lastPosition = event->position();
    // A gesture whose release never came ends here as released.
    if (m_interaction || m_pushedCursor)
        mouseUp();
    m_gesture.emplace();
    const std::shared_ptr<MockupScene> current = scene();
    if (!current)
        return;
    // Comes before the lock test, so a press ends editing in place even on a locked scene.
    for (const SceneLayer& layer : current->layers()) {
        if (TextLayer* text = layer.textLayer(); text && text->isEditing.get())
            text->isEditing.set(false);
    }
    if (current->isLocked.get())
        return;

    // While a gesture runs, moves without a button come through too: they tell of a release
    // that went elsewhere.
    setMouseTracking(true);
    const Point p = scenePoint(event->position());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool hasSelection = isSelectedScene() && !m_document.selectedLayerIDs.get().empty();
    m_pendingSoleSelection.reset();
    m_interaction.reset();

    const std::optional<SceneLayer> hit = layerAtPoint(p, *current, m_camera);
    if (!hit) {
        // A press on empty space grabs an existing selection; otherwise it starts a marquee.
        if (shift || !hasSelection) {
            // Shift keeps the current selection as the marquee's base and adds to it; without it
            // the base is empty and the scene itself is selected first.
            std::vector<SceneLayer> base = shift && hasSelection ? m_document.selectedLayers() : std::vector<SceneLayer> {};
            if (base.empty())
                m_document.selectScene(*current);
            m_interaction = Marquee { p, std::move(base) };
            return;
        }
    } else if (shift) {
        m_document.toggleLayerSelection(*hit, *current);
        // The shift click just took this layer out of the selection, so it must not start dragging
        // the layers that remain.
        if (!m_document.selectedLayerIDs.get().contains(hit->id()))
            return;
    } else {
        // A press on one of several selected layers keeps them all, because it may begin a drag of
        // the group. Narrowing to the pressed layer waits for mouseUp, and any drag before that
        // cancels it.
        const auto& selected = m_document.selectedLayerIDs.get();
        if (isSelectedScene() && selected.contains(hit->id()) && selected.size() >= 2)
            m_pendingSoleSelection = hit;
        else
            m_document.selectLayer(*hit, *current);
    }

    if (clickCount == 2) {
        // It opens the editor or resets a device at once; no drag follows.
        m_gesture.reset();
        const std::optional<SceneLayer> target = doubleClickTarget();
        if (!target)
            return;
        if (!requestTypedTextEdit(m_document, target->id(), *current))
            return;
        // Searched again by id after the gate, so that the edit reaches the layer the scene shows
        // now, not the one held from before.
        const SceneLayer layer = current->findLayer(target->id()).value_or(*target);
        if (TextLayer* edited = layer.textLayer())
            edited->isEditing.set(true);
        else if (DeviceLayer* device = layer.deviceLayer())
            device->transform.set(DeviceTransform::defaultPlacement());
        return;
    }

    const std::vector<SceneLayer> targets = dragTargets();
    if (!targets.empty()) {
        LayerDrag drag;
        drag.layers = targets;
        // Records where everything stood at the press. Later moves are computed from these values,
        // keyed by id so they still match after a layer object is replaced. Null frames are left
        // out of the united box used for snapping.
        for (const SceneLayer& layer : targets) {
            drag.ids.insert(layer.id());
            const Rect frame = frameOf(layer, *current);
            if (!frame.isNull())
                drag.startFrame = drag.startFrame.united(frame);
            if (const TextLayer* text = layer.textLayer())
                drag.textCenters[layer.id()] = text->center.get();
            else if (const DeviceLayer* device = layer.deviceLayer())
                drag.devicePositions[layer.id()] = device->transform.get().position;
        }
        drag.anchor = p;
        m_interaction = std::move(drag);
    }
    pushCursor();
}

void ViewportInputView::mouseMoveEvent(QMouseEvent* event)
{
    // The last position advances on every move, whichever branch follows, so a rotation receives
    // only the travel since the previous event.
    const QPointF delta = event->position() - m_lastPosition;
    m_lastPosition = event->position();
    // Tested before the left button: with both held, the right drag wins and the left gesture
    // waits.
    if (m_rightDragging && (event->buttons() & Qt::RightButton)) {
        rightMouseDragged(delta);
        return;
    }
    // A release that went elsewhere ends its gesture as released.
    if (!(event->buttons() & Qt::RightButton))
        endRightDrag();
    if (!(event->buttons() & Qt::LeftButton)) {
        if (m_interaction || m_pushedCursor || m_gesture)
            mouseUp();
        return;
    }
    mouseDragged(event, delta);
}

void ViewportInputView::mouseDragged(QMouseEvent* event, QPointF delta)
{
    // The press has become a drag, so releasing must no longer reduce the selection to the pressed
    // layer.
    m_pendingSoleSelection.reset();
    if (!m_interaction)
        return;
    const Point p = scenePoint(event->position());
    if (const Marquee* marquee = std::get_if<Marquee>(&*m_interaction)) {
        updateMarquee(*marquee, p);
        return;
    }
    // Works on a copy that is stored back at the end, so the drag stays valid here even if
    // m_interaction is reset during the calls below.
    LayerDrag drag = std::get<LayerDrag>(*m_interaction);
    const std::shared_ptr<MockupScene> current = scene();
    if (!current)
        return;
    if (!drag.isPrepared) {
        // In another mode this may ask the user first; the drag is dropped and made again after.
        if (!m_document.requestLayerEdit(std::vector<UUID>(drag.ids.begin(), drag.ids.end()), *current)) {
            m_interaction.reset();
            return;
        }
        // The gate may have put copies in the scene, so the held layers are exchanged once for
        // those now under the same ids.
        for (SceneLayer& layer : drag.layers)
            layer = current->findLayer(layer.id()).value_or(layer);
        drag.isPrepared = true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool single = drag.layers.size() == 1 && drag.layers.front().deviceLayer();
    // Alt turns the devices instead of moving them: vertical travel turns about x, horizontal
    // about y.
    if (modifiers & Qt::AltModifier) {
        rotateDeviceTargets({ rotationSpeed * float(delta.y()), rotationSpeed * float(delta.x()), 0 });
        // Shifts the anchor along with the pointer so the offset reached so far survives the
        // rotation. With offset 30 and the pointer at 500 the anchor becomes 470; a plain move to
        // 510 then gives 40, without a jump.
        drag.anchor = { p.x - drag.offset.width, p.y - drag.offset.height };
    } else if ((modifiers & Qt::ControlModifier) && single) {
        DeviceLayer& device = *drag.layers.front().deviceLayer();
        DeviceTransform transform = device.transform.get();
        transform.rotate({ 0, 0, -rotationSpeed * float(delta.x()) });
        device.transform.set(transform);
        drag.anchor = { p.x - drag.offset.width, p.y - drag.offset.height };
    } else {
        drag.offset = { p.x - drag.anchor.x, p.y - drag.anchor.y };
        applyDrag(drag, !(modifiers & Qt::ControlModifier));
    }
    m_interaction = std::move(drag);
}

// Moves all dragged layers by one shared offset, so their arrangement is kept. Snapping adjusts
// that offset using the box around the whole group, not each layer's own frame.
void ViewportInputView::applyDrag(const LayerDrag& drag, bool snapping)
{
    const std::shared_ptr<MockupScene> current = scene();
    if (!current)
        return;
    Size off = drag.offset;
    // Cleared first, so guides from the previous move do not linger when snapping is skipped.
    current->guides.set({});
    if (snapping && !drag.startFrame.isNull()) {
        const Rect moving = drag.startFrame.offsetBy(off.width, off.height);
        const SceneSize size = current->size.get();
        std::vector<Rect> targets { Rect(0, 0, double(size.width), double(size.height)) };
        for (const SceneLayer& layer : current->layers()) {
            // The dragged layers are excluded, otherwise the group would snap to its own current
            // position.
            if (drag.ids.contains(layer.id()) || !layer.model().isVisible.get())
                continue;
            if (const Rect frame = frameOf(layer, *current); !frame.isNull())
                targets.push_back(frame);
        }
        const CanvasPreferences& preferences = CanvasPreferences::shared();
        const std::vector<SceneGuide> guides = preferences.showsGuides() ? current->rulerGuides.get() : std::vector<SceneGuide> {};
        // Scaling by the scene units per point keeps the snap distance constant on screen at any
        // zoom. With snapping turned off, the search still runs within half a scene unit to find
        // guides to show, but its origin is not used.
        const double threshold = preferences.isSnappingEnabled() ? sceneUnitsPerPoint() * snapDistance : 0.5;
        const SnapResult snapped = snapFrame(targets, guides, moving, threshold);
        const Point origin = preferences.isSnappingEnabled() ? snapped.origin : moving.origin;
        // Turns the chosen origin back into an offset from the start: a box starting at 100 and
        // snapped to 150 yields 50, even if the pointer had moved 47.
        off = { origin.x - drag.startFrame.minX(), origin.y - drag.startFrame.minY() };
        current->guides.set(preferences.showsSmartGuides() ? snapped.guides : std::vector<SnapGuide> {});
    }
    const SceneSize size = current->size.get();
    for (const SceneLayer& layer : drag.layers) {
        if (TextLayer* text = layer.textLayer()) {
            if (const auto start = drag.textCenters.find(layer.id()); start != drag.textCenters.end())
                text->center.set({ float(start->second.x + off.width), float(start->second.y + off.height) });
        } else if (DeviceLayer* device = layer.deviceLayer()) {
            if (const auto start = drag.devicePositions.find(layer.id()); start != drag.devicePositions.end()) {
                // Always from the start position, so the move never drifts.
                DeviceTransform transform = device->transform.get();
                // Only the position is put back; a rotation made with Alt during the same drag
                // stays.
                transform.position = start->second;
                device->transform.set(transform);
                moveDeviceLayer(*device, off.width, off.height, double(size.width), double(size.height));
            }
        }
    }
}

// Rebuilds the selection from the base on each move, so a layer drops out again once the rectangle
// leaves it, while base layers stay. The minima and maxima let the drag go in any direction: from
// (200, 150) to (50, 300) the edges are 50, 150, 200, 300.
void ViewportInputView::updateMarquee(const Marquee& marquee, Point point)
{
    const std::shared_ptr<MockupScene> current = scene();
    if (!current)
        return;
    const Rect rect = Rect::fromEdges(std::min(marquee.start.x, point.x), std::min(marquee.start.y, point.y),
                                      std::max(marquee.start.x, point.x), std::max(marquee.start.y, point.y));
    current->marquee.set(rect);

    std::unordered_set<UUID> wanted;
    for (const SceneLayer& layer : marquee.base)
        wanted.insert(layer.id());
    std::optional<SceneLayer> topHit;
    for (const SceneLayer& layer : current->layers()) {
        const LayerModel& model = layer.model();
        // Skipping base layers here also keeps them from becoming topHit, which ends as the last
        // newly touched layer in scene order.
        if (!model.isVisible.get() || model.isLocked.get() || wanted.contains(layer.id()))
            continue;
        if (frameOf(layer, *current).intersects(rect)) {
            wanted.insert(layer.id());
            topHit = layer;
        }
    }
    // A second pass is needed because the set has no order; this one lists the layers in the
    // scene's order.
    std::vector<SceneLayer> selected;
    for (const SceneLayer& layer : current->layers()) {
        if (wanted.contains(layer.id()))
            selected.push_back(layer);
    }
    if (selected.empty()) {
        m_document.selectScene(*current);
        m_document.select(m_document.selectedSceneID.get(), std::nullopt);
        return;
    }
    // Most moves touch the same layers, and returning here avoids writing an unchanged selection.
    if (wanted == m_document.selectedLayerIDs.get() && isSelectedScene())
        return;
    // With a base, its last layer stays primary however many layers the marquee adds; otherwise
    // the last one touched is primary.
    const std::optional<SceneLayer> primary = !marquee.base.empty() ? std::optional<SceneLayer>(marquee.base.back()) : topHit;
    m_document.selectLayers(selected, *current, primary ? &*primary : nullptr);
}

void ViewportInputView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        endRightDrag();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mouseUp();
}

// Ends a left gesture for a real release and for interruptions alike, so each step must also work
// when nothing is under way. A pending selection still set here means that no drag happened, and
// the click now selects that layer alone.
void ViewportInputView::mouseUp()
{
    m_gesture.reset();
    popCursor();
    setMouseTracking(false);
    const std::shared_ptr<MockupScene> current = scene();
    if (m_pendingSoleSelection && current)
        m_document.selectLayer(*m_pendingSoleSelection, *current);
    m_pendingSoleSelection.reset();
    m_interaction.reset();
    if (current) {
        current->guides.set({});
        current->marquee.set(std::nullopt);
    }
}

void ViewportInputView::hideEvent(QHideEvent* event)
{
    // A hidden widget may not receive the release, so both gestures end here.
    if (m_interaction || m_pushedCursor || m_gesture)
        mouseUp();
    endRightDrag();
    QWidget::hideEvent(event);
}

void ViewportInputView::endRightDrag()
{
    m_rightDragging = false;
    m_rightGesture.reset();
}

// Asks the gate on every move, unlike a left drag, which asks once and remembers the answer.
void ViewportInputView::rightMouseDragged(QPointF delta)
{
    if (!allowDeviceEdit(deviceTargets()))
        return;
    rotateDeviceTargets({ rotationSpeed * float(delta.y()), rotationSpeed * float(delta.x()), 0 });
}

void ViewportInputView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::AltModifier) || !scene() || deviceTargets().empty()) {
        event->ignore();
        return;
    }
    // Touchpads report pixels, wheels report angles in steps of 120. A pixel delta of 50 moves the
    // devices 50 * 0.004 = 0.2 in depth, one wheel notch 0.08.
    const bool precise = !event->pixelDelta().isNull();
    const QPoint raw = precise ? event->pixelDelta() : event->angleDelta();
    // X11 reports a vertical wheel as horizontal while Alt is held.
    const double delta = raw.y() != 0 ? raw.y() : raw.x();
    const double dz = precise ? delta * 0.004 : delta / 120.0 * 0.08;
    // Accepted before the gate is asked, so a refused edit does not pass the wheel on to scroll a
    // parent widget.
    event->accept();
    if (!allowDeviceEdit(deviceTargets()))
        return;
    for (const SceneLayer& layer : deviceTargets()) {
        DeviceLayer& device = *layer.deviceLayer();
        DeviceTransform transform = device.transform.get();
        transform.translate({ 0, 0, float(dz) });
        device.transform.set(transform);
    }
}

void ViewportInputView::rotateGesture(double degrees)
{
    if (!allowDeviceEdit(deviceTargets()))
        return;
    rotateDeviceTargets({ 0, 0, float(degrees) });
}

bool ViewportInputView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The keys this view handles itself win over the menus' shortcuts while it has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting only claims the key; Qt then sends it as an ordinary key press, which
        // keyPressEvent handles.
        if (CanvasKeys::isCanvasKey(*key)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::RotateNativeGesture && scene() && !deviceTargets().empty()) {
            // libinput counts the rotation clockwise; a roll turns the other way.
            rotateGesture(-gesture->value());
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::WindowDeactivate:
    case QEvent::EnabledChange:
        // The release may go elsewhere once the window is inactive or the view disabled. The event
        // still continues to QWidget afterwards.
        if (m_interaction || m_pushedCursor || m_gesture)
            mouseUp();
        endRightDrag();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Keyboard and edit commands

void ViewportInputView::keyPressEvent(QKeyEvent* event)
{
    // Keys that m_keys does not take are ignored so that they travel on to the parent widget.
    if (!m_keys.press(*event))
        event->ignore();
}

bool ViewportInputView::canPerformEditCommand(EditCommand command) const { return m_keys.canPerform(command); }

void ViewportInputView::performEditCommand(EditCommand command) { m_keys.perform(command); }

} // namespace tolvo
