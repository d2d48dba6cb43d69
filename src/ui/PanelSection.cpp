/*
 * Lays out a card as a fixed header over a content widget, and folds the content by animating its
 * maximum height. A click on the chevron goes through toggle to setExpanded, which records the new
 * state first and then either jumps to the end or starts one animation that drives the chevron's
 * angle and the content's height together. When a change is complete, the content's height limit
 * is lifted and its visibility matches the state. Showing the section, or adding a row while it is
 * visible, orders its tab stops again.
 */
#include "ui/PanelSection.h"

#include "ui/OneLineLabel.h"
#include "ui/PanelButton.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"
#include "ui/TabOrder.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tolvo {

// The header's chevron: points down while expanded and right while collapsed, turning between.
class SectionChevron : public PanelButton {
public:
    explicit SectionChevron(QWidget* parent)
        : PanelButton(parent)
    {
        setFixedSize(20, 20);
    }

    void setAngle(qreal degrees)
    {
        m_angle = degrees;
        update();
    }
    qreal angle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isHovered())
            paintRoundedShape(painter, rect(), 5, WindowTheme::colors().quaternaryFill);
        // The turn is about the centre: the origin moves there, the painter rotates, and the
        // origin moves back, so the symbol can be drawn in the plain rect. The hover fill is
        // already painted and stays upright.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_angle);
        painter.translate(-width() / 2.0, -height() / 2.0);
        paintSymbol(painter, rect(), "chevron.down", WindowTheme::colors().secondaryLabel, 12);
        // Back to upright, so that the focus ring does not turn with the symbol.
        painter.resetTransform();
        if (showsFocusRing())
            paintFocusRing(painter, rect(), 5);
    }

private:
    // In degrees. QPainter turns clockwise for positive angles, so -90 takes the downward chevron
    // to the right.
    qreal m_angle = 0;
};

PanelSection::PanelSection(std::string_view titleKey, const QString& systemImage, QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setFixedHeight(40);
    m_headerLayout = new QHBoxLayout(m_header);
    m_headerLayout->setContentsMargins(12, 0, 12, 0);
    m_headerLayout->setSpacing(8);
    m_icon = new SymbolView(systemImage, 14, 16, [](const ThemeColors& c) { return c.secondaryLabel; }, m_header);
    // A long title is cut rather than widening the panel.
    m_title = new OneLineLabel(textStyleFont(TextStyle::body, QFont::DemiBold), [](const ThemeColors& c) { return c.label; }, m_header);
    m_title->setText(localizedText(titleKey));
    m_headerLayout->addWidget(m_icon);
    m_headerLayout->addWidget(m_title);
    // The stretch takes the spare width and keeps an accessory and the chevron at the right edge.
    m_headerLayout->addStretch(1);
    m_chevron = new SectionChevron(m_header);
    m_chevron->setAccessibleName(localizedText("Collapse"));
    m_headerLayout->addWidget(m_chevron);
    connect(m_chevron, &QAbstractButton::clicked, this, &PanelSection::toggle);
    stack->addWidget(m_header);

    m_content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(12, 0, 12, 12);
    m_contentLayout->setSpacing(12);
    stack->addWidget(m_content);
    // Maximum lets the card shrink but not grow past its height hint, so a tall panel does not
    // stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // A control of the card that hides or goes hands the keys to its neighbour in the card.
    setProperty(keyGroupProperty, true);
}

void PanelSection::setHeaderTitle(const QString& title) { m_title->setText(title); }

QString PanelSection::headerTitle() const { return m_title->text(); }

QString PanelSection::shownHeaderTitle() const { return m_title->shownText(); }

void PanelSection::addRow(QWidget* row)
{
    m_contentLayout->addWidget(row);
    // A row added to a section on screen (a link's chip) is reached where it shows.
    if (isVisible())
        orderTabStops();
}

void PanelSection::setSystemImage(const QString& systemImage)
{
    m_icon->setSymbol(systemImage);
}

QString PanelSection::systemImage() const
{
    return m_icon->symbol();
}

void PanelSection::setAccessory(QWidget* accessory)
{
    // deleteLater lets an old accessory finish a handler of its own that led here. Passing null
    // just removes it.
    if (m_accessory)
        m_accessory->deleteLater();
    m_accessory = accessory;
    // The chevron's place is looked up each time, since an old accessory waiting for deletion
    // still holds a place in the layout.
    if (accessory)
        m_headerLayout->insertWidget(m_headerLayout->indexOf(m_chevron), accessory);
}

QAbstractButton* PanelSection::chevron() const
{
    return m_chevron;
}

void PanelSection::orderTabStops()
{
    orderTabStopsAsLaidOut(this);
}

void PanelSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    orderTabStops();
}

void PanelSection::toggle()
{
    setExpanded(!m_expanded);
}

void PanelSection::setExpanded(bool expanded)
{
    // An unchanged state returns here, so expandedChanged is emitted only for a real change.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_chevron->setAccessibleName(localizedText(expanded ? "Collapse" : "Expand"));
    // A running animation gives way to the new change. stop() does not emit finished, so the old
    // end handler, which would set the visibility for the opposite state, never runs.
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    const qreal targetAngle = expanded ? 0 : -90;
    // Shown before it grows, because a layout gives a hidden widget no room.
    if (expanded)
        m_content->show();
    // With animations off, or while the section is not visible, the end state is set in one step.
    if (!panelAnimationsEnabled() || !isVisible()) {
        m_chevron->setAngle(targetAngle);
        m_content->setMaximumHeight(QWIDGETSIZE_MAX);
        m_content->setVisible(expanded);
        emit expandedChanged(expanded);
        return;
    }
    // The turn starts from the angle now on screen, so a click halfway through an animation does
    // not make the chevron jump.
    const qreal startAngle = m_chevron->angle();
    const int fullHeight = m_content->sizeHint().height();
    const int startHeight = expanded ? 0 : m_content->height();
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(springDurationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        const qreal t = value.toReal();
        // Collapsing content 200 px high from angle 0, a progress of 0.5 gives -45 degrees and a
        // limit of 100 px, and 1.0 gives -90 and 0.
        m_chevron->setAngle(startAngle + (targetAngle - startAngle) * t);
        const int target = expanded ? fullHeight : 0;
        m_content->setMaximumHeight(int(startHeight + (target - startHeight) * t));
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, expanded] {
        // The limit serves only the animation; left in place it would cut off rows added later.
        m_content->setMaximumHeight(QWIDGETSIZE_MAX);
        m_content->setVisible(expanded);
        // The animation is still emitting this signal, so it is deleted later. The null pointer
        // tells setExpanded that none is running.
        m_animation->deleteLater();
        m_animation = nullptr;
    });
    m_animation->start();
    // Sent as the animation starts, not when it ends; isExpanded() already gives the new state.
    emit expandedChanged(expanded);
}

void PanelSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    paintRoundedShape(painter, rect(), 12, c.quinaryFill, withOpacity(c.separator, 0.6), 1);
}

} // namespace tolvo
