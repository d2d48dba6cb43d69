#pragma once

#include "inspector/LayerReference.h"
#include "model/Color.h"
#include "ui/PanelSection.h"

#include <memory>

class QLabel;

namespace tolvo {

class ColorSwatchPicker;
class PanelTabsWidget;
class PanelToggle;
struct TextContent;

// The "Color" section of a text layer: a switch between the text's colour and its highlights'
// (the runs between asterisks), the swatches and custom well of the chosen one and, for
// highlights, whether they are bold and how to mark them.
class TextColorSection : public PanelSection {
public:
    enum class Role { text, highlight };

    TextColorSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);

    Role role() const { return m_role; }
    void setRole(Role role);
    PanelTabsWidget* roleSwitch() const { return m_roles; }
    ColorSwatchPicker* textPicker() const { return m_textPicker; }
    ColorSwatchPicker* highlightPicker() const { return m_highlightPicker; }
    PanelToggle* boldToggle() const { return m_bold; }
    QLabel* hint() const { return m_hint; }

private:
    void refresh();
    // Each picker writes one colour of the content: `role` names it.
    void bindPicker(ColorSwatchPicker& picker, Color TextContent::*role);
    void setColor(Color TextContent::*role, Color color);

    LayerReference m_layer;
    Role m_role = Role::text;
    PanelTabsWidget* m_roles;
    QWidget* m_textPanel;
    QWidget* m_highlightPanel;
    ColorSwatchPicker* m_textPicker;
    ColorSwatchPicker* m_highlightPicker;
    PanelToggle* m_bold;
    QLabel* m_hint;
};

} // namespace tolvo
