/*
 * Produces the pictures of the collection table editor, from a project without collections to a
 * table of more than a thousand rows. An entry pairs a build step, which makes a new project and
 * lays an editor over it, with a prepare step that changes the project or the table of the widget
 * it receives, so build has to run first. The shot widget owns the project, and the prepare steps
 * reach both project and editor through it. The drag starter is the one piece of state outside a
 * shot; the entry that replaces it also resets it before returning. The registration at the end
 * hands the list to the gallery tool.
 */
#include "Gallery.h"

#include "dataui/CollectionEditorView.h"
#include "dataui/CollectionRowActions.h"
#include "dataui/CollectionRowsDragDrop.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTable.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/CollectionTableModel.h"
#include "model/MockupDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDrag>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <memory>

namespace tolvo::uishots {

namespace {

// A small screenshot-like picture: a gradient with a bar where a phone's title would be.
ImageAsset collectionShotImage(const std::string& name, QColor top, QColor bottom)
{
    // The format has no alpha channel: the translucent white bars are blended into the gradient as
    // they are painted, and the encoded picture is opaque.
    QImage image(120, 260, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 260);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(QRect(16, 40, 88, 14), QColor(255, 255, 255, 200));
    painter.fillRect(QRect(16, 64, 60, 8), QColor(255, 255, 255, 140));
    // Painting has to be finished before the image is saved; without this the painter would stay
    // active on it until the function returns.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The optional-like result is dereferenced directly, so this relies on fromData accepting the
    // PNG encoded just above.
    return *ImageAsset::fromData(UUID(), name, ImageBytes(bytes.begin(), bytes.end()), "png");
}

// A document with a "Screens" collection of four rows: headline, subtitle (long) and screenshot;
// with `translated`, a DE mode is shown in which some cells are still empty.
std::shared_ptr<MockupDocument> collectionProject(bool withCollection, bool translated)
{
    // Rows and fields are addressed by id throughout, and the positions used here hold for the
    // prepare steps too: field 0 is the headline, 1 the subtitle, 2 the screenshot. With
    // `withCollection` false, `translated` has no effect, because the function returns before
    // reading it.
    auto document = std::make_shared<MockupDocument>();
    document->modes->renameMode(document->modes->baseMode().id, "EN");
    if (!withCollection)
        return document;
    auto texts = document->addCollection("Screens", { DataField { UUID(), "headline", DataFieldType::text, true },
                                                       DataField { UUID(), "subtitle", DataFieldType::longText, true },
                                                       DataField { UUID(), "screenshot", DataFieldType::image, false } });
    const std::vector<DataField> fields = texts->fields.peek();
    const std::vector<std::pair<std::string, std::string>> english {
        { "Plan trips together", "Invite friends and decide where to go next, all in one shared list." },
        { "Sync on every device", "Your plans follow you from phone to laptop." },
        { "Offline maps", "Download maps before you leave and find your way without a connection, even deep in the mountains where no signal reaches." },
        { "Share the memories", "" },
    };
    // Three pictures for four rows, so the last row keeps an empty screenshot cell. One file name
    // is long on purpose, to show how a cell deals with it.
    const std::vector<ImageAsset> images { collectionShotImage("trips-overview.png", QColor(0x4f, 0x7c, 0xff), QColor(0x9a, 0x5c, 0xf5)),
        collectionShotImage("sync-devices-on-a-long-file-name.png", QColor(0x1f, 0xb5, 0x8f), QColor(0x0e, 0x6b, 0x8c)),
        collectionShotImage("offline-maps.png", QColor(0xff, 0x9f, 0x43), QColor(0xee, 0x52, 0x53)) };
    // The cells below store just the image's id, so the assets themselves have to be in the
    // document for the ids to lead to a picture.
    for (const ImageAsset& image : images)
        document->addAsset(image);
    // A collection comes with one row from addCollection. Its id is taken over as the first, and
    // the loop starts at 1 and adds three more, giving four ids that match the four texts by
    // index.
    std::vector<UUID> rowIDs { texts->rows.peek()[0].id };
    for (std::size_t i = 1; i < english.size(); ++i) {
        DataRow row { UUID(), {} };
        // The id is noted here because the values are filled in by a later loop, once all the rows
        // exist.
        rowIDs.push_back(row.id);
        texts->insertRow(row);
    }
    for (std::size_t i = 0; i < english.size(); ++i) {
        texts->setValue(DataValue::text(english[i].first), rowIDs[i], fields[0].id);
        texts->setValue(DataValue::text(english[i].second), rowIDs[i], fields[1].id);
        // For i = 3 there is no picture (images.size() is 3), so the fourth row gets texts alone.
        if (i < images.size())
            texts->setValue(DataValue::image(images[i].id), rowIDs[i], fields[2].id);
    }
    if (translated) {
        // The texts above were written without naming a mode; these name DE. The first row gets a
        // headline and a subtitle, the second a headline, and the remaining DE cells are left
        // unset.
        const UUID de = document->addMode("DE", std::nullopt, UUID()).id;
        texts->setValue(DataValue::text("Reisen gemeinsam planen"), rowIDs[0], fields[0].id, de);
        texts->setValue(DataValue::text("Lade Freunde ein und entscheidet gemeinsam, wohin es geht."), rowIDs[0], fields[1].id, de);
        texts->setValue(DataValue::text("Auf jedem Gerät synchron"), rowIDs[1], fields[0].id, de);
        // The mode is selected before it is applied, since applyActiveMode takes no argument and
        // works from the current selection.
        document->modes->selectMode(de);
        document->applyActiveMode();
    }
    document->selectedCollectionID.set(texts->id);
    // The second row starts out selected. An entry that removes this row or wants no selection has
    // to clear it itself.
    document->selectedRowIDs.set({ rowIDs[1] });
    return document;
}

// A note longer than the three lines a table cell shows.
constexpr char longNote[] = "Collect the photos of everyone on the trip in one album that stays in sync, "
                            "then pick the best ones together and turn them into a story to keep.";

// The collection editor over its project, kept alive with it.
class CollectionEditorShot : public QWidget {
public:
    // The pointer is moved into the member, so the body has to use `document`: `project` is empty
    // by then. No layout is involved; the editor's geometry is set once, which is enough because
    // the widget's size is fixed.
    CollectionEditorShot(std::shared_ptr<MockupDocument> project, QSize size)
        : document(std::move(project))
    {
        setFixedSize(size);
        editor = new CollectionEditorView(*document, [] {}, this);
        editor->setGeometry(rect());
    }
    // The editor refers to the document, so it is deleted here, while the member still holds the
    // project. Left to QWidget, the child would be deleted after the members had been destroyed,
    // and its destructor could reach a dead document.
    ~CollectionEditorShot() override { delete editor; }

