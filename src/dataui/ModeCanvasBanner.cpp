/*
 * Keeps a floating capsule on the canvas in step with the document's active mode. A model change
 * runs refresh, which writes the texts and hands the new state to setShown; that moves one
 * progress value from 0 to 1 or back. The progress sets both the opacity and, through place, the
 * height at which the banner stands. place also divides the canvas's width among the three parts,
 * so it runs again when the texts or the canvas's size change.
 */
#include "dataui/ModeCanvasBanner.h"

#include "dataui/ModeBackButton.h"
#include "dataui/ModeBadge.h"
#include "dataui/ModeNameWidths.h"
#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tolvo {

namespace {

// Room around the capsule for its shadow.
constexpr int bannerShadowRoom = 10;
// Between the capsule and the canvas's edges.
constexpr int bannerPadding = 12;
constexpr int bannerLeadingPadding = 8;
constexpr int bannerTrailingPadding = 12;
constexpr int bannerSpacing = 10;
// Cut shorter than this, the message would say nothing: it goes instead.
constexpr int bannerTextLeastWidth = 96;

} // namespace

ModeCanvasBanner::ModeCanvasBanner(MockupDocument& document, QWidget* canvas)
    : QWidget(canvas)
    , m_document(document)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(bannerLeadingPadding + bannerShadowRoom, 6 + bannerShadowRoom, bannerTrailingPadding + bannerShadowRoom, 6 + bannerShadowRoom);
    row->setSpacing(bannerSpacing);
    m_badge = new ModeBadge;
    // A new badge has progress 0 and paints nothing. It is put at 1 without animation, as the
    // banner's own fade brings it in.
    m_badge->setShown(true, false);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_text = new OneLineLabel(textStyleFont(TextStyle::callout), [](const ThemeColors& c) { return c.secondaryLabel; });
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    m_back = new ModeBackButton;
    m_back->setToolTip(plainTooltip(localizedText("Switch to the default mode to change the layout for every mode")));
    connect(m_back, &QAbstractButton::clicked, this, [this] { showDefaultMode(m_document); });
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    // The layout holds the banner at its size hint, so the banner grows and shrinks with the
    // widths fitParts gives to the parts.
    row->setSizeConstraint(QLayout::SetFixedSize);

    // The effect fades the banner together with its child widgets, so the parts need no opacity of
    // their own.
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    QWidget::hide();
    // The banner is no part of a layout on the canvas, so it watches the canvas's resizes to place
    // itself again.
    canvas->installEventFilter(this);
    ModelBinding::bind(this, [this] { refresh(); });
}

QRect ModeCanvasBanner::capsuleRect() const
{
    return rect().adjusted(bannerShadowRoom, bannerShadowRoom, -bannerShadowRoom, -bannerShadowRoom);
}

void ModeCanvasBanner::refresh()
{
    const DocumentModes& modes = *m_document.modes;
    // The first mode in the list is the default one; the list must never be empty here.
    const std::string base = modes.modes.get().front().name;
    // Back in the default mode the texts are left alone, so the capsule keeps its last words while
    // it slides away.
    if (!modes.isBaseModeActive()) {
        m_badge->setName(QString::fromStdString(modes.activeMode().name));
        // A long default mode's name is cut before the words around it.
        const TextWithPart message = localizedWithPart("Edits customize single layers · the %@ layout stays as it is", base);
        m_text->setText(message.text);
        m_text->setShortenedPart(message.part);
        const TextWithPart back = localizedWithPart("Back to %@", base);
        m_back->setTitle(back.text, back.part);
    }
    setShown(!modes.isBaseModeActive());
    // Going from one customized mode to another makes setShown return early, yet the new name may
    // need other widths.
    if (m_shown)
        place();
}

