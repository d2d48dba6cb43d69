/*
 * Paints the session's newest picture at the current zoom and asks for another when the region,
 * the zoom, the visibility or the screen's pixel ratio changes. redraw() turns region and zoom
 * into a size in pixels and either sends the request at once or restarts a timer that ends in
 * renderNow(). The session's signals schedule a repaint, so the previous picture stays up,
 * stretched if need be, until the new one arrives. The coordinator gets redraw() as its callback.
 */
#include "canvas/ViewportView.h"

#include "canvas/ViewportCoordinator.h"
#include "model/MockupDocument.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tolvo {

namespace {

// In widget units, not scene units, so the corners look the same at every zoom.
constexpr double viewportCornerRadius = 4;

} // namespace

ViewportView::ViewportView(MockupDocument& document, const UUID& sceneID, std::optional<Rect> region, double zoom,
                           QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_region(region)
    , m_zoom(zoom)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The session calls this when its turn comes, not when the request is made, so the scene is
    // looked up by id each time and may be gone by then.
    m_session = new ViewportSession([this]() -> std::optional<RenderScene> {
        if (const std::shared_ptr<MockupScene> scene = m_document.scene(m_sceneID))
            return RenderScene::from(*scene, RenderScene::EditedText::leftOut);
        return std::nullopt;
    }, this);
    connect(m_session, &ViewportSession::pictureChanged, this, qOverload<>(&QWidget::update));
    connect(m_session, &ViewportSession::failureChanged, this, qOverload<>(&QWidget::update));
    m_coordinator = new ViewportCoordinator(m_document, m_sceneID, [this] { redraw(); }, this);
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(resizeDelayMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &ViewportView::renderNow);
}

ViewportView::~ViewportView() = default;

void ViewportView::setRegion(std::optional<Rect> region)
{
    if (region == m_region)
        return;
    m_region = region;
    if (!m_region) {
        // A timer left running would hold back the first picture of the next region, since
        // redraw() draws at once only while it is idle.
        m_resizeTimer.stop();
        m_session->release(keptPictureBytes);
        update();
        return;
    }
    redraw();
}

void ViewportView::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    redraw();
    // The stored picture is painted at the new zoom right away, without waiting for the render.
    update();
}

std::optional<ViewportSession::Request> ViewportView::currentRequest() const
{
    if (!m_region || m_region->isEmpty() || m_zoom <= 0)
        return std::nullopt;
    const double ratio = devicePixelRatioF();
    // A region 1000 wide at zoom 0.5 and pixel ratio 2 gives 1000 pixels. One 3 wide at zoom 0.1
    // and ratio 1 rounds to 0 and is raised to 1, as the session ignores sizes below 1.
    const int width = std::max(1, int(std::lround(m_region->width() * m_zoom * ratio)));
    const int height = std::max(1, int(std::lround(m_region->height() * m_zoom * ratio)));
    return ViewportSession::Request { *m_region, width, height, ratio };
}

void ViewportView::redraw()
{
    const std::optional<ViewportSession::Request> request = currentRequest();
    if (!request || !isVisible())
        return;
    // The first picture, and any picture of the same pixel size (a pan, a change of the scene),
    // is drawn at once; a new size waits until the sizes stop changing.
    const QImage& picture = m_session->picture();
    if (picture.isNull() || (picture.width() == request->width && picture.height() == request->height)) {
        // A running timer means that sizes were changing a moment ago, so even a matching size
        // falls through and restarts the wait.
        if (!m_resizeTimer.isActive()) {
            m_session->render(*request);
            return;
        }
    }
    m_resizeTimer.start();
}

void ViewportView::renderNow()
{
    // Worked out afresh, because the region, the zoom or the visibility may have changed during
    // the wait.
    if (const std::optional<ViewportSession::Request> request = currentRequest(); request && isVisible())
        m_session->render(*request);
}

void ViewportView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Changes made while hidden were ignored by redraw(), so the picture is brought up to date
    // here.
    redraw();
}

void ViewportView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::shared_ptr<MockupScene> scene = m_document.scene(m_sceneID);
    const QRectF artboard = scene ? QRectF(0, 0, scene->size.peek().width * m_zoom, scene->size.peek().height * m_zoom)
                                  : QRectF(rect());
    // A failure hides the last picture, even one that could still be drawn.
    if (!m_session->failure().isEmpty()) {
        paintMessage(painter, artboard);
        return;
    }
    const QImage& picture = m_session->picture();
    const std::optional<Rect> shown = m_session->pictureRegion();
    if (picture.isNull() || !shown)
        return;
    // A move to another screen asks for a picture at its pixel ratio.
    if (m_region && picture.devicePixelRatio() != devicePixelRatioF())
        redraw();
    QPainterPath clip;
    clip.addRoundedRect(artboard, viewportCornerRadius, viewportCornerRadius);
    painter.setClipPath(clip);
    // Placed by the region the picture was drawn for, not the wanted one, so during a pan an older
    // picture stays at its true place in the scene: a left edge at 100 lands at 50 with zoom 0.5.
    const QRectF target(shown->minX() * m_zoom, shown->minY() * m_zoom, shown->width() * m_zoom, shown->height() * m_zoom);
    // Rounding to whole pixels may leave a small difference. At ratio 1, a region 401 wide at zoom
    // 0.33 covers 132.33 pixels and its picture has 132, which counts as exact; at zoom 0.5 the
    // same picture must fill 200.5 and is smoothed.
    const bool exact = std::abs(target.width() * devicePixelRatioF() - picture.width()) < 0.5
        && std::abs(target.height() * devicePixelRatioF() - picture.height()) < 0.5;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    painter.drawImage(target, picture);
}

void ViewportView::paintMessage(QPainter& painter, const QRectF& artboard)
{
    const ThemeColors& colors = WindowTheme::colors();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.cardBackground);
    painter.drawRoundedRect(artboard, viewportCornerRadius, viewportCornerRadius);
    // The text is centred in the part of the artboard inside the widget, so it can be read when
    // the artboard is larger.
    const QRectF visible = artboard.intersected(QRectF(rect()));
    const QRectF textBox = visible.adjusted(16, 16, -16, -16);
    // The card is painted without text when the margins leave too little room: 50 visible units of
    // width leave 18, which is under 24.
    if (textBox.width() < 24 || textBox.height() < 12)
        return;
    painter.setPen(colors.secondaryLabel);
    painter.setFont(font());
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, m_session->failure());
}

} // namespace tolvo
