#pragma once

#include "inspector/LayerReference.h"
#include "ui/PanelSection.h"

#include <QPointer>
#include <memory>

namespace tolvo {

class DataLinkChip;
class ModelBinding;
class PanelIconButton;
class PanelTextArea;
class PanelWarningLabel;
class Popover;
struct DataLink;

// The "Input" section of a text layer: the text, written on every keystroke (into the linked
// cell too when the layer is linked), the button that links the text to a data cell, the
// warning when the text or a linked row does not fit the box, and the link's chip.
class TextInputSection : public PanelSection {
public:
    TextInputSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);
    ~TextInputSection() override;

    PanelTextArea* field() const { return m_field; }
    PanelIconButton* linkButton() const { return m_linkButton; }
    PanelWarningLabel* fitWarning() const { return m_warning; }
    // The link's chip while the layer has a link, else null.
    DataLinkChip* chip() const { return m_chip; }
    // The link picker's popover while it is open, else null.
    Popover* linkPopover() const;
    bool isPicking() const;
    void openLinkPicker();

private:
    void refresh();
    void write(const QString& text);
    void pick(const DataLink& link);
    void unlink();

    LayerReference m_layer;
    PanelTextArea* m_field;
    PanelIconButton* m_linkButton;
    PanelWarningLabel* m_warning;
    DataLinkChip* m_chip = nullptr;
    QPointer<Popover> m_popover;
    ModelBinding* m_binding;
};

} // namespace tolvo
