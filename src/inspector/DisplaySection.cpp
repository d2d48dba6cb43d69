/*
 * Shows a device layer's screen settings as panel rows and writes the user's choices back to the
 * layer. The constructor builds the rows and hands refresh to ModelBinding; refresh then brings
 * the tabs, tiles, link chip and file row in line with the layer. Handlers look the layer up again
 * through m_layer when they run and do nothing if it is gone. Files from the dialog and from a
 * drop meet in loadScreenshot, while links come from the popover through pickLink. The error line
 * and the drop outline are set directly, not by refresh.
 */
#include "inspector/DisplaySection.h"

#include "data/DataField.h"
#include "dataui/DataLinkChip.h"
#include "dataui/DataLinkPicker.h"
#include "dataui/ModeEditGate.h"
#include "inspector/DisplayContentTile.h"
#include "model/DeviceLayer.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/Dialogs.h"
#include "ui/FileNameText.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/PanelSmallButton.h"
#include "ui/PanelTabs.h"
#include "ui/PanelText.h"
#include "ui/Popover.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace tolvo {

namespace {

// The dashed outline over the whole section while files hover over it; it takes no clicks.
class DisplayDropOutline : public QWidget {
public:
    explicit DisplayDropOutline(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Starts hidden; setDropTargeted shows it during an accepted drag.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(WindowTheme::colors().accent, 2);
        pen.setDashPattern({ 3, 2 }); // 6 on, 4 off, in units of the 2-point line
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Stroked inside the edge.
        painter.drawPath(continuousRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11));
    }
};

QString screenFinishSymbol(ScreenFinish finish)
{
    switch (finish) {
    case ScreenFinish::plain: return "circle.slash";
    case ScreenFinish::glossy: return "sparkle";
    case ScreenFinish::matte: return "circle.dotted";
    }
    // Reached only for a value outside the enumerators. With no default case, compilers can warn
    // when a finish is added without a symbol.
    return {};
}

// The colour comes as a plain function pointer, so a lambda passed here cannot capture anything.
// It is called once, while the label is built.
QLabel* displayCaptionLabel(QColor (*color)(const ThemeColors&))
{
    auto* label = new WrappedLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyleFont(TextStyle::caption));
    // Disabled, it takes the theme's dimmed colour like every other label.
    QPalette palette = label->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        palette.setColor(group, QPalette::WindowText, color(WindowTheme::colors()));
    label->setPalette(palette);
    return label;
}

} // namespace

// The file type is not checked here: a local file that is no picture is still returned, and
// loading it then reports the error. For a web address followed by a.png and b.png the result is
// a.png.
std::optional<QString> screenshotDropFile(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    }
    return std::nullopt;
}

