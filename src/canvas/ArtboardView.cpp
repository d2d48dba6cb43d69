#include "canvas/ArtboardView.h"

#include "canvas/ArtboardMarquee.h"
#include "canvas/ArtboardOutline.h"
#include "canvas/ArtboardTitleBar.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/DeviceRotationOverlay.h"
#include "canvas/SnapGuideLines.h"
#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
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
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleDescription(localizedText("Click a layer to select it, then drag to move it. Shift-click to select several."));

    m_outline = new ArtboardOutline(this);
    addToPlace(Place::sceneOutline, m_outline);
    m_rotationOverlay = new DeviceRotationOverlay(document, sceneID, m_zoom, this);
    addToPlace(Place::rotationOverlay, m_rotationOverlay);
    m_marquee = new ArtboardMarquee(this);
    addToPlace(Place::marquee, m_marquee);
    m_snapLines = new SnapGuideLines(this);
    addToPlace(Place::snapLines, m_snapLines);

    m_titleBar = new ArtboardTitleBar(canvas);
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

    ModelBinding::bind(this, [this] { refresh(); });
}

ArtboardView::~ArtboardView()
{
    delete m_titleBar;
}

std::shared_ptr<MockupScene> ArtboardView::scene() const { return m_document.scene(m_sceneID); }

void ArtboardView::refresh()
{
    const auto shown = scene();
    if (!shown)
        return;
    const bool selected = m_document.selectedSceneIDs.get().contains(m_sceneID);
    const bool otherMode = !m_document.modes->isBaseModeActive();
    const QString name = QString::fromStdString(shown->name.get());

    setAccessibleName(localizedText("Scene ") + name);
    m_titleBar->setName(name);
    m_titleBar->setLocked(shown->isLocked.get());
    m_titleBar->setSelected(selected);
    m_outline->setState(selected, otherMode);
    m_marquee->setMarquee(shown->marquee.get(), m_zoom);
    m_snapLines->setGuides(shown->guides.get());
    m_snapLines->setVisible(!m_snapLines->guides().empty());
    placeTitle();
}

void ArtboardView::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_snapLines->setZoom(zoom);
    m_rotationOverlay->setZoom(zoom);
    if (const auto shown = scene())
        m_marquee->setMarquee(shown->marquee.peek(), zoom);
}

void ArtboardView::setRenderRegion(std::optional<Rect> region)
{
    if (region == m_renderRegion)
        return;
    m_renderRegion = region;
}

void ArtboardView::setRenderMessage(const QString& message)
{
    if (message == m_renderMessage)
        return;
    m_renderMessage = message;
    update();
}

void ArtboardView::setFrameInCanvas(const QRectF& frame)
{
    // Whole points, with the far edges rounded on their own so neighbours never gap or overlap.
    const int left = int(std::lround(frame.left()));
    const int top = int(std::lround(frame.top()));
    const int right = int(std::lround(frame.right()));
    const int bottom = int(std::lround(frame.bottom()));
    const QRect target(left, top, std::max(1, right - left), std::max(1, bottom - top));
    if (geometry() != target)
        setGeometry(target);
    placeTitle();
}

void ArtboardView::placeTitle()
{
    if (!m_titleBar)
        return;
    const QSize size = m_titleBar->sizeHint();
    const QRect target(x(), y() - titleGap - size.height(), size.width(), size.height());
    if (m_titleBar->geometry() != target)
        m_titleBar->setGeometry(target);
}

void ArtboardView::addToPlace(Place place, QWidget* child)
{
    child->setParent(this);
    child->setGeometry(rect());
    const auto at = std::upper_bound(m_placed.begin(), m_placed.end(), place,
        [](Place p, const auto& entry) { return p < entry.first; });
    m_placed.insert(at, { place, child });
    restack();
    child->show();
}

void ArtboardView::restack()
{
    std::erase_if(m_placed, [](const auto& entry) { return entry.second.isNull(); });
    for (const auto& [place, child] : m_placed)
        child->raise();
}

void ArtboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const auto& [place, child] : m_placed) {
        if (child)
            child->setGeometry(rect());
    }
}

void ArtboardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeColors& colors = WindowTheme::colors();
    painter.fillRect(rect(), colors.cardBackground);
    if (m_renderMessage.isEmpty())
        return;
    painter.setPen(colors.secondaryLabel);
    painter.setFont(textStyleFont(TextStyle::callout));
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, m_renderMessage);
}

void ArtboardView::mousePressEvent(QMouseEvent* event)
{
    // Presses on the scene belong to the scene, never to the canvas's pan behind it.
    event->accept();
}

void ArtboardView::titleClicked(Qt::KeyboardModifiers modifiers)
{
    const auto shown = scene();
    if (!shown || shown->isLocked.get())
        return;
    if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) {
        m_document.toggleSceneSelection(*shown);
        return;
    }
    m_document.selectScene(*shown);
    m_document.select(m_document.selectedSceneID.get(), std::nullopt);
}

} // namespace tolvo