void ModeCanvasBanner::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Stopping leaves m_progress where it was and does not emit finished, so a banner left at 0.6
    // slides back from 0.6 and is not hidden too soon.
    if (m_animation)
        m_animation->stop();
    if (!panelAnimationsEnabled()) {
        m_progress = shown ? 1 : 0;
        m_opacity->setOpacity(m_progress);
        setVisible(shown);
        place();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(250);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toDouble();
            m_opacity->setOpacity(m_progress);
            place();
        });
        // The handler reads m_shown when the run ends, so the one connection serves both
        // directions.
        connect(m_animation, &QVariantAnimation::finished, this, [this] { setVisible(m_shown); });
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    // Shown for sliding out as well, and placed before the start so that the first frame is
    // already in position.
    show();
    raise();
    place();
    m_animation->start();
}

void ModeCanvasBanner::place()
{
    const QWidget* canvas = parentWidget();
    if (!canvas)
        return;
    // Widths come first, because the size hint read below follows from them.
    fitParts(canvas->width() - 2 * bannerPadding);
    adjustSize();
    const QSize size = sizeHint();
    const int capsuleHeight = size.height() - 2 * bannerShadowRoom;
    // Fully in, the capsule's bottom is the padding above the canvas's edge; out, below the edge.
    const double hidden = 1 - m_progress;
    // With a canvas 600 high and a capsule of 40, y is 600 - 12 - 40 - 10 = 538 when fully in,
    // which puts the capsule's bottom at 588. Fully out, 62 is added and the widget starts at 600,
    // just past the edge.
    const int y = int(std::lround(canvas->height() - bannerPadding - capsuleHeight - bannerShadowRoom + hidden * (capsuleHeight + bannerPadding + bannerShadowRoom)));
    const QRect target((canvas->width() - size.width()) / 2, y, size.width(), size.height());
    if (geometry() != target)
        setGeometry(target);
}

void ModeCanvasBanner::fitParts(int capsuleRoom)
{
    // A canvas 500 wide gives a capsule room of 476, and 476 - 8 - 12 - 20 leaves 436 for the
    // three parts.
    const int room = capsuleRoom - bannerLeadingPadding - bannerTrailingPadding - 2 * bannerSpacing;
    // The badge's hints come from its name and not from the fixed width set below, so a badge that
    // was cut can grow back on a wider canvas.
    const ModeBannerWidths ideal { m_badge->sizeHint().width(), m_text->sizeHint().width(), m_back->sizeHint().width() };
    const ModeBannerWidths least { m_badge->minimumSizeHint().width(), bannerTextLeastWidth, m_back->minimumSizeHint().width() };
    const ModeBannerWidths widths = modeBannerWidths(room, ideal, least);
    // A part given no width is hidden, which also takes its gap out of the row.
    const auto fit = [](QWidget* part, int width) {
        part->setFixedWidth(width);
        part->setVisible(width > 0);
    };
    fit(m_badge, widths.badge);
    fit(m_text, widths.text);
    fit(m_back, widths.button);
}

bool ModeCanvasBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

// A press in the shadow's room is left unaccepted, so Qt passes it on to the canvas.
void ModeCanvasBanner::mousePressEvent(QMouseEvent* event)
{
    // A press on the capsule belongs to it, never to the canvas's pan behind it.
    event->setAccepted(capsuleRect().contains(event->position().toPoint()));
}

void ModeCanvasBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(capsuleRect());
    const qreal radius = capsule.height() / 2;
    // A soft shadow, 2 points down, fading out over 8 points.
    for (int i = 8; i >= 1; --i) {
        // The widest shape is the faintest: at i = 8 it reaches 4 points beyond the capsule with
        // an alpha near 0.003, at i = 1 half a point with about 0.027. The layers add up towards
        // the capsule, and even the widest, moved 2 down, stays inside the 10 points of room.
        const double alpha = 0.12 * (1 - double(i) / 9) / 4;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::black, alpha));
        const QRectF spread = capsule.translated(0, 2).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5);
        painter.drawRoundedRect(spread, radius + i * 0.5, radius + i * 0.5);
    }
    paintMaterialCapsule(painter, capsule);
    const ThemeColors& c = WindowTheme::colors();
    // The outline goes on last with a clear fill, so the material beneath stays visible.
    paintRoundedShape(painter, capsule, radius, Qt::transparent, withOpacity(c.accent, 0.4), 1);
}

} // namespace tolvo