// The document is copied into m_layer before it is moved into m_document. Members are initialised
// in the order of their declaration, so m_layer has to stay declared first.
DisplaySection::DisplaySection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : PanelSection("Display", "rectangle.portrait.inset.filled", parent)
    , m_layer(document, sceneID, layerID)
    , m_document(std::move(document))
    , m_finishes(std::make_unique<PanelTabs<ScreenFinish>>(this))
    , m_chipHolder(new QWidget)
    , m_hint(displayCaptionLabel([](const ThemeColors& c) { return c.secondaryLabel; }))
    , m_screenshotRow(new QWidget)
    , m_fileName(new OneLineLabel(textStyleFont(TextStyle::caption), [](const ThemeColors& c) { return c.secondaryLabel; }))
    , m_replace(new PanelSmallButton(localizedText("Replace…"), [this] { presentImporter(); }))
    , m_remove(new PanelSmallButton(localizedText("Remove"), [this] {
        // Looked up at the click, because the layer may have been removed since the button was
        // built.
        if (auto layer = m_layer.device())
            layer->clearScreenImage();
    }))
    , m_error(displayCaptionLabel([](const ThemeColors& c) { return c.red; }))
    , m_dropOutline(new DisplayDropOutline(this))
{
    // Without this Qt would not deliver the drag and drop events handled below.
    setAcceptDrops(true);
    addRow(m_finishes->widget());

    auto* tiles = new QWidget;
    auto* tilesLayout = new QHBoxLayout(tiles);
    tilesLayout->setContentsMargins(0, 0, 0, 0);
    tilesLayout->setSpacing(6);
    // This order fixes the tile indices: chooseTile, the source list in refresh and the popover's
    // anchor m_tiles[2] all count on it.
    const char* titles[] = { "Default", "Screenshot", "Linked" };
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        auto* tile = new DisplayContentTile(localizedText(titles[i]));
        // The index is captured by value, as the loop variable is gone by the time of a click.
        QObject::connect(tile, &QAbstractButton::clicked, this, [this, i] { chooseTile(int(i)); });
        tilesLayout->addWidget(tile, 1, Qt::AlignVCenter);
        m_tiles[i] = tile;
    }
    // The wallpaper preview is the same for any layer, so it is installed once; refresh supplies
    // the other two.
    m_tiles[0]->setPreview(paintWallpaperPreview);
    // The tiles never give up height to rows that appear below them.
    tiles->setMinimumHeight(m_tiles[0]->sizeHint().height());
    addRow(tiles);

    auto* chipLayout = new QVBoxLayout(m_chipHolder);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    addRow(m_chipHolder);

    m_hint->setText(localizedText("Drop a screenshot here or click Screenshot to browse."));
    addRow(m_hint);
    m_fileName->setElideMode(Qt::ElideMiddle);
    m_remove->setDestructive(true);
    auto* rowLayout = new QHBoxLayout(m_screenshotRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    rowLayout->addWidget(m_fileName, 1);
    rowLayout->addSpacing(4);
    rowLayout->addWidget(m_replace);
    rowLayout->addWidget(m_remove);
    addRow(m_screenshotRow);
    addRow(m_error);
    m_error->hide();
    // Bound last, since refresh uses the widgets created above.
    ModelBinding::bind(this, [this] { refresh(); });
}

// Defined here, where PanelTabs is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
DisplaySection::~DisplaySection() = default;

PanelTabsWidget* DisplaySection::finishTabs() const
{
    return m_finishes->widget();
}

Popover* DisplaySection::linkPopover() const
{
    return m_linkPopover.data();
}

bool DisplaySection::isPickingLink() const
{
    // The popover deletes itself on closing and the QPointer then reads as null, so it is tested
    // before its visibility.
    return m_linkPopover && m_linkPopover->isVisible();
}

