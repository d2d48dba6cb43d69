/*
 * Draws a scene's ruler guides and turns the drags its handles report into edits of the scene.
 * refresh() copies the lock, size and guides out of the scene and matches the handles to them by
 * id; layout, mask and painting work from those copies, while moveGuide() and endGuideDrag() read
 * the scene afresh. A drag starts with the first moveGuide() call, which fills m_drag and
 * m_gesture, and stays open until endGuideDrag() clears both. Lines and label show only where the
 * mask lets them, so whatever moves a handle or changes the label has to end in updateMask().
 */
#include "canvas/SceneGuidesOverlay.h"

#include "canvas/GuideColor.h"
#include "canvas/RulerPainter.h"
#include "canvas/RulerTicks.h"
#include "canvas/SceneGuideHandle.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/TextStyle.h"
#include "ui/ThemeColors.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {

constexpr double guideLabelInset = 4;
constexpr double labelPaddingX = 4;
constexpr double labelPaddingY = 1;

} // namespace

SceneGuidesOverlay::SceneGuidesOverlay(MockupDocument& document, const UUID& sceneID, double zoom, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_zoom(zoom)
    , m_digits(textStyleFont(TextStyle::caption2, QFont::Medium))
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

SceneGuidesOverlay::~SceneGuidesOverlay()
{
    // An overlay taken away mid-drag (guides hidden, scene gone) finishes the drag as a release.
    endGuideDrag();
}

// Guide positions are kept in scene pixels, so a new zoom needs only new geometry and a repaint,
// not another read of the scene.
void SceneGuidesOverlay::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    layoutHandles();
    update();
}

std::shared_ptr<MockupScene> SceneGuidesOverlay::findScene() const
{
    return m_document.scene(m_sceneID);
}

SceneGuideHandle* SceneGuidesOverlay::handle(const UUID& guideID) const
{
    const auto it = std::find_if(m_handles.begin(), m_handles.end(), [&](auto* h) { return h->guideID() == guideID; });
    return it == m_handles.end() ? nullptr : *it;
}

std::optional<UUID> SceneGuidesOverlay::draggedGuide() const
{
    return m_drag ? std::optional<UUID>(m_drag->id) : std::nullopt;
}

const SceneGuide* SceneGuidesOverlay::guide(const UUID& id) const
{
    const auto it = std::find_if(m_guides.begin(), m_guides.end(), [&](const SceneGuide& g) { return g.id == id; });
    return it == m_guides.end() ? nullptr : &*it;
}

// Both edges count as inside: with a height of 800, a horizontal guide at 0 or 800 passes and one
// at 800.5 does not.
bool SceneGuidesOverlay::isInside(const SceneGuide& guide) const
{
    const auto extent = guide.axis == SnapGuide::Axis::horizontal ? m_sceneSize.height : m_sceneSize.width;
    return guide.position >= 0 && guide.position <= static_cast<double>(extent);
}

void SceneGuidesOverlay::refresh()
{
    // A scene that is gone reads as unlocked with no guides, so the loop below finds no guide for
    // any handle and deletes them all.
    const auto scene = findScene();
    m_locked = scene && scene->isLocked.get();
    m_sceneSize = scene ? scene->size.get() : SceneSize {};
    m_guides = scene ? scene->rulerGuides.get() : std::vector<SceneGuide> {};

    // Handles exist only on an unlocked scene, one per guide, kept by id so a drag survives
    // the changes it makes.
    std::vector<SceneGuideHandle*> kept;
    for (SceneGuideHandle* h : m_handles) {
        const SceneGuide* g = guide(h->guideID());
        // A handle's axis is fixed when it is built and sets its cursor, so a guide whose axis
        // changed gets a new handle.
        if (m_locked || !g || g->axis != h->axis())
            delete h;
        else
            kept.push_back(h);
    }
    // The list still holds the deleted pointers here; it is emptied before anything searches it
    // again, then refilled in the order of the guides.
    m_handles.clear();
    if (!m_locked) {
        for (const SceneGuide& g : m_guides) {
            auto it = std::find_if(kept.begin(), kept.end(), [&](auto* h) { return h->guideID() == g.id; });
            SceneGuideHandle* h = it != kept.end() ? *it : new SceneGuideHandle(*this, g.id, g.axis);
            // A child created after its parent is already on screen stays hidden until it is shown
            // explicitly.
            h->show();
            m_handles.push_back(h);
        }
    }

    // A drag whose scene was locked (say by an assistant) or whose guide went has lost its
    // handle and will never see a release: end it on a later turn, outside this refresh.
    if (m_drag && (m_locked || !guide(m_drag->id))) {
        // The scene may change again before the queued call runs, so the conditions are tested
        // anew; a drag that has its handle back on an unlocked scene goes on. With this widget as
        // the context, the call is dropped if the overlay is destroyed first.
        QMetaObject::invokeMethod(this, [this] {
            const auto scene = findScene();
            if (m_drag && (!scene || scene->isLocked.peek() || !handle(m_drag->id)))
                endGuideDrag();
        }, Qt::QueuedConnection);
    }
    layoutHandles();
    update();
}