    std::shared_ptr<MockupDocument> document;
    CollectionEditorView* editor;
};

// Wraps the two project switches and an optional change into a Shot. The lambdas capture by value
// because they run after this call has returned. The cast in the prepare step is unchecked and is
// valid because the build step next to it makes exactly that type.
Shot collectionShot(const QString& name, bool withCollection, bool translated, std::function<void(CollectionEditorShot&)> prepare = {})
{
    return { name,
        [withCollection, translated] { return new CollectionEditorShot(collectionProject(withCollection, translated), QSize(900, 420)); },
        [prepare](QWidget* widget) {
            // Calling an empty std::function throws, so entries without a change skip the call.
            if (prepare)
                prepare(*static_cast<CollectionEditorShot*>(widget));
            return widget;
        } };
}

// A mode named with 300 characters and a failed import in an editor as narrow as a full window
// leaves it: the header's parts are cut, the picker's name first.
Shot longModeNameHeaderShot()
{
    return { "collection-table-long-mode-name",
        [] { return new CollectionEditorShot(collectionProject(true, true), QSize(800, 300)); },
        [](QWidget* widget) {
            auto& shot = *static_cast<CollectionEditorShot*>(widget);
            std::string name = "Deutsch";
            // Starts at 7 characters and grows by 41 a turn: eight turns give 335, and substr then
            // cuts the name to exactly 300. The text is plain ASCII, so the cut cannot split a
            // character.
            while (name.size() < 300)
                name += " for customers in Switzerland and Austria";
            // The project is built translated, so the active mode renamed here is DE, the one
            // whose name the header shows.
            shot.document->modes->renameMode(shot.document->modes->activeModeID.get(), name.substr(0, 300));
            // The message is put straight into the header; no import runs for this picture. The
            // table is asked for first because the editor may have none to give.
            if (CollectionTable* table = shot.editor->table())
                table->header()->setLoadError(QString::fromUtf8("“welcome-screen.txt” isn’t an image Tolvo can read."));
            return widget;
        } };
}

std::vector<Shot> collectionGallery()
{
    return {
        collectionShot("collection-empty", false, false),
        collectionShot("collection-none-selected", true, false, [](CollectionEditorShot& shot) {
            // The collection stays in the project and just the selection goes, unlike
            // "collection-empty", where there is no collection at all.
            shot.document->selectedCollectionID.set(std::nullopt);
        }),
        collectionShot("collection-table-one-mode", true, false),
        collectionShot("collection-table-two-modes", true, true),
        collectionShot("collection-table-one-row", true, false, [](CollectionEditorShot& shot) {
            const auto texts = shot.document->collections.peek().front();
            std::vector<DataRow> rows = texts->rows.peek();
            // Keeps the first row. The second one, selected by collectionProject, is dropped here,
            // so the selection is cleared below as well; otherwise it would name a row that no
            // longer exists.
            rows.resize(1);
            texts->rows.set(rows);
            shot.document->selectedRowIDs.set({});
        }),
        collectionShot("collection-table-fallback-images", true, true, [](CollectionEditorShot& shot) {
            // Screenshots per mode: DE has none yet and shows the default mode's, dimmed.
            const auto texts = shot.document->collections.peek().front();
            // The screenshot field was created with its last flag false, while the two text fields
            // have it true. This switches field 2 over; its pictures were stored before, without
            // naming DE.
            texts->setFieldLocalized(true, texts->fields.peek()[2].id);
        }),
        collectionShot("collection-table-cut-text", true, false, [](CollectionEditorShot& shot) {
            // A headline pasted with a line break, and a note longer than its three lines.
            const auto texts = shot.document->collections.peek().front();
            const std::vector<DataField> fields = texts->fields.peek();
            // The last row is the one whose subtitle was left empty, so the long note fills a
            // blank cell.
            const UUID last = texts->rows.peek().back().id;
            texts->setValue(DataValue::text("Share the memories\nwith everyone on the trip"), last, fields[0].id);
            texts->setValue(DataValue::text(longNote), last, fields[1].id);
        }),
        collectionShot("collection-table-long-text-editor", true, false, [](CollectionEditorShot& shot) {
            // A note longer than its three lines open in its editor, scrolled to the caret.
            const auto texts = shot.document->collections.peek().front();
            texts->setValue(DataValue::text(longNote), texts->rows.peek().back().id, texts->fields.peek()[1].id);
            CollectionTable* table = shot.editor->table();
            if (!table)
                return;
            // Column 0 holds the row number, so the fields start at column 1: (3, 2) is the fourth
            // row's subtitle, the cell that has just received the note.
            const QModelIndex note = table->model().index(3, 2);
            // The cell is made current before it is opened, so the current cell and the open
            // editor are the same one.
            table->rows()->setCurrentIndex(note);
            table->rows()->edit(note);
        }),
        collectionShot("collection-table-current-cell", true, true, [](CollectionEditorShot& shot) {
            // The table has the keys on the second row's subtitle: the cell a letter would replace
            // is outlined.
            CollectionTable* table = shot.editor->table();
            if (!table)
                return;
            CollectionRowsView& rows = *table->rows();
            rows.setFocus(Qt::TabFocusReason);
            // NoUpdate moves the current cell without touching the selection, which stays as the
            // project set it.
            rows.selectionModel()->setCurrentIndex(rows.model()->index(1, 2), QItemSelectionModel::NoUpdate);
        }),
        collectionShot("collection-table-load-error", true, true, [](CollectionEditorShot& shot) {
            if (CollectionTable* table = shot.editor->table())
                table->header()->setLoadError(QString::fromUtf8("“notes.txt” isn’t an image Tolvo can read."));
        }),
        collectionShot("collection-table-long-names", true, true, [](CollectionEditorShot& shot) {
            // A long collection name, a long mode name and a failed import of a long-named file.
            const auto texts = shot.document->collections.peek().front();
            texts->name.set("Screens for the App Store and Google Play in every language we ship, spring campaign, second draft");
            shot.document->modes->renameMode(shot.document->modes->activeModeID.get(), "Deutsch (Schweiz, Österreich und Liechtenstein)");
            // Runs the real import on a path that is not expected to exist, so the header shows
            // the importer's own wording for a file with this long name.
            const CellImageImport failed = importImageIntoCell(*shot.document, texts->id, texts->rows.peek()[0].id, texts->fields.peek()[2].id,
                "/nonexistent/IMG_20240312_163512_welcome_screen_dark_mode_final_final_v3_for_review.png");
            if (CollectionTable* table = shot.editor->table())
                table->header()->setLoadError(QString::fromStdString(failed.message));
        }),
        longModeNameHeaderShot(),
        collectionShot("collection-table-long-field-names", true, true, [](CollectionEditorShot& shot) {
            // Field names longer than their columns: cut with "…", the shared one keeping
            // " (all modes)".
            const auto texts = shot.document->collections.peek().front();
            // This is a copy taken before the renames. Its names go stale after the first one, but
            // the ids, which are what renameField needs, stay the same.
            const std::vector<DataField> fields = texts->fields.peek();
            texts->renameField(fields[0].id, "Headline for the App Store and Google Play in every language we ship");
            texts->renameField(fields[2].id, "Screenshot of the welcome screen in dark mode, final version for review");
        }),
        collectionShot("collection-table-drag-picture", true, false, [](CollectionEditorShot& shot) {
            // Two selected rows dragged by the first one's number: the picture the drag carries.
            CollectionTable* table = shot.editor->table();
            if (!table)
                return;
            const auto texts = shot.document->collections.peek().front();
            // Selects the second and third rows; the press below lands on the second, so the drag
            // begins inside the selection.
            shot.document->selectedRowIDs.set({ texts->rows.peek()[1].id, texts->rows.peek()[2].id });
            // Lets queued updates run, so the view has taken in the new selection before the mouse
            // goes down.
            QCoreApplication::processEvents();
            CollectionRowsView& rows = *table->rows();
            QPixmap picture;
            QPoint hotSpot;
            // Stands in for starting a real drag, which would block in its own event loop. It
            // copies the picture and hot spot, then deletes the drag, which it has been handed. It
            // captures locals by reference, so it must be removed before this function returns.
            CollectionRowsDragDrop::setDragStarter([&](CollectionRowsView&, QDrag* drag) {
                picture = drag->pixmap();
                hotSpot = drag->hotSpot();
                delete drag;
            });
            const QPoint from = rows.visualRect(rows.model()->index(1, 0)).center();
            // Six pixels past the platform's drag threshold, straight down: with a threshold of 10
            // the pointer moves 16, enough to count as a drag and not a click.
            const QPoint to = from + QPoint(0, QApplication::startDragDistance() + 6);
            QTest::mousePress(rows.viewport(), Qt::LeftButton, {}, from);
            // Qt's item views enter their dragging state on one move and start the drag on the
            // next, so the same move is sent twice. The left button is given as held; a move
            // without it would not count as dragging.
            for (int i = 0; i < 2; ++i) {
                QMouseEvent move(QEvent::MouseMove, QPointF(to), rows.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(rows.viewport(), &move);
            }
            QTest::mouseRelease(rows.viewport(), Qt::LeftButton, {}, to);
            // Puts the default starter back, before the captured picture and hot spot go out of
            // scope.
            CollectionRowsDragDrop::setDragStarter({});
            auto* shown = new QLabel(rows.viewport());
            shown->setPixmap(picture);
            shown->adjustSize();
            // Places the label so that the hot spot falls on (60, 170), where the pointer would
            // be: a hot spot of (20, 10) puts its corner at (40, 160).
            shown->move(QPoint(60, 170) - hotSpot);
            shown->show();
        }),
        collectionShot("collection-table-thousand-rows", true, false, [](CollectionEditorShot& shot) {
            // Row numbers from 1,000 on, scrolled to the end.
            const auto texts = shot.document->collections.peek().front();
            std::vector<DataRow> rows = texts->rows.peek();
            // Adds 1,200 empty rows to the four existing ones in a local copy, then sets the list
            // once, so observers see a single change and not one per row.
            while (rows.size() < 1204)
                rows.push_back(DataRow { UUID(), {} });
            texts->rows.set(rows);
            shot.document->selectedRowIDs.set({});
            // The view has to process the new rows first; scrolling earlier would go to the end of
            // the old, short table.
            QCoreApplication::processEvents();
            if (CollectionTable* table = shot.editor->table())
                table->rows()->scrollToBottom();
        }),
    };
}

// Constructed during static initialisation. The gallery function is local to this file, so this
// pointer is how the rest of the tool reaches it.
const GalleryRegistration registration("collection", &collectionGallery);

} // namespace

} // namespace tolvo::uishots
