#pragma once

#include "platform/uuid/UUID.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace tolvo {

class MockupDocument;

// One item of the mode menus: the mode's id and the text shown for it.
struct ModeMenuItem {
    UUID id;
    std::string title;
    bool isActive = false;

    friend bool operator==(const ModeMenuItem&, const ModeMenuItem&) = default;
};
// The modes in list order; the first (default) one's title carries " (Default)".
std::vector<ModeMenuItem> modePickerItems(const MockupDocument& document);

// A compact pop-up menu of the project's modes, drawn as the panels' menu fields are; choosing
// one shows it on the canvas and in every linked layer.
class ModePicker : public QComboBox {
public:
    explicit ModePicker(MockupDocument& document, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void chosen(int index);

    MockupDocument& m_document;
    std::vector<ModeMenuItem> m_items;
};

} // namespace tolvo
