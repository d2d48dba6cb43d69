#include "inspector/TransformSection.h"

#include "inspector/DegreeField.h"
#include "inspector/RotationSphere.h"
#include "model/DeviceLayer.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/ValueSlider.h"
#include "ui/WindowTheme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tolvo {

namespace {

// The Reset Rotation button on its rounded tertiary backdrop, 4 points around it.
class TransformResetBackdrop : public QWidget {
public:
    explicit TransformResetBackdrop(QWidget* button)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(button);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedShape(painter, QRectF(rect()), 7, WindowTheme::colors().tertiaryFill);
    }
};

struct TransformSliderSpec {
    const char* label;
    int component;
    float lower;
    float upper;
};

constexpr TransformSliderSpec transformSliders[] = {
    { "Pan X", 0, -2, 2 },
    { "Pan Y", 1, -2, 2 },
    { "Depth", 2, -3, 5 },
};

struct TransformAngleSpec {
    const char* label;
    const char* name;
    int component; // of the rotation vector: x pitch, y yaw, z roll
};

constexpr TransformAngleSpec transformAngles[] = {
    { "Y", "Yaw", 1 },
    { "P", "Pitch", 0 },
    { "R", "Roll", 2 },
};

} // namespace

TransformSection::TransformSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID,
    QWidget* parent)
    : PanelSection("Transform", "move.3d", parent)
    , m_layer(std::move(document), sceneID, layerID)
    , m_sphere(new RotationSphere(104))
{
    auto* rotationRow = new QWidget;
    auto* rowLayout = new QHBoxLayout(rotationRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(8);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const TransformAngleSpec& spec = transformAngles[i];
        auto* field = new DegreeField(spec.label, spec.name);
        field->onCommit = [this, component = spec.component](float angle) {
            editTransform([&](DeviceTransform& transform) { transform.rotationDegrees[component] = angle; });
        };
        fieldColumn->addWidget(field, 0, Qt::AlignLeading);
        m_fields[i] = field;
    }
    rowLayout->addLayout(fieldColumn);
    m_sphere->onChange = [this](glm::vec3 rotation) {
        editTransform([&](DeviceTransform& transform) { transform.rotationDegrees = rotation; });
    };
    rowLayout->addWidget(m_sphere, 1, Qt::AlignCenter);
    m_resetRotation = new PanelIconButton("Reset Rotation", "arrow.counterclockwise", [this] {
        // In place, so everyone watching the transform hears of it even when nothing changed.
        if (auto layer = m_layer.device())
            layer->transform.mutate([](DeviceTransform& transform) {
                transform.rotationDegrees = DeviceTransform::defaultPlacement().rotationDegrees;
            });
    });
    rowLayout->addWidget(new TransformResetBackdrop(m_resetRotation), 0, Qt::AlignVCenter);
    addRow(rotationRow);

    auto* sliders = new QWidget;
    auto* grid = new QGridLayout(sliders);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        const TransformSliderSpec& spec = transformSliders[i];
        auto* slider = new ValueSlider(spec.label, QString(), 2);
        slider->setRange(spec.lower, spec.upper);
        slider->onChange = [this, component = spec.component](float value) {
            editTransform([&](DeviceTransform& transform) { transform.position[component] = value; });
        };
        grid->addWidget(slider, int(i) / 2, int(i) % 2);
        m_sliders[i] = slider;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    addRow(sliders);

    m_resetPlacement = new PanelActionButton(localizedText("Reset Placement"), "arrow.counterclockwise", WindowTheme::colors().red);
    QObject::connect(m_resetPlacement, &QAbstractButton::clicked, this, [this] {
        if (auto layer = m_layer.device())
            layer->transform.set(DeviceTransform::defaultPlacement());
    });
    addRow(m_resetPlacement);
    ModelBinding::bind(this, [this] { refresh(); });
}

template <class Edit>
void TransformSection::editTransform(Edit&& edit)
{
    // The layer the document shows now: undo or a customized copy may have replaced it.
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    if (!layer)
        return;
    DeviceTransform transform = layer->transform.peek();
    edit(transform);
    layer->transform.set(transform);
}

void TransformSection::refresh()
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    if (!layer)
        return;
    const DeviceTransform transform = layer->transform.get();
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setValue(transform.rotationDegrees[transformAngles[i].component]);
    m_sphere->setRotation(transform.rotationDegrees);
    for (std::size_t i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->setValue(transform.position[transformSliders[i].component]);
}

} // namespace tolvo
