/*
 * Assembles one scene's artboard on the canvas and keeps it in step with the document. The
 * overlays are children of this widget, listed in m_placed by stacking place and resized with it;
 * the title, the mode badge and the text frame handles belong to the canvas and are positioned by
 * hand from this widget's geometry. refresh copies the scene's state into these parts, makes or
 * retires the overlays of single layers, and lays out the title last. Zoom, render region and
 * frame come in through their setters, which pass them on to the parts concerned.
 */
#include "canvas/ArtboardView.h"

#include "canvas/ArtboardMarquee.h"
#include "canvas/ArtboardOutline.h"
#include "canvas/ArtboardTitleBar.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/DeviceRotationOverlay.h"
#include "canvas/ForkedLayerOutline.h"
#include "canvas/InlineTextEditor.h"
#include "canvas/LayerSelectionOutline.h"
#include "canvas/SceneGuidesOverlay.h"
#include "canvas/SnapGuideLines.h"
#include "canvas/TextFrameHandles.h"
#include "canvas/ViewportInputView.h"
#include "canvas/ViewportView.h"
#include "dataui/ModeBadge.h"
#include "dataui/ModeNameWidths.h"
#include "model/MockupDocument.h"
#include "ui/ColorConversions.h"
#include "ui/ModelBinding.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/WindowTheme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolvo {

ArtboardView::ArtboardView(MockupDocument& document, const UUID& sceneID, QWidget* canvas, CanvasPreferences* preferences)
    : QWidget(canvas)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_preferences(preferences ? *preferences : CanvasPreferences::shared())
{
    setAccessibleDescription(localizedText("Click a layer to select it, then drag to move it. Shift-click to select several."));

    // The order of creation does not decide what covers what: addToPlace stacks each child by its
    // place.
    m_viewport = new ViewportView(document, sceneID, std::nullopt, m_zoom, this);
    addToPlace(Place::picture, m_viewport);
    m_input = new ViewportInputView(document, sceneID, this);
    addToPlace(Place::input, m_input);
    m_outline = new ArtboardOutline(this);
    addToPlace(Place::sceneOutline, m_outline);
    m_rotationOverlay = new DeviceRotationOverlay(document, sceneID, m_zoom, this);
    addToPlace(Place::rotationOverlay, m_rotationOverlay);
    m_marquee = new ArtboardMarquee(this);
    addToPlace(Place::marquee, m_marquee);
    m_guidesOverlay = new SceneGuidesOverlay(document, sceneID, m_zoom, this);
    addToPlace(Place::sceneGuides, m_guidesOverlay);
    m_snapLines = new SnapGuideLines(this);
    addToPlace(Place::snapLines, m_snapLines);

    m_titleBar = new ArtboardTitleBar(canvas);
    // The title's callbacks look up this view's own ones when they fire, so the owner can set or
    // replace those after construction.
    m_titleBar->onDrag = [this](Size translation, Qt::KeyboardModifiers modifiers) {
        if (onTitleDrag)
            onTitleDrag(translation, modifiers);
    };
    m_titleBar->onDragEnded = [this] {
        if (onTitleDragEnded)
            onTitleDragEnded();
    };
    m_titleBar->onClick = [this](Qt::KeyboardModifiers modifiers) { titleClicked(modifiers); };
    m_titleBar->show();
    m_modeBadge = new ModeBadge(canvas);

    // refresh uses the title, the badge and the overlays without checking them, so the binding
    // waits until they all exist.
    ModelBinding::bind(this, [this] { refresh(); });
}

ArtboardView::~ArtboardView()
{
    // A scene that leaves the canvas mid-drag ends its drag, so the canvas is not left waiting.
    if (m_titleBar)
        m_titleBar->endDrag();
    // These are children of the canvas, not of this view, so Qt's parent ownership would leave
    // them on the canvas when only the view goes.
    delete m_titleBar;
    delete m_textHandles;
    delete m_modeBadge;
}

std::shared_ptr<MockupScene> ArtboardView::scene() const { return m_document.scene(m_sceneID); }

