#include "dataui/CollectionEmptyState.h"

#include "dataui/CollectionTableText.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/SymbolView.h"
#include "ui/TextStyle.h"
#include "ui/ThemeColors.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvo {

namespace {

constexpr int descriptionWidth = 380;

} // namespace

CollectionEmptyState::CollectionEmptyState(std::function<void()> onNewCollection, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_description(new WrappedLabel(localizedText("Collections hold texts and images, such as titles and screenshots for each language, that your scenes can use."), this))
    , m_button(new PanelActionButton(localizedText("New Collection"), "plus", this))
{
    setObjectName("collectionEmptyState");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    // The gaps are the ones below, without the style's spacing on top of each.
    outer->setSpacing(0);
    outer->addStretch(1);

    auto* symbol = new SymbolView("tablecells", 44, 64, [](const ThemeColors& c) { return c.tertiaryLabel; }, this);
    symbol->setMinimumHeight(52);
    outer->addWidget(symbol, 0, Qt::AlignHCenter);
    outer->addSpacing(10);

    QFont titleFont = textStyleFont(TextStyle::title3, QFont::DemiBold);
    titleFont.setPixelSize(22);
    m_title->setFont(titleFont);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignHCenter);
    outer->addWidget(m_title, 0, Qt::AlignHCenter);
    outer->addSpacing(6);

    m_description->setTextFormat(Qt::PlainText);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setFont(textStyleFont(TextStyle::body));
    m_description->setFixedWidth(descriptionWidth);
    fitDescription();
    outer->addWidget(m_description, 0, Qt::AlignHCenter);
    outer->addSpacing(16);

    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_button, &QAbstractButton::clicked, this, [action = std::move(onNewCollection)] {
        if (action)
            action();
    });
    outer->addWidget(m_button, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    setHasCollections(false);
    updateColors();
}

void CollectionEmptyState::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The description wraps at its width, or at the pane's in a narrow window.
    const int width = std::max(120, std::min(descriptionWidth, this->width() - 48));
    if (m_description->width() != width)
        m_description->setFixedWidth(width);
    fitDescription();
}

void CollectionEmptyState::fitDescription()
{
    // A layout gives an aligned label the height of its size hint, which knows nothing of wrapping
    // and keeps the width it was first asked at, so the label is held to the height its lines take
    // now. A label never reports a height for a width below its least height: that is let go
    // before the lines are measured, or the label could only ever grow.
    m_description->setMinimumHeight(0);
    const int height = m_description->heightForWidth(m_description->width());
    if (height > 0)
        m_description->setFixedHeight(height);
}

void CollectionEmptyState::setHasCollections(bool hasCollections)
{
    m_title->setText(QString::fromStdString(collectionEditorEmptyTitle(hasCollections)));
}

void CollectionEmptyState::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), WindowTheme::canvasBackground());
}

void CollectionEmptyState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}

void CollectionEmptyState::updateColors()
{
    const ThemeColors& c = WindowTheme::colors();
    QPalette title = m_title->palette();
    title.setColor(QPalette::WindowText, c.label);
    m_title->setPalette(title);
    QPalette description = m_description->palette();
    description.setColor(QPalette::WindowText, c.secondaryLabel);
    m_description->setPalette(description);
}

} // namespace tolvo
