#pragma once

#include "ui/PointerGesture.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <string_view>

class QLabel;

namespace tolvo {

class ReadoutLabel;

// A continuous slider over 32-bit floats. It writes only on the user's action: a value set from
// outside, even one outside the range, is shown (knob pinned at the end) and never written back.
// While the user drags, the knob stays under the pointer whatever the model says meanwhile, and
// the drag is a pointer gesture under way.
class FloatSlider : public QWidget {
    Q_OBJECT

public:
    explicit FloatSlider(QWidget* parent = nullptr);

    void setRange(float lower, float upper);
    void setValue(float value);
    float value() const { return m_value; }
    float lower() const { return m_lower; }
    float upper() const { return m_upper; }
    void setStep(float step) { m_step = step; }
    float step() const { return m_step; }
    // Sets the value as the user would, within the range and reported through onUserChange.
    void setValueByUser(float value) { userSet(value); }
    bool isDragging() const { return m_dragging; }
    // The value as the readout shows it, for assistive technology.
    void setValueText(const QString& text) { m_valueText = text; }
    const QString& valueText() const { return m_valueText; }
    // The knob's centre for a value, in widget coordinates (tests drive the slider with it).
    QPointF knobCentre(float value) const;
    QSize sizeHint() const override;

    std::function<void(float)> onUserChange;
    // Called when a drag ends on a value from outside that arrived during it, now shown.
    std::function<void()> onHeldValueShown;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool hasRange() const;
    float valueAt(qreal x) const;
    qreal trackLeft() const;
    qreal trackWidth() const;
    void userSet(float value);
    void endDrag();

    float m_lower = 0;
    float m_upper = 1;
    float m_value = 0;
    float m_step = 1;
    bool m_dragging = false;
    qreal m_grabOffset = 0;
    std::optional<float> m_heldValue; // a model value that arrived during a drag
    std::optional<PointerGesture> m_gesture;
    QString m_valueText;
};

// A labelled slider with a value readout in the locale's number format.
class ValueSlider : public QWidget {
    Q_OBJECT

public:
    ValueSlider(std::string_view labelKey, const QString& unit, int fractionDigits, QWidget* parent = nullptr);

    void setRange(float lower, float upper);
    // The model's value; shown as it is.
    void setValue(float value);
    float value() const;
    QString readoutText() const;
    FloatSlider* slider() const { return m_slider; }

    // Called with each value the user sets, continuously while dragging.
    std::function<void(float)> onChange;

private:
    void updateReadout();

    QLabel* m_label;
    ReadoutLabel* m_readout;
    FloatSlider* m_slider;
    QString m_unit;
    int m_fractionDigits;
};

} // namespace tolvo