void ArtboardView::refresh()
{
    const auto shown = scene();
    // With the scene gone from the document, the parts keep their last state.
    if (!shown)
        return;
    const bool selected = m_document.selectedSceneIDs.get().contains(m_sceneID);
    const bool otherMode = !m_document.modes->isBaseModeActive();
    // Outline changes that come with switching modes ease in; the base mode counts as no mode.
    const std::optional<UUID> modeKey = otherMode ? std::optional(m_document.modes->activeModeID.get()) : std::nullopt;
    // Compared before the stored key is replaced. Going from the base mode to a mode changes the
    // key from empty to that mode's ID and counts as a switch; a later refresh within the same
    // mode does not.
    const bool modeSwitched = modeKey != m_modeKey;
    m_modeKey = modeKey;
    const QString name = QString::fromStdString(shown->name.get());

    setAccessibleName(localizedText("Scene ") + name);
    m_titleBar->setName(name);
    m_titleBar->setLocked(shown->isLocked.get());
    m_titleBar->setSelected(selected);
    m_outline->setState(selected, otherMode, modeSwitched);
    // Back in the base mode the name is left alone, so a badge on its way out still carries the
    // mode it stood for.
    if (otherMode)
        m_modeBadge->setName(QString::fromStdString(m_document.modes->activeMode().name));
    m_modeBadge->setShown(otherMode, modeSwitched);
    // paintEvent draws from this stored copy, so a repaint is asked for only when the background
    // differs from it.
    if (!(shown->background.get() == m_background)) {
        m_background = shown->background.peek();
        update();
    }
    m_marquee->setMarquee(shown->marquee.get(), m_zoom);
    m_snapLines->setGuides(shown->guides.get());
    m_snapLines->setVisible(!m_snapLines->guides().empty());
    // Hiding the guides ends a guide drag as its release would.
    m_guidesOverlay->setVisible(m_preferences.showsGuides() && !shown->rulerGuides.get().empty());
    matchLayerOverlays(*shown);
    // Comes last because the layout depends on the name, the lock and the badge's shown state set
    // above.
    placeTitle();
}

namespace {

// An overlay that is no longer wanted goes at once from view, and from memory once whatever
// event it may be handling has finished.
void retire(QWidget* overlay)
{
    if (!overlay)
        return;
    overlay->hide();
    overlay->deleteLater();
}

} // namespace

// Each layer's overlay is made when the layer first needs it and kept while it does, so a drag on
// handles outlives the changes it makes; handles being dragged stay until the drag ends.
void ArtboardView::matchLayerOverlays(const MockupScene& scene)
{
    const std::vector<UUID> customized = forkedOutlineLayerIDs(m_document, scene);
    // Each kind of overlay kept in a map is matched in two passes: first those whose layer is no
    // longer listed are retired and dropped, then the missing ones are made. An overlay whose
    // layer stays listed is not touched.
    std::erase_if(m_forkedOutlines, [&](auto& entry) {
        if (std::find(customized.begin(), customized.end(), entry.first) != customized.end())
            return false;
        retire(entry.second);
        return true;
    });
    for (const UUID& id : customized) {
        if (!m_forkedOutlines.contains(id)) {
            // Made without a parent; addToPlace gives it this view as parent, its size and its
            // place in the stack, and shows it.
            auto* outline = new ForkedLayerOutline(m_document, m_sceneID, id, m_zoom);
            m_forkedOutlines[id] = outline;
            addToPlace(Place::forkedOutlines, outline);
        }
    }

    const std::vector<UUID> outlined = selectionOutlineLayerIDs(m_document, scene);
    std::erase_if(m_selectionOutlines, [&](auto& entry) {
        if (std::find(outlined.begin(), outlined.end(), entry.first) != outlined.end())
            return false;
        retire(entry.second);
        return true;
    });
    for (const UUID& id : outlined) {
        if (!m_selectionOutlines.contains(id)) {
            auto* outline = new LayerSelectionOutline(m_document, m_sceneID, id, m_zoom);
            m_selectionOutlines[id] = outline;
            addToPlace(Place::selectionOutlines, outline);
        }
    }

    const std::optional<UUID> handled = textFrameHandlesLayerID(m_document, scene);
    // An empty `handled` differs from any layer's ID too, so this covers both a change of layer
    // and handles no longer wanted.
    if (m_textHandles && m_textHandles->layerID() != handled && !m_textHandles->isDragging()) {
        retire(m_textHandles);
        // Cleared by hand because deleteLater leaves the widget alive for now, and the test below
        // would otherwise take the retired handles for current ones.
        m_textHandles = nullptr;
    }
    // Handles kept for a drag on another layer block this branch; the new layer gets its own in a
    // refresh after that drag has ended.
    if (handled && !m_textHandles) {
        // On the canvas, over this artboard and under the titles, so that the handles of a box on
        // the scene's edge are not cut by the artboard's edge.
        m_textHandles = new TextFrameHandles(m_document, m_sceneID, *handled, m_zoom, parentWidget());
        // Placed before being shown, so the handles do not appear at a default position first.
        placeTextHandles();
        // A new child widget starts on top of its siblings and would cover the title.
        if (m_titleBar)
            m_textHandles->stackUnder(m_titleBar);
        m_textHandles->show();
    }

    const std::vector<UUID> editing = editingTextLayerIDs(scene);
    std::erase_if(m_editors, [&](auto& entry) {
        if (std::find(editing.begin(), editing.end(), entry.first) != editing.end())
            return false;
        retire(entry.second);
        return true;
    });
    for (const UUID& id : editing) {
        if (!m_editors.contains(id)) {
            auto* editor = new InlineTextEditor(m_document, m_sceneID, id, m_zoom);
            editor->setFocusReturnTarget(m_input);
            m_editors[id] = editor;
            addToPlace(Place::inlineEditors, editor);
        }
    }
}

