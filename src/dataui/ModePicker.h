#pragma once

#include "platform/uuid/UUID.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace tolvo {

class MockupDocument;

// One item of the picker's list: the mode's id, the text shown for it (its name cut when long)
// and the whole title as its tooltip when cut.
struct ModePickerItem {
    UUID id;
    std::string title;
    bool isActive = false;
    std::string tooltip;

    friend bool operator==(const ModePickerItem&, const ModePickerItem&) = default;
};
// The modes in list order; the first (default) one's title carries " (Default)".
std::vector<ModePickerItem> modePickerItems(const MockupDocument& document);

// A compact pop-up menu of the project's modes, drawn as the panels' menu fields are; choosing
// one shows it on the canvas and in every linked layer. It is as wide as its longest title up to
// a limit; a crowded row may squeeze it down to a least width that a long name never widens, and
// a title too long for its width is cut with "…". Its list names the modes as the menus do.
class ModePicker : public QComboBox {
public:
    explicit ModePicker(MockupDocument& document, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The chosen mode's title as drawn at the picker's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void chosen(int index);

    MockupDocument& m_document;
    std::vector<ModePickerItem> m_items;
    // The modes' names, in the items' order: the part of a title cut first.
    std::vector<QString> m_names;
};

} // namespace tolvo