void SceneGuidesOverlay::layoutHandles()
{
    const int t = SceneGuideHandle::thickness;
    for (SceneGuideHandle* h : m_handles) {
        const SceneGuide* g = guide(h->guideID());
        if (!g)
            continue;
        // Centres the strip on the guide: position 100 at zoom 2 gives p = 200 and a start of
        // floor(200 - 3.5 + 0.5) = 197, so the 7 points run from 197 to 203 with 200 in the
        // middle.
        const double p = g->position * m_zoom;
        // Off-screen positions are clamped so a guide dragged far away keeps a valid geometry.
        const int at = static_cast<int>(std::floor(std::clamp(p - t / 2.0 + 0.5, -1.0e6, 1.0e6)));
        h->setGeometry(g->axis == SnapGuide::Axis::horizontal ? QRect(0, at, width(), t) : QRect(at, 0, t, height()));
    }
    updateMask();
}

QString SceneGuidesOverlay::labelText(const SceneGuide& guide) const
{
    // The formatter rounds, so the fraction is cut off first: a guide at 12.7 reads 12, not 13.
    return formatRulerNumber(std::trunc(guide.position), currentLocale());
}

QRect SceneGuidesOverlay::labelRect() const
{
    if (!m_drag)
        return {};
    const SceneGuide* g = guide(m_drag->id);
    if (!g || !isInside(*g))
        return {};
    const double p = g->position * m_zoom;
    const QSizeF size(m_digits.width(labelText(*g)) + 2 * labelPaddingX, m_digits.height() + 2 * labelPaddingY);
    const QPointF origin = g->axis == SnapGuide::Axis::horizontal ? QPointF(guideLabelInset, p + guideLabelInset)
                                                                   : QPointF(p + guideLabelInset, guideLabelInset);
    // Growing outward to whole pixels keeps the fractional capsule within the mask.
    return QRectF(origin, size).toAlignedRect();
}

