/*
 * Keeps a grid of finish swatches, a colour well and a caption in step with one device layer's
 * appearance. Data runs in a circle: a swatch click or a colour from the well goes through
 * setAppearance into the layer, and the model binding runs refresh, which reads the layer again
 * and updates the widgets. m_finishes and m_swatches run parallel and are replaced together, so an
 * index into one fits the other.
 */
#include "inspector/FrameSection.h"

#include "model/DeviceLayer.h"
#include "model/EditSession.h"
#include "ui/ColorConversions.h"
#include "ui/ColorWell.h"
#include "ui/ModelBinding.h"
#include "ui/PresetSwatch.h"
#include "ui/TextStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <algorithm>

namespace tolvo {

namespace {

constexpr int frameSwatchColumns = 4;

QBrush frameSwatchFill(const Color& frameColor)
{
    const std::array<Color, 3> stops = frameSwatchStops(frameColor);
    QLinearGradient gradient(0, 0, 1, 1);
    // In this mode 0 to 1 spans the painted shape, so the diagonal runs corner to corner at any
    // swatch size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    for (std::size_t i = 0; i < stops.size(); ++i)
        gradient.setColorAt(double(i) / 2, colorFromComponents(stops[i]));
    return QBrush(gradient);
}

} // namespace

std::array<Color, 3> frameSwatchStops(const Color& c)
{
    // A channel of 0.5 gives 0.6, 0.5 and 0.41; one of 0.95 would reach 1.086 and is held at 1.
    // The added 0.06 lifts the light tone even for black, which scaling alone leaves black.
    const Color light = glm::min(c * 1.08f + 0.06f, Color(1.0f));
    return { light, c, c * 0.82f };
}

QString frameColorCaption(const DeviceAppearance& appearance)
{
    if (const std::optional<DeviceFinish> finish = matching(appearance))
        return QString::fromStdString(displayName(*finish));
    return QString::fromStdString(colorHexString(appearance.frameColor));
}

FrameSection::FrameSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Frame", "iphone", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_grid(new QWidget)
    , m_gridLayout(new QGridLayout(m_grid))
    , m_well(new ColorWell("Custom"))
    , m_caption(new QLabel)
{
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setHorizontalSpacing(4);
    m_gridLayout->setVerticalSpacing(4);
    for (int c = 0; c < frameSwatchColumns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
    addRow(m_grid);

    auto* customRow = new QWidget;
    auto* rowLayout = new QHBoxLayout(customRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    m_well->onChange = [this](Color color) { setAppearance(DeviceAppearance::initFromColor(color)); };
    // Cancel puts back the appearance itself: the well's colour alone would derive another one
    // from the frame colour (a finish would become a custom colour).
    m_well->onBeginEditing = [this]() -> std::function<void()> {
        const std::shared_ptr<DeviceLayer> layer = m_layer.device();
        if (!layer)
            return {};
        // The returned function shares ownership of the session, which therefore lasts at least as
        // long as that function is kept. `before` is a copy taken as editing begins, so later
        // colours do not alter it.
        auto session = std::make_shared<EditSession>(m_layer.scene().documentPointer());
        return [this, before = layer->appearance.peek(), session] { setAppearance(before); };
    };
    m_caption->setTextFormat(Qt::PlainText);
    QFont mono = textStyleFont(TextStyle::caption);
    mono.setFamilies({ "DejaVu Sans Mono", "monospace" });
    mono.setStyleHint(QFont::Monospace);
    m_caption->setFont(mono);
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    m_caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rowLayout->addWidget(m_well, 0, Qt::AlignVCenter);
    rowLayout->addStretch(1);
    rowLayout->addWidget(m_caption, 0, Qt::AlignVCenter);
    addRow(customRow);
    // refresh has no other caller, so the first fill of the swatches, well and caption depends on
    // this binding too.
    ModelBinding::bind(this, [this] { refresh(); });
}

std::pair<int, int> FrameSection::swatchCell(int index) const
{
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    m_gridLayout->getItemPosition(m_gridLayout->indexOf(swatch(index)), &row, &column, &rowSpan, &columnSpan);
    return { row, column };
}

void FrameSection::setAppearance(const DeviceAppearance& appearance)
{
    // The setter compares, so choosing the current finish again wakes nobody.
    if (auto layer = m_layer.device())
        layer->appearance.set(appearance);
}

void FrameSection::rebuildSwatches(const std::vector<DeviceFinish>& finishes)
{
    // Deleting a widget also takes it out of its parent and the grid layout.
    for (PresetSwatch* swatch : m_swatches)
        delete swatch;
    m_swatches.clear();
    m_finishes = finishes;
    for (std::size_t i = 0; i < finishes.size(); ++i) {
        // The click handler captures this copy, so it does not depend on the list passed in.
        const DeviceFinish finish = finishes[i];
        auto* swatch = new PresetSwatch(QString::fromStdString(displayName(finish)), frameSwatchFill(appearance(finish).frameColor), m_grid);
        QObject::connect(swatch, &QAbstractButton::clicked, this, [this, finish] { setAppearance(appearance(finish)); });
        // Cells fill row by row: index 5 lands in row 1, column 1.
        m_gridLayout->addWidget(swatch, int(i) / frameSwatchColumns, int(i) % frameSwatchColumns);
        m_swatches.push_back(swatch);
    }
}

void FrameSection::refresh()
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    if (!layer)
        return;
    // The swatches are rebuilt just when the list of finishes differs; a change of appearance
    // keeps the widgets and only moves the selection.
    const std::vector<DeviceFinish>& finishes = layer->spec.get().finishes;
    if (finishes != m_finishes)
        rebuildSwatches(finishes);
    const DeviceAppearance current = layer->appearance.get();
    // The whole appearance is compared, not the frame colour alone, so a custom appearance can
    // leave every swatch unselected.
    for (std::size_t i = 0; i < m_finishes.size(); ++i)
        m_swatches[i]->setSelected(appearance(m_finishes[i]) == current);
    m_well->setColor(current.frameColor);
    m_caption->setText(frameColorCaption(current));
}

} // namespace tolvo
