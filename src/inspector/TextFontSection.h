#pragma once

#include "inspector/LayerReference.h"
#include "ui/PanelSection.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <string>

namespace tolvo {

class FontFamilyPicker;
class PanelButtonField;
class PanelMenuField;
class PanelWarningLabel;
class Popover;
class ValueSlider;

// The "Font" section of a text layer: the family (picked in a searchable popover), a note when
// the stored family is not installed here, the style (faces of the family, or the system font's
// weights) and the size.
class TextFontSection : public PanelSection {
public:
    TextFontSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);
    ~TextFontSection() override;

    PanelButtonField* familyField() const { return m_family; }
    PanelWarningLabel* missingNote() const { return m_missing; }
    PanelMenuField* styleField() const { return m_style; }
    ValueSlider* sizeSlider() const { return m_size; }
    // The family picker while its popover is open, else null.
    FontFamilyPicker* familyPicker() const;
    bool isPickingFamily() const;
    void openFamilyPicker();
    // Stores the family and its regular face (none for the system font) and closes the picker.
    void pickFamily(const std::optional<std::string>& family);

private:
    void refresh();

    LayerReference m_layer;
    PanelButtonField* m_family;
    PanelWarningLabel* m_missing;
    PanelMenuField* m_style;
    ValueSlider* m_size;
    QPointer<Popover> m_popover;
};

} // namespace tolvo