void DisplaySection::refresh()
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    // With the layer gone the rows keep their last contents.
    if (!layer)
        return;
    const ScreenSource source = layer->screenSource.get();
    const std::optional<ImageAsset> screenshot = layer->screenImage.get();
    const std::optional<DataLink> link = layer->screenLink.get();
    const std::optional<ImageAsset> linked = layer->linkedScreenImage.get();

    m_finishes->set({
        { ScreenFinish::plain, ScreenFinish::glossy, ScreenFinish::matte },
        layer->screenFinish.get(),
        PanelTabsContent::iconAndTitle,
        [](ScreenFinish finish) { return mnemonicSafe(QString::fromStdString(displayName(finish))); },
        screenFinishSymbol,
        nullptr,
        nullptr,
        [this](ScreenFinish finish) {
            // The layer is fetched again instead of capturing the one above, so the callback
            // neither keeps it alive nor writes to an outdated one.
            if (auto target = m_layer.device())
                target->screenFinish.set(finish);
        },
    });

    const ScreenSource sources[] = { ScreenSource::wallpaper, ScreenSource::screenshot, ScreenSource::linked };
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(source == sources[i]);
    // Entry i belongs to tile i + 1, because tile 0 has no image of its own.
    const std::optional<ImageAsset>* images[] = { &screenshot, &linked };
    const char* symbols[] = { "photo.badge.plus", "link" };
    for (std::size_t i = 0; i < 2; ++i) {
        const std::optional<ImageAsset>& image = *images[i];
        const std::optional<UUID> id = image ? std::optional<UUID>(image->id) : std::nullopt;
        // Two empty ids are equal as well, but they must not skip: m_previewIDs starts out empty,
        // and the first pass still has to install the placeholder symbol. A tile with an unchanged
        // picture skips the costly scaling.
        if (id == m_previewIDs[i] && m_previewIDs[i])
            continue;
        m_previewIDs[i] = id;
        DisplayContentTile* tile = m_tiles[i + 1];
        if (image) {
            // The picture is scaled here, once, and the closure keeps the small result for later
            // repaints.
            tile->setPreview([picture = tilePreviewImage(*image)](QPainter& painter, const QRectF& rect) {
                paintImagePreview(painter, rect, picture);
            });
        } else {
            tile->setPreview([symbol = QString(symbols[i])](QPainter& painter, const QRectF& rect) {
                paintSymbolPreview(painter, rect, symbol);
            });
        }
    }

    // Both conditions count: a link kept while another source is chosen shows no chip.
    if (source == ScreenSource::linked && link) {
        if (!m_chip) {
            m_chip = new DataLinkChip(*m_document, m_layer.scene().sceneID(), *link, [this] { openLinkPicker(); }, [this] { unlink(); });
            m_chipHolder->layout()->addWidget(m_chip);
        } else {
            m_chip->setLink(m_layer.scene().sceneID(), *link);
        }
        m_chipHolder->show();
    } else {
        delete m_chip;
        // Cleared so that linkChip() does not return a deleted widget and the next linked state
        // builds a new chip.
        m_chip = nullptr;
        m_chipHolder->hide();
    }

    // These two rows follow the stored screenshot and not the chosen source, so Replace and Remove
    // stay available while the wallpaper is shown.
    m_hint->setVisible(!screenshot);
    m_screenshotRow->setVisible(screenshot.has_value());
    if (screenshot)
        m_fileName->setText(QString::fromStdString(screenshot->name));
}

// A tile with nothing behind it opens the importer or the link picker and leaves the source alone,
// so cancelling either one changes nothing. Once a screenshot or link exists, the same click just
// switches the source.
void DisplaySection::chooseTile(int index)
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    if (!layer)
        return;
    switch (index) {
    case 0: layer->screenSource.set(ScreenSource::wallpaper); break;
    case 1:
        if (!layer->screenImage.peek())
            presentImporter();
        else
            layer->screenSource.set(ScreenSource::screenshot);
        break;
    case 2:
        if (!layer->screenLink.peek())
            openLinkPicker();
        else
            layer->screenSource.set(ScreenSource::linked);
        break;
    default: break;
    }
}

void DisplaySection::presentImporter()
{
    // One dialog at a time: a second click on the tile or on Replace is ignored until the first
    // dialog answers.
    if (m_importing)
        return;
    m_importing = true;
    // The dialog may answer after this section has been destroyed; the QPointer is then null and
    // the callback returns.
    QPointer<DisplaySection> self(this);
    Dialogs::shared().openImage(window(), localizedText("Choose a Screenshot"), [self](std::optional<QString> path) {
        if (!self)
            return;
        // Reset before the path is looked at, because a cancelled dialog must also allow the next
        // one.
        self->m_importing = false;
        if (path)
            self->loadScreenshot(*path);
    });
}

void DisplaySection::loadScreenshot(const QString& path)
{
    // Checked here too, since the shown mode may have changed while the dialog was open.
    if (!isWritable())
        return;
    try {
        ImageAsset asset = ImageAsset::fromFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
        // The layer the document shows now: the file was read after the importer or the drop.
        if (auto layer = m_layer.device()) {
            // Reached only when the file was read. A LoadError jumps past it, which keeps the old
            // picture, and an earlier error message is cleared only after a success.
            layer->setScreenImage(asset);
            setLoadError({});
        }
    } catch (const ImageAsset::LoadError& error) {
        setLoadError(QString::fromStdString(withMiddleCutFileName(error.what(), error.name())));
    }
}

