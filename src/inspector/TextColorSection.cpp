#include "inspector/TextColorSection.h"

#include "model/EditSession.h"
#include "model/TextLayer.h"
#include "model/TextSwatches.h"
#include "platform/localized/Localized.h"
#include "ui/ColorConversions.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/ModelBinding.h"
#include "ui/PanelTabs.h"
#include "ui/PanelText.h"
#include "ui/PanelToggle.h"
#include "ui/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tolvo {

namespace {

QWidget* textColorPanel(QVBoxLayout*& layout)
{
    auto* panel = new QWidget;
    layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return panel;
}

} // namespace

TextColorSection::TextColorSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Color", "paintpalette", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_roles(new PanelTabsWidget)
{
    QVBoxLayout* textLayout = nullptr;
    QVBoxLayout* highlightLayout = nullptr;
    m_textPanel = textColorPanel(textLayout);
    m_highlightPanel = textColorPanel(highlightLayout);
    m_textPicker = new ColorSwatchPicker(textNeutralColors(), "Custom", { 5, 4 }, m_textPanel);
    m_highlightPicker = new ColorSwatchPicker(textAccentColors(), "Custom", { 5, 4 }, m_highlightPanel);
    m_textPicker->addTo(textLayout);
    m_highlightPicker->addTo(highlightLayout);
    m_bold = new PanelToggle("Bold Highlights");
    m_hint = new QLabel(emphasisRichText(localizedText("Wrap words in *asterisks* to highlight them, e.g. Plan trips *in seconds*.")));
    m_hint->setTextFormat(Qt::RichText);
    m_hint->setWordWrap(true);
    m_hint->setFont(textStyleFont(TextStyle::caption));
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    highlightLayout->addWidget(m_bold);
    highlightLayout->addWidget(m_hint);

    addRow(m_roles);
    addRow(m_textPanel);
    addRow(m_highlightPanel);

    m_roles->onSelect = [this](int index) { setRole(index == 0 ? Role::text : Role::highlight); };
    bindPicker(*m_textPicker, &TextContent::color);
    bindPicker(*m_highlightPicker, &TextContent::highlightColor);
    m_bold->onToggle = [this](bool on) {
        if (const std::shared_ptr<TextLayer> layer = m_layer.text()) {
            TextContent content = layer->content.get();
            content.highlightBold = on;
            layer->content.set(std::move(content));
        }
    };
    ModelBinding::bind(this, [this] { refresh(); });
}

void TextColorSection::bindPicker(ColorSwatchPicker& picker, Color TextContent::*role)
{
    picker.onChange = [this, role](Color color) { setColor(role, color); };
    picker.onBeginEditing = [this, role]() -> std::function<void()> {
        const std::shared_ptr<TextLayer> layer = m_layer.text();
        if (!layer)
            return {};
        auto session = std::make_shared<EditSession>(m_layer.scene().documentPointer());
        return [this, role, before = layer->content.peek().*role, session] { setColor(role, before); };
    };
}

void TextColorSection::setColor(Color TextContent::*role, Color color)
{
    if (const std::shared_ptr<TextLayer> layer = m_layer.text())
        layer->content.mutate([&](TextContent& content) { content.*role = color; });
}

void TextColorSection::setRole(Role role)
{
    if (role == m_role)
        return;
    m_role = role;
    refresh();
}

void TextColorSection::refresh()
{
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!layer)
        return;
    const TextContent content = layer->content.get();
    QList<PanelTabsWidget::Tab> tabs;
    const std::pair<const char*, Color> roles[] = { { "Text", content.color }, { "Highlight", content.highlightColor } };
    for (const auto& [title, color] : roles) {
        PanelTabsWidget::Tab tab;
        tab.title = localizedText(title);
        tab.hasTooltip = false;
        tab.dot = colorFromComponents(color);
        tabs << tab;
    }
    m_roles->setTabs(tabs, PanelTabsContent::iconAndTitle, m_role == Role::text ? 0 : 1);
    for (int i = 0; i < m_roles->count(); ++i)
        m_roles->tabButton(i)->setAccessibleName(QString::fromStdString(localized("%@ color", tabs[i].title)));

    m_textPicker->setColor(content.color);
    m_highlightPicker->setColor(content.highlightColor);
    m_bold->setOn(content.highlightBold);
    m_textPanel->setVisible(m_role == Role::text);
    m_highlightPanel->setVisible(m_role == Role::highlight);
}

} // namespace tolvo
