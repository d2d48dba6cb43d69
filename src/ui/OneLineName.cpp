#include "ui/OneLineName.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace tolvo {

namespace {

bool isLineBreakOrTab(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

class OneLineNameValidator : public QValidator {
public:
    explicit OneLineNameValidator(QLineEdit* field)
        : QValidator(field)
        , m_field(field)
    {
    }

    State validate(QString& input, int& position) const override
    {
        // Only what the person puts in is changed; the field has the keys while they do.
        if (m_field->hasFocus()) {
            OneLineNameText name = oneLineName(input, position);
            input = std::move(name.text);
            position = name.caret;
        }
        return Acceptable;
    }

private:
    QLineEdit* m_field;
};

} // namespace

OneLineNameText oneLineName(const QString& text, int caret)
{
    OneLineNameText result;
    result.text.reserve(text.size());
    result.caret = caret;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool before = i < caret;
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // "\r\n" is one line break: its "\r" goes.
            if (before)
                --result.caret;
            continue;
        }
        if (isLineBreakOrTab(c)) {
            result.text.append(QLatin1Char(' '));
        } else if (QChar::category(char32_t(c)) == QChar::Other_Control) {
            if (before)
                --result.caret;
        } else {
            result.text.append(QChar(c));
        }
    }
    result.caret = std::clamp(result.caret, 0, int(result.text.size()));
    return result;
}

void keepNameOnOneLine(QLineEdit* field)
{
    if (field)
        field->setValidator(new OneLineNameValidator(field));
}

} // namespace tolvo
