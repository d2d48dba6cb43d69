#pragma once

#include "inspector/LayerReference.h"
#include "ui/PanelSection.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tolvo {

class PanelMenuField;
class PanelTabsWidget;
class PanelToggle;
class ValueSlider;
enum class TextAlignmentOption;
enum class TextVerticalAlignment;
template <class Item>
class PanelTabs;

// The line limit as the menu field shows it: "No Limit", or the number of lines.
QString textLineLimitTitle(std::optional<std::int64_t> maxLines);

// The "Paragraph" section of a text layer: horizontal and vertical alignment, line height and
// letter spacing, the line limit and balanced lines.
class TextParagraphSection : public PanelSection {
public:
    TextParagraphSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);
    ~TextParagraphSection() override;

    PanelTabsWidget* alignmentTabs() const;
    PanelTabsWidget* verticalAlignmentTabs() const;
    ValueSlider* lineHeightSlider() const { return m_lineHeight; }
    ValueSlider* letterSpacingSlider() const { return m_letters; }
    PanelMenuField* lineLimitField() const { return m_lineLimit; }
    PanelToggle* balanceToggle() const { return m_balance; }

private:
    void refresh();
    template <class Edit>
    void write(Edit&& edit);

    LayerReference m_layer;
    std::unique_ptr<PanelTabs<TextAlignmentOption>> m_alignment;
    std::unique_ptr<PanelTabs<TextVerticalAlignment>> m_vertical;
    ValueSlider* m_lineHeight;
    ValueSlider* m_letters;
    PanelMenuField* m_lineLimit;
    PanelToggle* m_balance;
};

} // namespace tolvo
