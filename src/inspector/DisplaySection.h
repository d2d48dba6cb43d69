#pragma once

#include "inspector/LayerReference.h"
#include "model/ScreenFinish.h"
#include "ui/PanelSection.h"

#include <QPointer>
#include <QUrl>
#include <array>
#include <memory>
#include <optional>

class QLabel;
class QMimeData;

namespace tolvo {

struct DataLink;
class DataLinkChip;
class DisplayContentTile;
class OneLineLabel;
class PanelSmallButton;
class PanelTabsWidget;
class Popover;
template <class Item>
class PanelTabs;

// The file a drop of `urls` loads: the first local file; other URLs (web addresses, remote
// files) are never read. None when the drop holds no local file.
std::optional<QString> screenshotDropFile(const QList<QUrl>& urls);

// The "Display" section of a device layer: the screen finish, the source tiles (wallpaper,
// screenshot, linked image), the link chip, the screenshot's name with Replace and Remove, and
// the last import's error. Screenshots come from the importer or a drop of local files on the
// section; a drop is refused while the layer waits to be customized for the shown mode.
class DisplaySection : public PanelSection {
public:
    DisplaySection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent = nullptr);
    ~DisplaySection() override;

    PanelTabsWidget* finishTabs() const;
    // Default, Screenshot and Linked.
    DisplayContentTile* tile(int index) const { return m_tiles.at(std::size_t(index)); }
    DataLinkChip* linkChip() const { return m_chip; }
    QLabel* hintLabel() const { return m_hint; }
    QWidget* screenshotRow() const { return m_screenshotRow; }
    OneLineLabel* fileNameLabel() const { return m_fileName; }
    PanelSmallButton* replaceButton() const { return m_replace; }
    PanelSmallButton* removeButton() const { return m_remove; }
    QLabel* errorLabel() const { return m_error; }
    Popover* linkPopover() const;
    bool isPickingLink() const;
    bool isImporting() const { return m_importing; }
    bool isDropTargeted() const { return m_dropTargeted; }

    // Loads a screenshot file into the layer as the importer and a drop do; a failure shows in
    // the red line and leaves the screen as it was.
    void loadScreenshot(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void chooseTile(int index);
    void presentImporter();
    void openLinkPicker();
    void pickLink(const DataLink& link);
    void unlink();
    void setDropTargeted(bool targeted);
    void setLoadError(const QString& message);
    // While the shown mode waits for the layer to be customized, nothing may write it.
    bool isWritable() const;
    std::optional<QString> acceptedDropFile(const QMimeData* data) const;

    LayerReference m_layer;
    std::shared_ptr<MockupDocument> m_document;
    std::unique_ptr<PanelTabs<ScreenFinish>> m_finishes;
    std::array<DisplayContentTile*, 3> m_tiles {};
    QWidget* m_chipHolder;
    DataLinkChip* m_chip = nullptr;
    QLabel* m_hint;
    QWidget* m_screenshotRow;
    OneLineLabel* m_fileName;
    PanelSmallButton* m_replace;
    PanelSmallButton* m_remove;
    QLabel* m_error;
    QWidget* m_dropOutline;
    QPointer<Popover> m_linkPopover;
    bool m_importing = false;
    bool m_dropTargeted = false;
    // The picture shown on each image tile, kept while its asset stays the same.
    std::array<std::optional<UUID>, 2> m_previewIDs;
};

} // namespace tolvo