void SceneGuidesOverlay::updateMask()
{
    // Only the handles take the mouse; the label is inside the mask only so that it shows.
    QRegion region;
    for (SceneGuideHandle* h : m_handles)
        region += h->geometry();
    // Strips of guides dragged beyond the overlay drop out here, which can leave nothing even
    // though handles exist.
    region &= rect();
    if (region.isEmpty()) {
        // An empty mask would mean no mask at all: let every click through instead.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // The lines still paint without a mask, which is how a locked scene shows its guides
        // although it has no handles.
        clearMask();
        return;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // A mask clips painting as well as clicks; the lines stay visible because each runs inside its
    // handle's strip.
    setMask(region + labelRect());
}

void SceneGuidesOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = guideColor();
    const double w = width();
    const double h = height();
    for (const SceneGuide& g : m_guides) {
        if (!isInside(g))
            continue;
        // In an overlay 800 points high, a horizontal guide at p = 800 is drawn at 799.5 instead.
        const bool horizontal = g.axis == SnapGuide::Axis::horizontal;
        // A guide on the far edge stays inside the artboard.
        const double p = std::min(g.position * m_zoom, (horizontal ? h : w) - 0.5);
        fillCrispLine(painter, horizontal ? Qt::Horizontal : Qt::Vertical, p, 0, horizontal ? w : h, 1, color);
    }

    const QRect label = labelRect();
    if (label.isEmpty())
        return;
    // A label rectangle that is not empty means m_drag is set and its guide is in m_guides, which
    // the dereferences here rely on.
    const SceneGuide* g = guide(m_drag->id);
    const QRectF capsule(QPointF(label.topLeft()), QSizeF(m_digits.width(labelText(*g)) + 2 * labelPaddingX,
                                                          m_digits.height() + 2 * labelPaddingY));
    QPainterPath path;
    path.addRoundedRect(capsule, 3, 3);
    painter.fillPath(path, withOpacity(color, 0.9));
    painter.setPen(Qt::white);
    m_digits.draw(painter, capsule.topLeft() + QPointF(labelPaddingX, labelPaddingY), labelText(*g));
}

void SceneGuidesOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each strip spans the full width or height, so a new size changes every handle and the mask.
    layoutHandles();
}

void SceneGuidesOverlay::hideEvent(QHideEvent* event)
{
    endGuideDrag();
    QWidget::hideEvent(event);
}

bool SceneGuidesOverlay::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::EnabledChange)
        endGuideDrag();
    // The colour follows the appearance and the label's digits the locale.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LocaleChange)
        update();
    return QWidget::event(event);
}

// The translation counts from the press, not from the previous move, so each call works from the
// stored start and no error builds up: start 100 and 30 points at zoom 2 ask for 115. The range is
// not checked here; endGuideDrag() decides what happens to a guide outside the scene.
void SceneGuidesOverlay::moveGuide(const UUID& guideID, double translation)
{
    const auto scene = findScene();
    if (!scene || scene->isLocked.get()) {
        // If a drag is open, this also resets its handle, which then ignores further moves until
        // the next press.
        endGuideDrag();
        return;
    }
    if (!m_drag || m_drag->id != guideID) {
        const auto& guides = scene->rulerGuides.get();
        const auto it = std::find_if(guides.begin(), guides.end(), [&](const SceneGuide& g) { return g.id == guideID; });
        if (it == guides.end())
            return;
        m_drag = Drag { guideID, it->position };
        m_gesture.emplace();
        scene->draggedGuideID.set(guideID);
    }
    scene->moveRulerGuide(guideID, m_drag->start + translation / m_zoom);
}

// Can be called at any time and more than once, as release, hiding, deactivation and destruction
// may follow one another; without an open drag it does nothing.
void SceneGuidesOverlay::endGuideDrag()
{
    if (!m_drag)
        return;
    const UUID id = m_drag->id;
    // Cleared before the scene is edited, so a call that comes back in during those edits returns
    // at once.
    m_drag.reset();
    m_gesture.reset();
    if (SceneGuideHandle* h = handle(id))
        h->resetPress();
    if (const auto scene = findScene()) {
        const auto& guides = scene->rulerGuides.get();
        const auto it = std::find_if(guides.begin(), guides.end(), [&](const SceneGuide& g) { return g.id == id; });
        if (it != guides.end()) {
            const auto size = scene->size.get();
            const auto extent = static_cast<double>(it->axis == SnapGuide::Axis::horizontal ? size.height : size.width);
            // The negated test also removes a guide whose position is NaN; one exactly on an edge
            // stays.
            if (!(it->position >= 0 && it->position <= extent))
                scene->removeRulerGuide(id);
        }
        scene->draggedGuideID.set(std::nullopt);
    }
    // The label went with the drag, so its area leaves the mask too.
    updateMask();
    update();
}

void SceneGuidesOverlay::removeGuide(const UUID& guideID)
{
    if (const auto scene = findScene(); scene && !scene->isLocked.get())
        scene->removeRulerGuide(guideID);
}

} // namespace tolvo