// Null when the layer has no outline now; a retired one has already left the map, even if it is
// not deleted yet.
LayerSelectionOutline* ArtboardView::selectionOutline(const UUID& layerID) const
{
    const auto found = m_selectionOutlines.find(layerID);
    return found == m_selectionOutlines.end() ? nullptr : found->second.data();
}

ArtboardTitleBar* ArtboardView::titleBar() const { return m_titleBar.data(); }

ForkedLayerOutline* ArtboardView::forkedOutline(const UUID& layerID) const
{
    const auto found = m_forkedOutlines.find(layerID);
    return found == m_forkedOutlines.end() ? nullptr : found->second.data();
}

ModeBadge* ArtboardView::modeBadge() const { return m_modeBadge.data(); }

TextFrameHandles* ArtboardView::textHandles() const { return m_textHandles.data(); }

InlineTextEditor* ArtboardView::inlineEditor(const UUID& layerID) const
{
    const auto found = m_editors.find(layerID);
    return found == m_editors.end() ? nullptr : found->second.data();
}

void ArtboardView::setZoom(double zoom)
{
    // Overlays made later get m_zoom in their constructors, so only the existing ones need to be
    // told here.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_viewport->setZoom(zoom);
    m_snapLines->setZoom(zoom);
    m_guidesOverlay->setZoom(zoom);
    for (const auto& [id, outline] : m_selectionOutlines) {
        if (outline)
            outline->setZoom(zoom);
    }
    for (const auto& [id, outline] : m_forkedOutlines) {
        if (outline)
            outline->setZoom(zoom);
    }
    if (m_textHandles)
        m_textHandles->setZoom(zoom);
    for (const auto& [id, editor] : m_editors) {
        if (editor)
            editor->setZoom(zoom);
    }
    m_rotationOverlay->setZoom(zoom);
    // The marquee takes its zoom together with its rectangle, so the current rectangle is handed
    // over again.
    if (const auto shown = scene())
        m_marquee->setMarquee(shown->marquee.peek(), zoom);
}

void ArtboardView::setRenderRegion(std::optional<Rect> region)
{
    if (region == m_renderRegion)
        return;
    m_renderRegion = region;
    m_viewport->setRegion(region);
}

void ArtboardView::setFrameInCanvas(const QRectF& frame)
{
    // Whole points, with the far edges rounded on their own so neighbours never gap or overlap.
    const int left = int(std::lround(frame.left()));
    const int top = int(std::lround(frame.top()));
    const int right = int(std::lround(frame.right()));
    const int bottom = int(std::lround(frame.bottom()));
    // At least one point each way, so a scene at a tiny zoom does not get an empty geometry.
    const QRect target(left, top, std::max(1, right - left), std::max(1, bottom - top));
    if (geometry() != target)
        setGeometry(target);
    // Siblings on the canvas do not follow this widget when it moves, so both are placed again
    // here.
    placeTitle();
    placeTextHandles();
}

void ArtboardView::placeTextHandles()
{
    if (!m_textHandles)
        return;
    const int margin = TextFrameHandles::margin;
    // The handles' widget reaches past the artboard on every side. With a margin of 10, an
    // artboard of 200 by 100 at (50, 80) gives 220 by 120 at (40, 70), and the origin set below
    // tells the handles that the artboard's corner lies at (10, 10) inside it.
    const QRect target = geometry().adjusted(-margin, -margin, margin, margin);
    if (m_textHandles->geometry() != target)
        m_textHandles->setGeometry(target);
    m_textHandles->setOrigin(QPointF(margin, margin));
}

