#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QLineEdit;

namespace tolvo {

// A whole-number field on the tertiary fill (24 px high, radius 6). It shows a number in the
// current locale without grouping separators; what is typed is a draft that only its whole text
// gives a number to (the locale's grouping separators accepted). Return reports the draft to be
// committed; a draft that is no number, at Return or when the field loses the focus, gives way
// to the shown number again. Escape puts the shown number back.
class PanelNumberField : public QWidget {
public:
    PanelNumberField(std::string_view titleKey, QWidget* parent = nullptr);

    // Shows `value`, replacing whatever was typed.
    void setValue(std::int64_t value);
    std::int64_t shownValue() const { return m_value; }
    // The number the whole text reads; none while it reads as no number.
    std::optional<std::int64_t> draft() const;
    QLineEdit* lineEdit() const { return m_edit; }

    // The text as a whole number in the current locale, held at the 64-bit range when it has
    // more digits; none when it is not a whole number.
    static std::optional<std::int64_t> parse(const QString& text);

    // Return, after a draft that is no number gave way to the shown number.
    std::function<void()> onSubmit;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValue();

    QLineEdit* m_edit;
    std::int64_t m_value = 0;
};

} // namespace tolvo