void DisplaySection::setLoadError(const QString& message)
{
    m_error->setText(message);
    // An empty message hides the row, so passing {} takes the error away.
    m_error->setVisible(!message.isEmpty());
}

void DisplaySection::openLinkPicker()
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    // A click on the Linked tile while the popover is open does not open a second one.
    if (!layer || isPickingLink())
        return;
    auto* popover = new Popover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // The picker offers image fields only and starts from the layer's current link, if it has one.
    popover->setContent(new DataLinkPicker(*m_document, m_layer.scene().sceneID(), { DataFieldType::image }, layer->screenLink.peek(),
        [this](const DataLink& link) { pickLink(link); }));
    m_linkPopover = popover;
    popover->showFor(m_tiles[2]);
}

void DisplaySection::pickLink(const DataLink& link)
{
    if (auto layer = m_layer.device()) {
        layer->screenLink.set(link);
        // Written only when it differs, so picking another link for an already linked screen sets
        // just the link.
        if (layer->screenSource.peek() != ScreenSource::linked)
            layer->screenSource.set(ScreenSource::linked);
        // The linked cell's image shows at once.
        m_document->applyLinks();
    }
    // Closed even when the layer is gone, as the pick is over either way.
    if (m_linkPopover)
        m_linkPopover->close();
}

void DisplaySection::unlink()
{
    const std::shared_ptr<DeviceLayer> layer = m_layer.device();
    if (!layer)
        return;
    layer->screenLink.set(std::nullopt);
    // The fetched picture goes together with the link; otherwise refresh would go on showing it on
    // the Linked tile.
    layer->linkedScreenImage.set(std::nullopt);
    // Falls back to a stored screenshot if there is one, else to the wallpaper, so the source does
    // not stay on a removed link.
    layer->screenSource.set(layer->screenImage.peek() ? ScreenSource::screenshot : ScreenSource::wallpaper);
}

// Also false when the scene no longer exists.
bool DisplaySection::isWritable() const
{
    const std::shared_ptr<MockupScene> scene = m_layer.scene().resolve();
    return scene && !isModeEditGateClosed(*m_document, *scene, { m_layer.layerID() });
}

// Enter, move and drop all ask this one test, so the cursor's feedback and the final drop follow
// the same rule.
std::optional<QString> DisplaySection::acceptedDropFile(const QMimeData* data) const
{
    if (!data || !data->hasUrls() || !isWritable())
        return std::nullopt;
    return screenshotDropFile(data->urls());
}

void DisplaySection::setDropTargeted(bool targeted)
{
    m_dropTargeted = targeted;
    m_dropOutline->setGeometry(rect());
    // The outline is created before the rows and would lie beneath them, so it is raised whenever
    // its state changes.
    m_dropOutline->raise();
    m_dropOutline->setVisible(targeted);
}

void DisplaySection::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptedDropFile(event->mimeData())) {
        // Returning here keeps the outline hidden for a drag that would be refused.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

void DisplaySection::dragMoveEvent(QDragMoveEvent* event)
{
    // Tested again on each move because the layer can become locked or unlocked during a drag.
    if (acceptedDropFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DisplaySection::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTargeted(false);
}

void DisplaySection::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the outline has to be taken down here, whether or
    // not the file is accepted.
    setDropTargeted(false);
    const std::optional<QString> file = acceptedDropFile(event->mimeData());
    if (!file) {
        event->ignore();
        return;
    }
    // Accepted before the file is read; a file that fails to load shows in the error line and does
    // not refuse the drop.
    event->acceptProposedAction();
    loadScreenshot(*file);
}

void DisplaySection::resizeEvent(QResizeEvent* event)
{
    PanelSection::resizeEvent(event);
    // The outline is in no layout and has to follow the section's size by hand.
    m_dropOutline->setGeometry(rect());
}

} // namespace tolvo
