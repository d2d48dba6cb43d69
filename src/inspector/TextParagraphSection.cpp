#include "inspector/TextParagraphSection.h"

#include "model/TextLayer.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelField.h"
#include "ui/PanelTabs.h"
#include "ui/PanelText.h"
#include "ui/PanelToggle.h"
#include "ui/ValueSlider.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>

namespace tolvo {

namespace {

QString alignmentSymbol(TextAlignmentOption alignment)
{
    switch (alignment) {
    case TextAlignmentOption::leading: return "text.alignleft";
    case TextAlignmentOption::center: return "text.aligncenter";
    case TextAlignmentOption::trailing: return "text.alignright";
    }
    return {};
}

QString verticalAlignmentSymbol(TextVerticalAlignment alignment)
{
    switch (alignment) {
    case TextVerticalAlignment::top: return "align.vertical.top";
    case TextVerticalAlignment::middle: return "align.vertical.center";
    case TextVerticalAlignment::bottom: return "align.vertical.bottom";
    }
    return {};
}

constexpr std::int64_t textLineLimitMaximum = 12;

} // namespace

QString textLineLimitTitle(std::optional<std::int64_t> maxLines)
{
    if (!maxLines)
        return localizedText("No Limit");
    return QString::fromStdString(localized("^[%lld line](inflect: true)", ShownCount(*maxLines)));
}

TextParagraphSection::TextParagraphSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Paragraph", "text.alignleft", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_alignment(std::make_unique<PanelTabs<TextAlignmentOption>>(this))
    , m_vertical(std::make_unique<PanelTabs<TextVerticalAlignment>>(this))
    , m_lineHeight(new ValueSlider("Line Height", "×", 2))
    , m_letters(new ValueSlider("Letters", "%", 1))
    , m_lineLimit(new PanelMenuField("Line Limit"))
    , m_balance(new PanelToggle("Balance Lines"))
{
    m_lineHeight->setRange(0.6f, 2.5f);
    m_letters->setRange(-20, 50);
    auto* sliders = new QWidget;
    auto* sliderRow = new QHBoxLayout(sliders);
    sliderRow->setContentsMargins(0, 0, 0, 0);
    sliderRow->setSpacing(14);
    sliderRow->addWidget(m_lineHeight, 1);
    sliderRow->addWidget(m_letters, 1);
    m_lineLimit->setToolTip(plainTooltip(localizedText("Text that needs more lines is cut off and flagged, in every language")));
    m_balance->setHelp(localizedText("Evens out line lengths so a headline doesn’t end with one word on its own"));

    addRow(m_alignment->widget());
    addRow(m_vertical->widget());
    addRow(sliders);
    addRow(m_lineLimit);
    addRow(m_balance);

    m_lineHeight->onChange = [this](float value) { write([&](TextContent& c) { c.lineHeight = value; }); };
    m_letters->onChange = [this](float value) { write([&](TextContent& c) { c.letterSpacing = value; }); };
    m_balance->onToggle = [this](bool on) { write([&](TextContent& c) { c.balanceLines = on; }); };
    m_lineLimit->setMenuBuilder([this](QMenu& menu) {
        const std::shared_ptr<TextLayer> layer = m_layer.text();
        const std::optional<std::int64_t> current = layer ? layer->content.get().maxLines : std::nullopt;
        auto* group = new QActionGroup(&menu);
        const auto add = [&](std::optional<std::int64_t> limit) {
            QAction* action = addPanelMenuItem(menu, textLineLimitTitle(limit), [this, limit] {
                write([&](TextContent& c) { c.maxLines = limit; });
            });
            action->setCheckable(true);
            action->setChecked(limit == current);
            group->addAction(action);
        };
        add(std::nullopt);
        menu.addSeparator();
        for (std::int64_t n = 1; n <= textLineLimitMaximum; ++n)
            add(n);
    });
    ModelBinding::bind(this, [this] { refresh(); });
}

TextParagraphSection::~TextParagraphSection() = default;

PanelTabsWidget* TextParagraphSection::alignmentTabs() const
{
    return m_alignment->widget();
}

PanelTabsWidget* TextParagraphSection::verticalAlignmentTabs() const
{
    return m_vertical->widget();
}

template <class Edit>
void TextParagraphSection::write(Edit&& edit)
{
    // Written as a whole, so only a real change reaches the observers.
    if (const std::shared_ptr<TextLayer> layer = m_layer.text()) {
        TextContent content = layer->content.get();
        edit(content);
        layer->content.set(std::move(content));
    }
}

void TextParagraphSection::refresh()
{
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!layer)
        return;
    const TextContent content = layer->content.get();
    m_alignment->set({
        { TextAlignmentOption::leading, TextAlignmentOption::center, TextAlignmentOption::trailing },
        content.alignment,
        PanelTabsContent::iconOnly,
        [](TextAlignmentOption a) { return QString::fromStdString(title(a)); },
        alignmentSymbol,
        [](TextAlignmentOption) { return true; },
        [](TextAlignmentOption) -> std::optional<QString> { return std::nullopt; },
        [this](TextAlignmentOption a) { write([&](TextContent& c) { c.alignment = a; }); },
    });
    m_vertical->set({
        { TextVerticalAlignment::top, TextVerticalAlignment::middle, TextVerticalAlignment::bottom },
        content.verticalAlignment,
        PanelTabsContent::iconOnly,
        [](TextVerticalAlignment a) { return QString::fromStdString(title(a)); },
        verticalAlignmentSymbol,
        [](TextVerticalAlignment) { return true; },
        [](TextVerticalAlignment) -> std::optional<QString> { return std::nullopt; },
        [this](TextVerticalAlignment a) { write([&](TextContent& c) { c.verticalAlignment = a; }); },
    });
    m_lineHeight->setValue(content.lineHeight);
    m_letters->setValue(content.letterSpacing);
    m_lineLimit->setValue(textLineLimitTitle(content.maxLines));
    m_balance->setOn(content.balanceLines);
}

} // namespace tolvo
