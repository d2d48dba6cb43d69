#pragma once

#include "model/ImageAsset.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMimeData;
class QPainter;
class QPoint;
class QRect;
class QWidget;

namespace tolvo {

// The content of an image cell of the collection table: a 22 × 30 thumbnail and the file's name,
// or a placeholder inviting an image. The cell changes nothing itself: a click, "Choose Image…",
// a dropped file and "Remove Image" call the actions the table gives it. The table draws cells
// and hands them its events, so a thousand rows cost no widgets.
class DataImageCell {
public:
    static constexpr int thumbnailWidth = 22;
    static constexpr int thumbnailHeight = 30;
    static constexpr int padding = 2;
    static constexpr int spacing = 8;
    // The height the cell needs.
    static constexpr int height = thumbnailHeight + 2 * padding;

    std::optional<ImageAsset> asset;
    std::function<void()> onBrowse;
    // A local image file was dropped on the cell.
    std::function<void(const std::string& path)> onDrop;
    std::function<void()> onClear;
    // A drag with files is over the cell.
    bool isTargeted = false;

    // Draws the cell in `rect` at `opacity` (the table dims a cell showing the default mode's image).
    void paint(QPainter& painter, const QRect& rect, double opacity = 1) const;
    // The text beside the thumbnail: the image's name, or the invitation.
    QString label() const;
    QString accessibleName() const;

    // A click anywhere in the cell.
    void click() const;
    // Whether a drag carries a local file the cell would take.
    static bool accepts(const QMimeData& data);
    // The first local file of the data's URL list.
    static std::optional<std::string> droppedFile(const QMimeData& data);
    // Hands the first local file to `onDrop`; false, and nothing done, when there is none.
    bool drop(const QMimeData& data) const;

    // The context menu: "Choose Image…", and "Remove Image" for a cell with an image.
    struct MenuItem {
        QString title;
        bool isDestructive = false;
        std::function<void()> action;
    };
    std::vector<MenuItem> menuItems() const;
    // Opens the context menu at a global position.
    void showMenu(QWidget* parent, const QPoint& globalPosition) const;
};

} // namespace tolvo
