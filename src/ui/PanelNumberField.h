#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QLineEdit;

namespace tolvo {

// A whole-number field on the tertiary fill (24 px high, radius 6). It shows a number in the
// current locale without grouping separators and keeps no value of its own beyond the last one
// shown: it reports each keystroke that reads as a whole number, Return, and Escape (after
// putting the shown number back).
class PanelNumberField : public QWidget {
public:
    PanelNumberField(std::string_view titleKey, QWidget* parent = nullptr);

    // Shows `value`, replacing whatever was typed.
    void setValue(std::int64_t value);
    std::int64_t shownValue() const { return m_value; }
    QLineEdit* lineEdit() const { return m_edit; }

    // The text as a whole number in the current locale, held at the 64-bit range when it has
    // more digits; none when it is not a whole number.
    static std::optional<std::int64_t> parse(const QString& text);

    std::function<void(std::int64_t)> onEdit;
    std::function<void()> onSubmit;
    std::function<void()> onCancel;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    std::int64_t m_value = 0;
};

} // namespace tolvo
