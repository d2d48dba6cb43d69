#include "dataui/ModePicker.h"

#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelText.h"

#include <QSignalBlocker>

#include <algorithm>

namespace tolvo {

std::vector<ModeMenuItem> modePickerItems(const MockupDocument& document)
{
    const std::vector<DataMode>& modes = document.modes->modes.get();
    const UUID active = document.modes->activeMode().id;
    std::vector<ModeMenuItem> items;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const std::string title = i == 0 ? localized("%@ (Default)", modes[i].name) : modes[i].name;
        items.push_back({ modes[i].id, title, modes[i].id == active });
    }
    return items;
}

ModePicker::ModePicker(MockupDocument& document, QWidget* parent)
    : QComboBox(parent)
    , m_document(document)
{
    setAccessibleName(localizedText("Mode"));
    setToolTip(plainTooltip(localizedText("The mode the canvas and linked layers show")));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
    ModelBinding::bind(this, [this] { refresh(); });
}

void ModePicker::refresh()
{
    std::vector<ModeMenuItem> items = modePickerItems(m_document);
    if (items == m_items)
        return;
    const QSignalBlocker blocker(this);
    const bool sameList = items.size() == m_items.size()
        && std::equal(items.begin(), items.end(), m_items.begin(), [](const auto& a, const auto& b) { return a.id == b.id && a.title == b.title; });
    if (!sameList) {
        clear();
        for (const ModeMenuItem& item : items)
            addItem(QString::fromStdString(item.title));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].isActive)
            setCurrentIndex(int(i));
    }
    m_items = std::move(items);
}

void ModePicker::chosen(int index)
{
    if (index < 0 || std::size_t(index) >= m_items.size())
        return;
    switchToMode(m_document, m_items[std::size_t(index)].id);
}

} // namespace tolvo
