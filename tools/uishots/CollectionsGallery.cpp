/*
 * Produces the pictures of the collection list, the data inspector and the sheet for a new
 * collection. Three helpers, one per widget, turn a few switches and an optional change into a
 * Shot: its build step makes a new project and a widget over it, and its prepare step refreshes or
 * resizes the widget around the change. Lists and inspectors hold their project in a dynamic
 * property, so it lives as long as the widget. The drag picture swaps the list's drag starter for
 * a while and resets it before it ends.
 */
#include "Gallery.h"

#include "dataui/CollectionListView.h"
#include "dataui/DataInspectorView.h"
#include "dataui/NewCollectionSheet.h"
#include "dataui/RowSection.h"
#include "sidebar/TreeRow.h"
#include "model/MockupDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QDrag>
#include <QImage>
#include <QLinearGradient>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <QTest>

#include <algorithm>
#include <memory>

namespace tolvo::uishots {

namespace {

// The sheet receives the project as a shared pointer, so nothing has to be attached to the widget
// to keep it. An empty `change` is allowed and shows the sheet as it first opens.
Shot sheetShot(const char* name, std::function<void(NewCollectionSheet&)> change)
{
    auto build = [] { return new NewCollectionSheet(std::make_shared<MockupDocument>(), {}); };
    auto prepare = [change](QWidget* widget) -> QWidget* {
        auto* sheet = static_cast<NewCollectionSheet*>(widget);
        if (change)
            change(*sheet);
        // Comes after the change, because a field added there alters the height the sheet needs.
        sheet->adjustSize();
        return sheet;
    };
    return { name, build, prepare };
}

// A sidebar-wide collection list over its own project; `fill` adds the collections.
Shot listShot(const char* name, std::function<void(MockupDocument&)> fill, std::function<void(CollectionListView&)> change = {})
{
    auto build = [fill] {
        auto document = std::make_shared<MockupDocument>();
        if (fill)
            fill(*document);
        auto* list = new CollectionListView(*document);
        // The list takes the project by reference, so the widget carries the owner. A
        // shared_ptr<void> still destroys the object as a MockupDocument, and QObject releases its
        // dynamic properties in its own destructor, after the list's has run.
        list->setProperty("project", QVariant::fromValue(std::shared_ptr<void>(document)));
        list->resize(270, 220);
        return list;
    };
    auto prepare = [change](QWidget* widget) -> QWidget* {
        auto* list = static_cast<CollectionListView*>(widget);
        // Builds the rows at once, since `change` may look for them, as the drag picture does.
        list->refreshNow();
        if (change)
            change(*list);
        return list;
    };
    return { name, build, prepare };
}

// A new collection already has one row, so the counts come out as 5, 1,200 and 1: a small number,
// one with four digits and the minimum. The first collection is selected at the end, after the
// others have been added.
void addListCollections(MockupDocument& document)
{
    auto titles = document.addCollection("App Store texts", DataCollection::defaultFields());
    for (int i = 0; i < 4; ++i)
        titles->insertRow(DataRow { UUID(), {} });
    auto screens = document.addCollection("Screenshots", DataCollection::defaultFields());
    for (int i = 0; i < 1199; ++i)
        screens->insertRow(DataRow { UUID(), {} });
    document.addCollection("Release notes", DataCollection::defaultFields());
    document.selectCollection(*titles);
}

// A phone-shaped screenshot: a blue gradient with a lighter card.
ImageAsset sampleScreenshot()
{
    QImage picture(390, 844, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, 844);
    gradient.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    gradient.setColorAt(1, QColor(0x00, 0xd2, 0xff));
    painter.fillRect(picture.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 210));
    painter.setPen(Qt::NoPen);
    // The card leaves 30 pixels on both sides: 30 + 330 = 360 of a width of 390.
    painter.drawRoundedRect(QRectF(30, 300, 330, 240), 24, 24);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return *ImageAsset::fromData(UUID(), "trips.png", ImageBytes(bytes.begin(), bytes.end()), "png");
}

// The data inspector over a collection of store texts, in one mode or with a second mode (DE)
// added and shown.
Shot inspectorShot(const char* name, bool twoModes, bool oneRow, std::function<void(DataInspectorView&)> then = {},
    std::string secondMode = "DE")
{
    // Captures by value because the lambda runs after inspectorShot has returned. The order inside
    // matters: the mode and collection exist before values are written, and the selection is
    // settled before the inspector is made.
    auto build = [twoModes, oneRow, secondMode] {
        auto document = std::make_shared<MockupDocument>();
        document->modes->renameMode(document->modes->baseMode().id, "EN");
        auto texts = document->addCollection("Screens", { DataField { UUID(), "headline", DataFieldType::text, true },
                                                            DataField { UUID(), "subtitle", DataFieldType::longText, true },
                                                            DataField { UUID(), "screenshot", DataFieldType::image, false } });
        const UUID first = texts->rows.peek()[0].id;
        const UUID headline = texts->fields.peek()[0].id;
        texts->setValue(DataValue::text("Plan trips together"), first, headline);
        texts->setValue(DataValue::text("Everyone sees the plan, on every device."), first, texts->fields.peek()[1].id);
        // Eleven more rows join the one the collection came with, for twelve in all. Just the
        // first has content.
        for (int i = 0; i < 11; ++i)
            texts->insertRow(DataRow { UUID(), {} });
        const ImageAsset screenshot = sampleScreenshot();
        document->addAsset(screenshot);
        const UUID shotField = texts->fields.peek()[2].id;
        // The screenshot field is created shared by all modes and made localized here, before its
        // picture is stored.
        texts->setFieldLocalized(true, shotField);
        texts->setValue(DataValue::image(screenshot.id), first, shotField);
        if (twoModes) {
            const UUID de = document->addMode(secondMode, std::nullopt, UUID()).id;
            document->modes->selectMode(de);
            texts->setValue(DataValue::text("Reisen gemeinsam planen"), first, headline);
        }
        // With `oneRow` the row selection left by the steps above stands and the inspector shows a
        // row; otherwise it is cleared and the inspector shows the collection.
        if (!oneRow)
            document->selectedRowIDs.set({});
        auto* inspector = new DataInspectorView(*document);
        inspector->setProperty("project", QVariant::fromValue(std::shared_ptr<void>(document)));
        inspector->resize(300, oneRow ? 800 : 420);
        return inspector;
    };
    auto prepare = [then](QWidget* widget) -> QWidget* {
        auto* inspector = static_cast<DataInspectorView*>(widget);
        // The first refresh creates the sections that `then` works on, such as the row's editors;
        // the second shows what it changed.
        inspector->refreshNow();
        if (then) {
            then(*inspector);
            inspector->refreshNow();
        }
        QTest::qWait(20);
        return widget;
    };
    return { name, build, prepare };
}

std::vector<Shot> collectionsGallery()
{
    return {
        inspectorShot("collections-inspector", false, false),
        inspectorShot("collections-inspector-modes", true, false),
        inspectorShot("collections-inspector-row", false, true),
        inspectorShot("collections-inspector-row-modes", true, true),
        inspectorShot("collections-inspector-row-load-error", true, true,
            [](DataInspectorView& inspector) {
                // A failed import of a long-named file: the name is cut in the middle.
                const UUID shotField = inspector.rowSection()->editors().back().fieldID;
                // The screenshot is the last of the three fields, hence the last editor. The path
                // is not expected to exist, so the import fails, and the refresh after this step
                // brings its message into view.
                inspector.rowSection()->importImage(shotField, "/nonexistent/IMG_20240312_163512_welcome_screen_dark_mode_final_v3.png");
            }),
        // The row's title names a mode of 300 characters: cut, the cards whole in their column.
        inspectorShot("collections-inspector-row-long-mode-name", true, true, {}, longModeName()),
        listShot("collections-list-empty", {}),
        listShot("collections-list", addListCollections),
        listShot("collections-list-long-name",
            [](MockupDocument& document) {
                addListCollections(document);
                // Index 1 is the second collection added, "Screenshots", so the long name has to
                // share its line with the count of 1,200 rows.
                document.collections.peek()[1]->name.set("Screenshots for the App Store and Google Play, every language, spring campaign");
            }),
        listShot("collections-list-drag-picture", addListCollections,
            [](CollectionListView& list) {
                // The picture a dragged row carries, where the pointer holds it.
                QPixmap picture;
                QPoint hotSpot;
                // Takes the place of a real drag, which would wait for the user. It owns the drag
                // it is given, so it deletes it after copying the picture. The locals are captured
                // by reference, which is why the starter is reset further down.
                CollectionListView::setDragStarter([&](CollectionListView&, QDrag* drag) {
                    picture = drag->pixmap();
                    hotSpot = drag->hotSpot();
                    delete drag;
                });
                QList<TreeRow*> rows = list.content()->findChildren<TreeRow*>();
                // findChildren returns rows in the order of the object tree, which need not be
                // that on screen; sorting by y makes index 1 the second row from the top.
                std::sort(rows.begin(), rows.end(), [](TreeRow* a, TreeRow* b) { return a->y() < b->y(); });
                TreeRow* dragged = rows.at(1);
                QTest::mousePress(dragged, Qt::LeftButton, {}, QPoint(60, 13));
                // From (60, 13) to (90, 20) is 30 + 7 = 37 pixels, well past Qt's usual drag
                // threshold of 10. The event is built by hand so that it reports the left button
                // as held.
                QMouseEvent move(QEvent::MouseMove, QPointF(90, 20), dragged->mapToGlobal(QPointF(90, 20)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(dragged, &move);
                QTest::mouseRelease(dragged, Qt::LeftButton, {}, QPoint(90, 20));
                // Ends the list's own drag state, so the row is drawn at rest beneath the picture.
                list.endDrag();
                CollectionListView::setDragStarter({});
                auto* shown = new QLabel(list.viewport());
                shown->setPixmap(picture);
                shown->adjustSize();
                // The offset is in the dragged row's coordinates and is mapped to the viewport, so
                // the picture follows the row if the layout above it changes.
                shown->move(dragged->mapTo(list.viewport(), QPoint(10, 40)));
                shown->show();
            }),
        sheetShot("collections-new-sheet", {}),
        sheetShot("collections-new-sheet-invalid",
            [](NewCollectionSheet& sheet) {
                sheet.addField(DataFieldType::longText);
                sheet.nameField()->setText("App Store texts");
                QLineEdit* title = sheet.fieldRows()[0].name;
                title->selectAll();
                // Emptied with a key press and not with setText, because QLineEdit emits
                // textEdited just for changes made by the user. Dropping the focus afterwards ends
                // the edit.
                QTest::keyClick(title, Qt::Key_Backspace);
                title->clearFocus();
            }),
    };
}

// Registers the list during static initialisation, under a name that differs from the table
// gallery's "collection" by its last letter.
const GalleryRegistration registration("collections", &collectionsGallery);

} // namespace

} // namespace tolvo::uishots
