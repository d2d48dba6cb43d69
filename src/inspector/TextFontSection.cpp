#include "inspector/TextFontSection.h"

#include "inspector/FontFamilyPicker.h"
#include "model/FontStyle.h"
#include "model/TextLayer.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelField.h"
#include "ui/PanelWarningLabel.h"
#include "ui/Popover.h"
#include "ui/ValueSlider.h"

#include <QMenu>

namespace tolvo {

namespace {

constexpr TextWeight textFontWeights[] = { TextWeight::regular, TextWeight::medium, TextWeight::semibold,
    TextWeight::bold, TextWeight::heavy, TextWeight::black };

} // namespace

TextFontSection::TextFontSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Font", "textformat", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_family(new PanelButtonField("Family", [this] { openFamilyPicker(); }))
    , m_missing(new PanelWarningLabel)
    , m_style(new PanelMenuField("Style"))
    , m_size(new ValueSlider("Size", " px", 0))
{
    m_family->setSystemImage("character");
    m_style->setSystemImage("bold");
    m_size->setRange(8, 480);
    addRow(m_family);
    addRow(m_missing);
    addRow(m_style);
    addRow(m_size);
    m_missing->hide();

    m_style->setMenuBuilder([this](QMenu& menu) {
        const std::shared_ptr<TextLayer> layer = m_layer.text();
        if (!layer)
            return;
        const TextContent content = layer->content.get();
        const std::vector<FontStyle> faces = content.fontFamily ? FontStyle::members(*content.fontFamily) : std::vector<FontStyle> {};
        if (!faces.empty()) {
            for (const FontStyle& face : faces) {
                addPanelMenuItem(menu, QString::fromStdString(face.name), [this, name = face.postScriptName] {
                    if (const std::shared_ptr<TextLayer> layer = m_layer.text())
                        layer->content.mutate([&](TextContent& content) { content.fontFace = name; });
                });
            }
            return;
        }
        for (TextWeight weight : textFontWeights) {
            addPanelMenuItem(menu, QString::fromStdString(title(weight)), [this, weight] {
                if (const std::shared_ptr<TextLayer> layer = m_layer.text())
                    layer->content.mutate([&](TextContent& content) { content.weight = weight; });
            });
        }
    });
    m_size->onChange = [this](float size) {
        if (const std::shared_ptr<TextLayer> layer = m_layer.text())
            layer->content.mutate([&](TextContent& content) { content.fontSize = size; });
    };
    ModelBinding::bind(this, [this] { refresh(); });
}

TextFontSection::~TextFontSection() = default;

FontFamilyPicker* TextFontSection::familyPicker() const
{
    return m_popover ? m_popover->findChild<FontFamilyPicker*>() : nullptr;
}

bool TextFontSection::isPickingFamily() const
{
    return m_popover && m_popover->isVisible();
}

void TextFontSection::refresh()
{
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!layer)
        return;
    const TextContent content = layer->content.get();
    m_family->setValue(content.fontFamily ? QString::fromStdString(*content.fontFamily) : systemFontTitle());
    const bool missing = content.fontFamily && FontStyle::members(*content.fontFamily).empty();
    if (missing)
        m_missing->setLines({ { QString::fromStdString(localized("“%@” isn’t installed on this computer, so System Font is used instead.", *content.fontFamily)),
            PanelWarningLabel::Tone::orange } });
    m_missing->setVisible(missing);
    m_style->setValue(QString::fromStdString(content.faceTitle()));
    m_size->setValue(content.fontSize);
}

void TextFontSection::openFamilyPicker()
{
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!layer)
        return;
    if (m_popover)
        delete m_popover.data();
    m_popover = new Popover(this);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->setContent(new FontFamilyPicker(layer->content.get().fontFamily, [this](const FontFamilyPicker::Family& family) {
        pickFamily(family);
    }));
    m_popover->showFor(m_family, Popover::Placement::leading);
}

void TextFontSection::pickFamily(const std::optional<std::string>& family)
{
    if (const std::shared_ptr<TextLayer> layer = m_layer.text()) {
        std::optional<std::string> face;
        if (family) {
            for (const FontStyle& member : FontStyle::members(*family)) {
                if (member.weight == 5) {
                    face = member.postScriptName;
                    break;
                }
            }
        }
        layer->content.mutate([&](TextContent& content) { content.fontFamily = family; });
        layer->content.mutate([&](TextContent& content) { content.fontFace = face; });
    }
    if (m_popover)
        m_popover->close();
}

} // namespace tolvo
