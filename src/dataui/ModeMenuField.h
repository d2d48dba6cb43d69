#pragma once

#include "ui/PanelField.h"

namespace tolvo {

class MockupDocument;

// The mode as a panel row: "Mode" over the active mode's name; its menu checks the active mode
// and switches the canvas and every linked layer to the one chosen.
class ModeMenuField : public PanelMenuField {
public:
    explicit ModeMenuField(MockupDocument& document, QWidget* parent = nullptr);

private:
    void refresh();
    void buildMenu(QMenu& menu);

    MockupDocument& m_document;
};

} // namespace tolvo
