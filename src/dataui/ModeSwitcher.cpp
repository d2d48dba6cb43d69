#include "dataui/ModeSwitcher.h"

#include "dataui/AddModeAlert.h"
#include "dataui/ModeIcon.h"
#include "dataui/ModeList.h"
#include "dataui/ModeSummaries.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/Popover.h"
#include "ui/SymbolView.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace tolvo {

namespace {

// The 5-point orange dot of a text that does not fit.
class OverflowDot : public QWidget {
public:
    OverflowDot() { setFixedSize(5, 5); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(WindowTheme::colors().orange);
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

ModeSwitcher::ModeSwitcher(MockupDocument& document, QWidget* parent)
    : PanelButton(parent)
    , m_document(document)
    , m_name(new OneLineLabel(textStyleFont(TextStyle::callout, QFont::DemiBold),
          [this](const ThemeColors& c) { return m_isBaseModeActive ? c.label : c.accent; }))
    , m_icon(new ModeIcon)
    , m_dot(new OverflowDot)
    , m_chevron(new SymbolView(QStringLiteral("chevron.down"), 8, 10, [](const ThemeColors& c) { return c.secondaryLabel; }))
    , m_alert(new AddModeAlert(document, this))
{
    setObjectName("modeSwitcher");
    setFixedHeight(26);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    for (QWidget* child : std::initializer_list<QWidget*> { m_name, m_icon, m_dot, m_chevron })
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dot->hide();
    // A long mode name is cut with "…" rather than crowding the toolbar.
    m_name->setMaximumWidth(maximumNameWidth);
    connect(this, &QAbstractButton::clicked, this, [this] { toggle(); });
    ModelBinding::bind(this, [this] { refresh(); });
}

bool ModeSwitcher::isAdding() const { return m_alert->isPresented(); }

ModeList* ModeSwitcher::list() const { return isOpen() ? m_popover->findChild<ModeList*>() : nullptr; }

void ModeSwitcher::refresh()
{
    const DataMode active = m_document.modes->activeMode();
    if (m_shownModeID && *m_shownModeID != active.id)
        animateLabel();
    m_shownModeID = active.id;
    m_isBaseModeActive = m_document.modes->isBaseModeActive();
    const QString name = QString::fromStdString(active.name);
    m_name->setText(name);
    m_name->update();
    m_icon->setState(m_isBaseModeActive, modeHasForks(m_document, active.id));
    m_dot->setVisible(m_document.hasOverflowingText());
    setToolTip(plainTooltip(QString::fromStdString(modeSwitcherTooltip(active.name, m_isBaseModeActive))));
    setAccessibleName(QString::fromStdString(localized("Mode: %@", active.name)));
    // A fixed size that fits the label as it is now.
    layout()->activate();
    setFixedWidth(layout()->sizeHint().width());
}

void ModeSwitcher::animateLabel()
{
    if (!panelAnimationsEnabled() || !isVisible())
        return;
    if (!m_labelAnimation) {
        m_labelAnimation = new QVariantAnimation(this);
        m_labelAnimation->setDuration(springDurationMs);
        // A short rise with a little overshoot stands in for the spring.
        m_labelAnimation->setEasingCurve(QEasingCurve(QEasingCurve::OutBack));
        connect(m_labelAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            // The label rises into place from a few points below.
            const int drop = int(std::lround(6 * (1 - value.toDouble())));
            layout()->setContentsMargins(10, std::max(0, drop), 10, 0);
        });
    }
    m_labelAnimation->stop();
    m_labelAnimation->setStartValue(0.0);
    m_labelAnimation->setEndValue(1.0);
    m_labelAnimation->start();
}

void ModeSwitcher::toggle()
{
    if (isOpen())
        m_popover->close();
    else
        open();
}

void ModeSwitcher::open()
{
    auto* popover = new Popover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // The list pads itself.
    popover->setPadding(0);
    auto* list = new ModeList(m_document);
    popover->setContent(list);
    QPointer<Popover> shown(popover);
    list->onPick = [shown] {
        if (shown)
            shown->close();
    };
    list->onAdd = [this, shown] {
        if (shown)
            shown->close();
        // The alert opens once the popover has gone and given the focus back.
        QTimer::singleShot(0, this, [this] { startAdding(); });
    };
    popover->installEventFilter(this);
    // The button drops its pressed look once the list has gone.
    connect(popover, &Popover::closed, this, [this] { update(); });
    m_popover = popover;
    popover->showFor(this, Popover::Placement::below);
}

void ModeSwitcher::startAdding()
{
    m_alert->present();
}

bool ModeSwitcher::eventFilter(QObject* watched, QEvent* event)
{
    // A press on this button closes the open popover; it must not reach the button as well, or
    // the click would open the list again. The type comes first: while the popover is being
    // destroyed its events still pass here, and it is no Popover any more.
    if (event->type() == QEvent::MouseButtonPress && watched == m_popover.data()) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (rect().contains(mapFromGlobal(global)))
            m_popover->setAttribute(Qt::WA_NoMouseReplay);
    }
    return PanelButton::eventFilter(watched, event);
}

void ModeSwitcher::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (event->modifiers() & ~(Qt::KeypadModifier | Qt::AltModifier)) {
            PanelButton::keyPressEvent(event);
            return;
        }
        if (!isOpen())
            open();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // As on a closed combo box: no step to a neighbour, no nudge of the canvas.
        return;
    default:
        PanelButton::keyPressEvent(event);
    }
}

void ModeSwitcher::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const qreal radius = box.height() / 2;
    if (isDown() || isOpen())
        paintRoundedShape(painter, box, radius, WindowTheme::colors().tertiaryFill);
    else if (isHovered())
        paintRoundedShape(painter, box, radius, WindowTheme::colors().quaternaryFill);
    if (showsFocusRing())
        paintFocusRing(painter, box, radius);
}

QPainterPath ModeSwitcher::shape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    return path;
}

} // namespace tolvo
