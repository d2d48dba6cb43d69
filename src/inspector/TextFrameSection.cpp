#include "inspector/TextFrameSection.h"

#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/ValueSlider.h"

#include <QGridLayout>

namespace tolvo {

namespace {

TextFrameRange textFrameSideRange(std::int64_t side)
{
    const float end = float(side);
    if (end < textFrameMinimumSide)
        return { textFrameMinimumSide, textFrameMinimumSide, false };
    return { textFrameMinimumSide, end, true };
}

void applyTextFrameRange(ValueSlider* slider, const TextFrameRange& range)
{
    slider->setRange(range.lower, range.upper);
    slider->setEnabled(range.isEnabled);
}

} // namespace

TextFrameRanges textFrameRanges(const SceneSize& size)
{
    return {
        { 0, float(std::max<std::int64_t>(size.width, 0)), true },
        { 0, float(std::max<std::int64_t>(size.height, 0)), true },
        textFrameSideRange(size.width),
        textFrameSideRange(size.height),
    };
}

TextFrameSection::TextFrameSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Frame", "rectangle.dashed", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_x(new ValueSlider("X", " px", 0))
    , m_y(new ValueSlider("Y", " px", 0))
    , m_width(new ValueSlider("W", " px", 0))
    , m_height(new ValueSlider("H", " px", 0))
    , m_center(new PanelActionButton(localizedText("Center Horizontally"), "align.horizontal.center"))
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(12);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->addWidget(m_x, 0, 0);
    layout->addWidget(m_y, 0, 1);
    layout->addWidget(m_width, 1, 0);
    layout->addWidget(m_height, 1, 1);
    addRow(grid);
    addRow(m_center);

    const auto writeCenter = [this](int axis, float value) {
        if (const std::shared_ptr<TextLayer> layer = m_layer.text()) {
            glm::vec2 center = layer->center.get();
            center[axis] = value;
            layer->center.set(center);
        }
    };
    const auto writeSide = [this](bool width, float value) {
        if (const std::shared_ptr<TextLayer> layer = m_layer.text()) {
            TextContent content = layer->content.get();
            (width ? content.width : content.height) = value;
            layer->content.set(std::move(content));
        }
    };
    m_x->onChange = [writeCenter](float value) { writeCenter(0, value); };
    m_y->onChange = [writeCenter](float value) { writeCenter(1, value); };
    m_width->onChange = [writeSide](float value) { writeSide(true, value); };
    m_height->onChange = [writeSide](float value) { writeSide(false, value); };
    connect(m_center, &QAbstractButton::clicked, this, [this] { centerHorizontally(); });
    ModelBinding::bind(this, [this] { refresh(); });
}

void TextFrameSection::refresh()
{
    const std::shared_ptr<MockupScene> scene = m_layer.scene().resolve();
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!scene || !layer)
        return;
    // The scene's size as it is now: an assistant may resize the scene while the layer is selected.
    const TextFrameRanges ranges = textFrameRanges(scene->size.get());
    applyTextFrameRange(m_x, ranges.x);
    applyTextFrameRange(m_y, ranges.y);
    applyTextFrameRange(m_width, ranges.width);
    applyTextFrameRange(m_height, ranges.height);
    const glm::vec2 center = layer->center.get();
    const TextContent content = layer->content.get();
    m_x->setValue(center.x);
    m_y->setValue(center.y);
    m_width->setValue(content.width);
    m_height->setValue(content.height);
}

void TextFrameSection::centerHorizontally()
{
    const std::shared_ptr<MockupScene> scene = m_layer.scene().resolve();
    const std::shared_ptr<TextLayer> layer = m_layer.text();
    if (!scene || !layer)
        return;
    const float middle = float(scene->size.get().width) / 2;
    layer->center.mutate([&](glm::vec2& center) { center.x = middle; });
}

} // namespace tolvo
