#pragma once

#include "ui/PanelSection.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

class QLabel;

namespace tolvo {

class MockupDocument;
class PanelIconButton;

// What the arrange section offers for a number of arrange targets (the visible, unlocked
// selected layers of an unlocked scene).
struct ArrangeAvailability {
    std::string captionKey;
    bool canAlign = false;
    bool canDistribute = false;

    friend bool operator==(const ArrangeAvailability&, const ArrangeAvailability&) = default;
};
ArrangeAvailability arrangeAvailability(std::size_t targetCount);

// The "Align" section: six align buttons and two distribute buttons for the selected layers,
// and a caption that says what they align to.
class ArrangeSection : public PanelSection {
public:
    explicit ArrangeSection(std::shared_ptr<MockupDocument> document, QWidget* parent = nullptr);

    // Align left … bottom, then distribute horizontally and vertically.
    PanelIconButton* button(int index) const { return m_buttons.at(std::size_t(index)); }
    QLabel* caption() const { return m_caption; }

private:
    void refresh();

    std::shared_ptr<MockupDocument> m_document;
    std::array<PanelIconButton*, 8> m_buttons {};
    QLabel* m_caption;
};

} // namespace tolvo
