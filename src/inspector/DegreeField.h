#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

class QLabel;
class QLineEdit;

namespace tolvo {

// A compact angle field: a one-letter caption and a number in degrees. It shows the document's
// angle as it is (also one outside −180…180) and, on Return or when it loses focus after an
// edit, reports the typed number folded into −180…180. Text that is not a finite number within
// the range of the document's angles reports nothing; Escape puts the shown angle back.
class DegreeField : public QWidget {
public:
    DegreeField(std::string_view labelKey, std::string_view accessibilityNameKey, QWidget* parent = nullptr);

    // The document's angle; shown unless the user is typing.
    void setValue(float degrees);
    float value() const { return m_value; }
    QLineEdit* lineEdit() const { return m_edit; }
    QLabel* caption() const { return m_caption; }

    // Called with the folded angle of each commit that reads as a number.
    std::function<void(float)> onCommit;

    // The typed text as an angle folded into −180…180 in the current locale; none for text that is
    // not a number, not finite, or too large for a 32-bit float.
    static std::optional<float> parse(const QString& text);
    // An angle as the field shows it: a whole number in the current locale.
    static QString format(float degrees);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit();
    void showValue();

    QLabel* m_caption;
    QWidget* m_face;
    QLineEdit* m_edit;
    float m_value = 0;
    bool m_edited = false;
};

} // namespace tolvo
