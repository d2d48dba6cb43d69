#include "ui/PanelAccessibility.h"

#include "ui/PanelFieldFace.h"
#include "ui/ValueSlider.h"

#include <QAccessibleWidget>

namespace tolvo {

namespace {

// A field reads as a pop-up button whose value is the current choice.
class FieldAccessible : public QAccessibleWidget {
public:
    explicit FieldAccessible(PanelFieldFace* face)
        : QAccessibleWidget(face, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<PanelFieldFace*>(widget())->value();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            static_cast<PanelFieldFace*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// A slider with its value, bounds and step; a value set by assistive technology is the user's.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(FloatSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return slider()->valueText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return double(slider()->value()); }
    void setCurrentValue(const QVariant& value) override { slider()->setValueByUser(value.toFloat()); }
    QVariant maximumValue() const override { return double(slider()->upper()); }
    QVariant minimumValue() const override { return double(slider()->lower()); }
    QVariant minimumStepSize() const override { return double(slider()->step()); }

private:
    FloatSlider* slider() const { return static_cast<FloatSlider*>(widget()); }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* face = qobject_cast<PanelFieldFace*>(object))
        return new FieldAccessible(face);
    if (auto* slider = qobject_cast<FloatSlider*>(object))
        return new SliderAccessible(slider);
    return nullptr;
}

} // namespace

void installPanelAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

} // namespace tolvo
