/*
 * Offers the catalog's devices in a menu and puts the chosen one on the layer. The bound refresh
 * copies the layer's spec into the section heading and the field, while buildMenu fills a menu
 * from the same layer. Choosing an item only calls changeSpec; the field is not touched there,
 * since refresh shows what the layer then holds. A separate menu style moves the check mark to the
 * trailing end.
 */
#include "inspector/ModelSection.h"

#include "model/DeviceLayer.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelField.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace tolvo {

namespace {

// The model menu's items carry the model's symbol where the style would draw the check mark, and
// the style then marks the checked one only by a faint frame around it: this style draws the
// check mark at the item's trailing end instead, as the font picker marks its current family.
class TrailingCheckMenuStyle : public QProxyStyle {
public:
    // The side of the check mark's square, and the space between it and the item's trailing edge.
    static constexpr int markBox = 14;
    static constexpr int markGap = 10;

    // On Fusion, the application's own style, as every other menu.
    TrailingCheckMenuStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Checked or not, an item gets the same 24 extra pixels (14 + 10), so the menu's width
        // does not depend on which model is current.
        if (type == CT_MenuItem)
            result.rwidth() += markBox + markGap;
        return result;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // The cast gives null for an option of another type, and such calls go to Fusion
        // unchanged.
        if (element != CE_MenuItem || !item || !item->checked) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The option is const and belongs to the caller, so a copy is changed. Fusion draws the
        // item as unchecked, without its frame, and the mark is then painted on top.
        QStyleOptionMenuItem unchecked(*item);
        unchecked.checked = false;
        QProxyStyle::drawControl(element, &unchecked, painter, widget);
        const bool highlighted = (item->state & State_Selected) && (item->state & State_Enabled);
        const QColor color = item->palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1: in an item from 0
        // to 199 the mark covers 176 to 189 and leaves 190 to 199 as the gap.
        const QRect mark(item->rect.right() - markGap - markBox + 1, item->rect.center().y() - markBox / 2, markBox, markBox);
        // visualRect mirrors the square to the left end in a right-to-left layout.
        paintSymbol(*painter, QStyle::visualRect(item->direction, item->rect, mark), QStringLiteral("checkmark"), color, 13);
    }
};

QStyle* modelMenuStyle()
{
    // One style serves every model menu. QWidget::setStyle takes no ownership, so the application
    // object is made the parent, and it must exist at the first call.
    static TrailingCheckMenuStyle* style = [] {
        auto* created = new TrailingCheckMenuStyle;
        created->setParent(qApp);
        return created;
    }();
    return style;
}

} // namespace

std::vector<DeviceSpec> deviceSpecsOfFamily(DeviceSpec::Family family)
{
    std::vector<DeviceSpec> specs;
    for (const DeviceSpec& spec : DeviceSpec::all()) {
        if (spec.family() == family)
            specs.push_back(spec);
    }
    return specs;
}

QString deviceModelMenuTitle(const DeviceSpec& spec)
{
    return QString::fromStdString(localized("%@  %@", spec.displayName, spec.sizeLabel()));
}

ModelSection::ModelSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Device", "iphone.gen3", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_field(new PanelMenuField("Model"))
{
    m_field->setMenuBuilder([this](QMenu& menu) { buildMenu(menu); });
    addRow(m_field);
    ModelBinding::bind(this, [this] { refresh(); });
}

void ModelSection::refresh()
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    // When the layer is gone or is no device layer, the section keeps what it last showed.
    if (!layer)
        return;
    const DeviceSpec& spec = layer->spec.get();
    const QString symbol = QString::fromStdString(spec.symbolName());
    setSystemImage(symbol);
    m_field->setValue(QString::fromStdString(spec.displayName));
    m_field->setSystemImage(symbol);
    m_field->setDetail(QString::fromStdString(spec.sizeLabel()));
}

void ModelSection::buildMenu(QMenu& menu)
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    if (!layer)
        return;
    menu.setStyle(modelMenuStyle());
    const DeviceSpec current = layer->spec.peek();
    const QColor iconColor = WindowTheme::colors().label;
    for (DeviceSpec::Family family : allDeviceFamilies) {
        // QMenu reads an ampersand in a title as the mark of a mnemonic, so family and model names
        // pass through mnemonicSafe.
        menu.addSection(mnemonicSafe(QString::fromStdString(displayName(family))));
        for (const DeviceSpec& spec : deviceSpecsOfFamily(family)) {
            QAction* item = menu.addAction(tintedSymbolIcon(QString::fromStdString(spec.symbolName()), iconColor),
                mnemonicSafe(deviceModelMenuTitle(spec)));
            item->setCheckable(true);
            item->setChecked(spec == current);
            item->setData(QString::fromStdString(spec.identifier));
            // The spec is captured by value because the list it comes from is gone once the loop
            // ends. With the menu as context, the connection ends with the menu. The layer is
            // looked up again on triggering, since the object found while building may have been
            // replaced by then.
            QObject::connect(item, &QAction::triggered, &menu, [this, spec](bool on) {
                // Choosing the checked model again turns the item off and changes nothing.
                if (!on)
                    return;
                if (auto target = m_layer.device())
                    target->changeSpec(spec);
            });
        }
    }
}

} // namespace tolvo