void ArtboardView::placeTitle()
{
    if (!m_titleBar)
        return;
    // The title and the badge share the artboard's width, so a title no wider than its scene never
    // runs over the next scene's at a small zoom, nor under the badge.
    const bool withBadge = m_modeBadge && m_modeBadge->isShown();
    // Without a badge the title gets the smaller of its whole width and the artboard's: a name
    // needing 120 over an artboard 90 wide gets 90.
    const ArtboardTitleBarWidths widths = withBadge
        ? artboardTitleBarWidths(width(), m_titleBar->widths(),
              { m_modeBadge->sizeHint().width(), m_modeBadge->minimumSizeHint().width() })
        : ArtboardTitleBarWidths { std::min(m_titleBar->widths().ideal, width()), 0 };
    // Must come before sizeHint is read, since the hint is capped by this width.
    m_titleBar->setAvailableWidth(widths.title);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QSize size = m_titleBar->sizeHint();
    // Right to left, the title lines up with the artboard's right edge: for an artboard at 100
    // that is 300 wide, a title of 80 starts at 320.
    const QRect target(rightToLeft ? x() + width() - size.width() : x(), y() - titleGap - size.height(), size.width(), size.height());
    if (m_titleBar->geometry() != target)
        m_titleBar->setGeometry(target);
    if (m_modeBadge) {
        // Without a badge its width is 0 as well, which must not be taken for a lack of room; only
        // a shown badge that was given no width has none.
        m_modeBadge->setHasRoom(!withBadge || widths.badge > 0);
        if (widths.badge <= 0)
            return;
        // Flush with the artboard's trailing edge, its bottom as far above the artboard as the title's.
        const QSize badge(widths.badge, m_modeBadge->sizeHint().height());
        const int left = rightToLeft ? x() : x() + width() - badge.width();
        const QRect place(left, y() - titleGap - badge.height(), badge.width(), badge.height());
        if (m_modeBadge->geometry() != place)
            m_modeBadge->setGeometry(place);
    }
}

void ArtboardView::addToPlace(Place place, QWidget* child)
{
    child->setParent(this);
    // Sized here because resizeEvent reaches the child only at the view's next change of size.
    child->setGeometry(rect());
    // upper_bound finds the spot after any entries of the same place, so m_placed stays sorted
    // and, within one place, the newest child lies on top.
    const auto at = std::upper_bound(m_placed.begin(), m_placed.end(), place,
        [](Place p, const auto& entry) { return p < entry.first; });
    m_placed.insert(at, { place, child });
    restack();
    child->show();
}

void ArtboardView::restack()
{
    // A retired overlay stays listed until its deferred deletion has run; its guarded pointer is
    // then null and the entry goes at the next restack.
    std::erase_if(m_placed, [](const auto& entry) { return entry.second.isNull(); });
    // raise() puts a widget above all its siblings, so raising from the lowest place to the
    // highest leaves them in the order of the list.
    for (const auto& [place, child] : m_placed)
        child->raise();
}

void ArtboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const auto& [place, child] : m_placed) {
        // An overlay may have been deleted since the last restack, leaving a null entry.
        if (child)
            child->setGeometry(rect());
    }
}

// The scene's own colour, under its picture until the first render arrives; corners rounded as
// the picture's are.
void ArtboardView::paintEvent(QPaintEvent*)
{
    // A gradient is reduced to its average colour. The other branch relies on a background without
    // a gradient holding a plain colour.
    const Color color = m_background.gradientValue() ? m_background.gradientValue()->averageColor() : *m_background.colorValue();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), ArtboardOutline::cornerRadius), colorFromComponents(color));
}

void ArtboardView::mousePressEvent(QMouseEvent* event)
{
    // Presses on the scene belong to the scene, never to the canvas's pan behind it.
    event->accept();
}

void ArtboardView::titleClicked(Qt::KeyboardModifiers modifiers)
{
    const auto shown = scene();
    // The lock is read from the scene itself here, besides the title's own check of the copy that
    // refresh gave it.
    if (!shown || shown->isLocked.get())
        return;
    // With Ctrl or Shift only the scene's membership in the selection is toggled; the calls below
    // are for a plain click.
    if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) {
        m_document.toggleSceneSelection(*shown);
        return;
    }
    // Comes first because the next call reads selectedSceneID back from the document.
    m_document.selectScene(*shown);
    m_document.select(m_document.selectedSceneID.get(), std::nullopt);
}

} // namespace tolvo
