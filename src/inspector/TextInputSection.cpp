#include "inspector/TextInputSection.h"

#include "dataui/DataLinkChip.h"
#include "dataui/DataLinkPicker.h"
#include "inspector/TextFitWarning.h"
#include "model/MockupDocument.h"
#include "model/TextLayer.h"
#include "model/TypedTextGate.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/PanelTextArea.h"
#include "ui/PanelWarningLabel.h"
#include "ui/Popover.h"

#include <QHBoxLayout>
#include <QMetaObject>

namespace tolvo {

TextInputSection::TextInputSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Input", "character.cursor.ibeam", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_field(new PanelTextArea("Text"))
    , m_linkButton(new PanelIconButton("Link to Data", "link", [this] { openLinkPicker(); }))
    , m_warning(new PanelWarningLabel)
{
    auto* input = new QWidget;
    auto* row = new QHBoxLayout(input);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_field, 1, Qt::AlignTop);
    row->addWidget(m_linkButton, 0, Qt::AlignTop);
    addRow(input);
    addRow(m_warning);
    m_warning->hide();

    m_field->onEdit = [this](const QString& text) { write(text); };
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

TextInputSection::~TextInputSection() = default;

Popover* TextInputSection::linkPopover() const
{
    return m_popover.data();
}

bool TextInputSection::isPicking() const
{
    return m_popover && m_popover->isVisible();
}

void TextInputSection::refresh()
{
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!layer)
        return;
    const TextContent content = layer->content.get();
    const std::optional<DataLink> link = layer->link.get();
    m_field->setText(QString::fromStdString(content.text));

    m_linkButton->setSystemImage(link ? "link.circle.fill" : "link");
    m_linkButton->setAccented(link.has_value());
    m_linkButton->setToolTip(plainTooltip(QString::fromStdString(localized(link ? "Change the linked data" : "Link this text to data"))));

    const std::optional<TextFitWarning> warning = textFitWarning(content, m_layer.document().overflowingCells(*layer));
    if (warning) {
        std::vector<PanelWarningLabel::Line> lines { { QString::fromStdString(warning->headline), PanelWarningLabel::Tone::primary } };
        if (!warning->tooLong.empty())
            lines.push_back({ QString::fromStdString(warning->tooLong), PanelWarningLabel::Tone::secondary });
        lines.push_back({ QString::fromStdString(warning->hint), PanelWarningLabel::Tone::secondary });
        m_warning->setLines(lines);
    }
    m_warning->setVisible(warning.has_value());

    if (link && !m_chip) {
        m_chip = new DataLinkChip(m_layer.document(), m_layer.scene().sceneID(), *link, [this] { openLinkPicker(); }, [this] { unlink(); });
        addRow(m_chip);
    } else if (link) {
        m_chip->setLink(m_layer.scene().sceneID(), *link);
    } else if (m_chip) {
        // Posted: the chip may be the one whose Unlink button is being clicked.
        m_chip->hide();
        m_chip->deleteLater();
        m_chip = nullptr;
    }
}

void TextInputSection::write(const QString& text)
{
    const std::shared_ptr<MockupScene> scene = m_layer.scene().resolve();
    if (!scene || !m_layer.text())
        return;
    MockupDocument& document = m_layer.document();
    if (!requestTypedTextEdit(document, m_layer.layerID(), *scene)) {
        // Dropped (the user is asked first): the field shows the layer's text again, on the next
        // turn, out of the field's own change notification.
        QMetaObject::invokeMethod(this, [this] { m_binding->refreshNow(); }, Qt::QueuedConnection);
        return;
    }
    // Found again: passing the gate may have made a customized copy.
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!layer)
        return;
    const std::string value = text.toStdString();
    if (layer->link.get()) {
        document.setLinkedText(value, *layer, *scene);
        return;
    }
    layer->content.mutate([&](TextContent& content) { content.text = value; });
}

void TextInputSection::openLinkPicker()
{
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!layer)
        return;
    if (m_popover)
        delete m_popover.data();
    auto* picker = new DataLinkPicker(m_layer.document(), m_layer.scene().sceneID(), { DataFieldType::text, DataFieldType::longText },
        layer->link.get(), [this](const DataLink& link) { pick(link); });
    m_popover = new Popover(this);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->setContent(picker);
    m_popover->showFor(m_linkButton, Popover::Placement::leading);
}

void TextInputSection::pick(const DataLink& link)
{
    MockupDocument& document = m_layer.document();
    if (const std::shared_ptr<MockupScene> scene = m_layer.scene().resolve()) {
        document.setTextLayerLink(link, m_layer.layerID(), *scene);
        document.applyLinks();
    }
    if (m_popover)
        m_popover->close();
}

void TextInputSection::unlink()
{
    if (const std::shared_ptr<MockupScene> scene = m_layer.scene().resolve())
        m_layer.document().setTextLayerLink(std::nullopt, m_layer.layerID(), *scene);
}

} // namespace tolvo
