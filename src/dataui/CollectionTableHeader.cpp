#include "dataui/CollectionTableHeader.h"

#include "dataui/ModePicker.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tolvo {

namespace {

constexpr int loadErrorLeastWidth = 240;

QLabel* headerLabel(const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

CollectionTableHeader::CollectionTableHeader(MockupDocument& document, std::function<void()> addMode, std::function<void()> addRow, QWidget* parent)
    : QWidget(parent)
    , m_name(new OneLineLabel(textStyleFont(TextStyle::title3, QFont::DemiBold), [](const ThemeColors& c) { return c.label; }, this))
    , m_summary(headerLabel(textStyleFont(TextStyle::caption), this))
    , m_loadError(headerLabel(textStyleFont(TextStyle::caption), this))
    , m_modePicker(new ModePicker(document, this))
    , m_addMode(new PanelActionButton(localizedText("Add Mode"), "globe", this))
    , m_addRow(new PanelActionButton(localizedText("Add Row"), "plus", this))
{
    setObjectName("collectionTableHeader");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_name);
    titles->addWidget(m_summary);
    row->addLayout(titles);

    m_loadError->setWordWrap(true);
    m_loadError->setMaximumHeight(2 * QFontMetrics(m_loadError->font()).lineSpacing() + 2);
    // A crowded header cuts the collection's name before the message gets too narrow for its
    // two lines.
    m_loadError->setMinimumWidth(loadErrorLeastWidth);
    m_loadError->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_loadError->hide();
    row->addWidget(m_loadError, 1);
    row->addStretch(0);

    m_modePicker->hide();
    row->addWidget(m_modePicker);

    for (PanelActionButton* button : { m_addMode, m_addRow })
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_addMode->setToolTip(plainTooltip(localizedText("Add a mode, such as another language")));
    m_addRow->setToolTip(plainTooltip(localizedText("Add a row (Ctrl+Enter)")));
    connect(m_addMode, &QAbstractButton::clicked, this, [addMode = std::move(addMode)] { addMode(); });
    connect(m_addRow, &QAbstractButton::clicked, this, [addRow = std::move(addRow)] { addRow(); });
    row->addWidget(m_addMode);
    row->addWidget(m_addRow);
    updateColors();
}

void CollectionTableHeader::setName(const QString& name)
{
    if (m_name->text() != name)
        m_name->setText(name);
}

void CollectionTableHeader::setSummary(const QString& summary)
{
    if (m_summary->text() != summary)
        m_summary->setText(summary);
}

void CollectionTableHeader::setLoadError(const std::optional<QString>& message)
{
    m_loadError->setText(message.value_or(QString()));
    m_loadError->setVisible(message.has_value());
}

void CollectionTableHeader::setShowsModePicker(bool shows) { m_modePicker->setVisible(shows); }

void CollectionTableHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}

void CollectionTableHeader::updateColors()
{
    const ThemeColors& c = WindowTheme::colors();
    const auto paint = [](QLabel* label, const QColor& color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    };
    paint(m_summary, c.secondaryLabel);
    paint(m_loadError, c.red);
    m_addMode->setTint(c.secondaryLabel);
    m_addRow->setTint(c.accent);
}

} // namespace tolvo
