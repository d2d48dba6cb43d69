#pragma once

#include "model/ImageAsset.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace tolvo {

class PanelSmallButton;
class RowImagePreview;

// The image editor of the row section: the cell's picture (dimmed, with "Showing <default mode>",
// while it is the default mode's), "Choose Image…" or "Replace…" and "Remove". A dropped local
// file is handed on; the first of several is used. It changes nothing itself.
class RowImageEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr double fallbackOpacity = 0.45;

    explicit RowImageEditor(QWidget* parent = nullptr);

    // The image shown (none for an empty cell in every mode) and whether it is the default mode's.
    void setImage(const std::optional<ImageAsset>& asset, bool fallsBack, const std::string& defaultModeName);

    RowImagePreview* preview() const { return m_preview; }
    QLabel* showingLabel() const { return m_showing; }
    PanelSmallButton* chooseButton() const { return m_choose; }
    PanelSmallButton* removeButton() const { return m_remove; }

    std::function<void()> onChoose;
    std::function<void()> onRemove;
    std::function<void(const std::string& path)> onDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    RowImagePreview* m_preview;
    QLabel* m_showing;
    PanelSmallButton* m_choose;
    PanelSmallButton* m_remove;
};

} // namespace tolvo
