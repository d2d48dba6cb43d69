#include "ui/SidebarEmptyCard.h"

#include "ui/PanelIconButton.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tolvo {

SidebarEmptyCard::SidebarEmptyCard(std::string_view titleKey, std::string_view messageKey, std::string_view actionTitleKey,
    std::function<void()> action, QWidget* illustration, QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(10);
    if (illustration) {
        illustration->setParent(this);
        // Drawings say nothing to a screen reader.
        illustration->setAccessibleName(QString());
        illustration->setFocusPolicy(Qt::NoFocus);
        stack->addWidget(illustration, 0, Qt::AlignLeft);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new QLabel(localizedText(titleKey), this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(textStyleFont(TextStyle::callout, QFont::DemiBold));
    m_message = new WrappedLabel(localizedText(messageKey), this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(textStyleFont(TextStyle::caption));
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_message->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    stack->addLayout(texts);
    m_button = new PanelActionButton(localizedText(actionTitleKey), "plus", this);
    connect(m_button, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    stack->addWidget(m_button);
}

void SidebarEmptyCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The message wraps onto as many lines as it needs: it claims the height of its width,
    // whatever the parents would give it from size hints alone.
    const QMargins margins = layout()->contentsMargins();
    const int needed = m_message->heightForWidth(width() - margins.left() - margins.right());
    if (needed > 0 && needed != m_message->minimumHeight())
        m_message->setMinimumHeight(needed);
}

void SidebarEmptyCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    paintRoundedShape(painter, rect(), 10, c.quinaryFill, withOpacity(c.separator, 0.6), 0.5);
}

CollectionIllustration::CollectionIllustration(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CollectionIllustration::sizeHint() const
{
    return { 18 + 46 + 30 + 2 * 4, 3 * 6 + 2 * 4 };
}

void CollectionIllustration::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    constexpr int widths[] = { 18, 46, 30 };
    for (int row = 0; row < 3; ++row) {
        qreal x = 0;
        const QColor fill = row == 0 ? withOpacity(c.accent, 0.35) : c.secondaryFill;
        for (int w : widths) {
            paintRoundedShape(painter, QRectF(x, row * 10, w, 6), 2, fill);
            x += w + 4;
        }
    }
}

QStringList modesIllustrationSamples(const QString& defaultName)
{
    const QString upper = defaultName.toUpper();
    QStringList samples;
    for (const char* code : { "DE", "FR", "JA", "ES" }) {
        if (upper != QLatin1String(code) && samples.size() < 3)
            samples << QString::fromLatin1(code);
    }
    return samples;
}

namespace {

constexpr int chipPadX = 7;
constexpr int chipPadY = 3;
constexpr int chipSpacing = 6;
constexpr int branchSize = 11;
// A long default-mode name is cut with "…" so the drawing never widens its column.
constexpr int defaultChipTextWidth = 72;

QSize chipSize(const QString& text)
{
    const QFontMetrics metrics(textStyleFont(TextStyle::caption2, QFont::Bold));
    return { metrics.horizontalAdvance(text) + 2 * chipPadX, metrics.height() + 2 * chipPadY };
}

QString shownDefaultName(const QString& name)
{
    const QFontMetrics metrics(textStyleFont(TextStyle::caption2, QFont::Bold));
    return metrics.elidedText(name, Qt::ElideRight, defaultChipTextWidth);
}

} // namespace

ModesIllustration::ModesIllustration(const QString& defaultName, QWidget* parent)
    : QWidget(parent)
    , m_defaultName(defaultName)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ModesIllustration::setDefaultName(const QString& defaultName)
{
    m_defaultName = defaultName;
    updateGeometry();
    update();
}

QSize ModesIllustration::sizeHint() const
{
    int width = chipSize(shownDefaultName(m_defaultName)).width() + chipSpacing + branchSize;
    for (const QString& sample : modesIllustrationSamples(m_defaultName))
        width += chipSpacing + chipSize(sample).width();
    return { width, chipSize(m_defaultName).height() };
}

QSize ModesIllustration::minimumSizeHint() const
{
    return { chipSize(shownDefaultName(m_defaultName)).width() + chipSpacing + branchSize, chipSize(m_defaultName).height() };
}

void ModesIllustration::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    const QFont font = textStyleFont(TextStyle::caption2, QFont::Bold);
    painter.setFont(font);
    qreal x = 0;
    auto chip = [&](const QString& text, bool isDefault) {
        const QSize size = chipSize(text);
        // Samples that would run past the edge are left out.
        if (!isDefault && x + size.width() > width())
            return;
        const QRectF r(x, (height() - size.height()) / 2.0, size.width(), size.height());
        if (isDefault)
            paintRoundedShape(painter, r, r.height() / 2, withOpacity(c.accent, 0.18));
        else
            paintRoundedShape(painter, r, r.height() / 2, Qt::NoBrush, withOpacity(c.secondaryLabel, 0.5), 1);
        painter.setPen(isDefault ? c.accent : c.secondaryLabel);
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
        x += size.width() + chipSpacing;
    };
    chip(shownDefaultName(m_defaultName), true);
    paintSymbol(painter, QRectF(x, 0, branchSize, height()), "arrow.triangle.branch", c.accent, branchSize);
    x += branchSize + chipSpacing;
    for (const QString& sample : modesIllustrationSamples(m_defaultName))
        chip(sample, false);
}

} // namespace tolvo
