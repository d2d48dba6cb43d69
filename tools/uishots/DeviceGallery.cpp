/*
 * Supplies the pictures of the device inspector, from the whole stack down to single sections and
 * the rotation sphere. Each shot has a function that builds its widget from a fresh sample
 * document and, where needed, a second step that acts on that widget and returns the one to show.
 * The helpers rely on a fixed layout of that document: the device is the first layer of the first
 * scene, and DE is the second mode.
 */
#include "Gallery.h"

#include "app/EditorView.h"
#include "inspector/DegreeField.h"
#include "inspector/DisplaySection.h"
#include "inspector/FrameSection.h"
#include "inspector/InspectorView.h"
#include "inspector/ModelSection.h"
#include "inspector/RotationSphere.h"
#include "inspector/TransformSection.h"
#include "model/DeviceLayer.h"
#include "model/MockupDocument.h"
#include "ui/PanelField.h"

#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace tolvo::uishots {

namespace {

constexpr int deviceColumnWidth = 300;

// One scene with its device and a headline, a collection with an image field, modes EN and DE.
std::shared_ptr<MockupDocument> deviceDocument()
{
    // The text goes in after the scene has its device, which has to stay at index 0 because
    // deviceOf and deviceSection look for it there.
    MockupDocument::SceneList scenes;
    auto scene = std::make_shared<MockupScene>("Hero", Point { 0, 0 });
    auto text = scene->makeTextLayer();
    scene->insertLayer(SceneLayer(text));
    scenes.push_back(scene);
    auto document = std::make_shared<MockupDocument>(std::move(scenes));
    const DataMode en { UUID(), "EN" };
    // EN comes first and DE second; the other-mode shot picks DE by index 1.
    document->modes->restore({ en, { UUID(), "DE" } }, en.id);
    document->addCollection("Screens", DataCollection::defaultFields());
    // InspectorView receives only the document, no layer id, so the device has to be the
    // selection.
    document->select(scene->id, scene->baseLayers.get()[0].id());
    return document;
}

// Both the first scene and its device must exist, since nothing is checked here. The reference
// does not keep the layer alive, so the caller holds on to the document while using it.
DeviceLayer& deviceOf(const MockupDocument& document)
{
    return *document.scenes.get()[0]->baseLayers.get()[0].deviceLayer();
}

// A made-up home screen: a soft gradient with rows of app squares.
ImageAsset sampleScreenshot(const std::string& name)
{
    QImage image(390, 844, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 844);
    gradient.setColorAt(0, QColor(250, 214, 165));
    gradient.setColorAt(1, QColor(94, 137, 214));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor apps[] = { QColor(255, 255, 255, 220), QColor(255, 149, 0), QColor(52, 199, 89), QColor(0, 122, 255) };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column) {
            // Adding the row shifts the colours by one on each line: row 0 starts with white, row
            // 1 with orange.
            painter.setBrush(apps[(row + column) % 4]);
            painter.setPen(Qt::NoPen);
            // Squares of 64 every 88 pixels put the last column at 30 + 3 * 88 = 294, ending at
            // 358 within the width of 390.
            painter.drawRoundedRect(QRectF(30 + column * 88, 110 + row * 110, 64, 64), 15, 15);
        }
    // Painting has to be finished before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return *ImageAsset::fromData(UUID(), name, ImageBytes(bytes.begin(), bytes.end()), "png");
}

// The layout makes the holder the parent of the content, which then lives and dies with it.
// Margins of 10 leave the content 280 of the 300 pixels, and the stretch keeps it at the top.
QWidget* deviceColumn(QWidget* content)
{
    auto* holder = new QWidget;
    holder->setFixedWidth(deviceColumnWidth);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(content);
    layout->addStretch(1);
    return holder;
}

// Works for any section constructed from a document, a scene id and a layer id. The section ends
// up inside the returned column, so later steps reach it with findChild.
template <class Section>
QWidget* deviceSection(const std::shared_ptr<MockupDocument>& document)
{
    const MockupScene& scene = *document->scenes.get()[0];
    return deviceColumn(new Section(document, scene.id, scene.baseLayers.get()[0].id()));
}

// Lets the column grow to rows that appeared after it was first shown (the chip's mode field, the
// red line).
QWidget* grownColumn(QWidget* holder)
{
    // The first pass lets pending layout work settle so that adjustSize measures the new rows; the
    // second delivers what the resize itself caused. The column's width is fixed, so only its
    // height changes.
    QCoreApplication::processEvents();
    holder->adjustSize();
    QCoreApplication::processEvents();
    return holder;
}

QWidget* sphereAt(glm::vec3 rotation)
{
    auto* holder = new QWidget;
    holder->setFixedSize(150, 150);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* sphere = new RotationSphere(104);
    sphere->setRotation(rotation);
    layout->addWidget(sphere, 0, Qt::AlignCenter);
    return holder;
}

// Runs setUp before the section exists, so the section is built from the finished state.
QWidget* displayWith(const std::function<void(MockupDocument&, DeviceLayer&)>& setUp)
{
    auto document = deviceDocument();
    setUp(*document, deviceOf(*document));
    return deviceSection<DisplaySection>(document);
}

} // namespace

std::vector<Shot> deviceGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "device-stack", [] {
        auto* view = new InspectorView(deviceDocument());
        view->setFixedSize(deviceColumnWidth, 1060);
        return view;
    }, {} });
    shots.push_back({ "device-stack-narrowest", [] {
        auto* view = new InspectorView(deviceDocument());
        view->setFixedSize(EditorView::inspectorMinimumWidth, 700);
        return view;
    }, {} });
    shots.push_back({ "device-stack-other-mode", [] {
        auto document = deviceDocument();
        document->modes->selectMode(document->modes->modes.get()[1].id);
        // Applied after the mode is selected and before the view is built, so the inspector starts
        // out in DE.
        document->applyActiveMode();
        auto* view = new InspectorView(document);
        view->setFixedSize(deviceColumnWidth, 1110);
        return view;
    }, {} });
    shots.push_back({ "device-model", [] { return deviceSection<ModelSection>(deviceDocument()); }, {} });
    // Returns the opened menu instead of the column, so the menu is what gets shown.
    shots.push_back({ "device-model-menu", [] { return deviceSection<ModelSection>(deviceDocument()); }, [](QWidget* holder) -> QWidget* {
        return holder->findChild<ModelSection*>()->modelField()->openMenu();
    } });
    shots.push_back({ "device-model-duo", [] {
        auto document = deviceDocument();
        deviceOf(*document).changeSpec(*DeviceSpec::withIdentifier("iphone-duo"));
        return deviceSection<ModelSection>(document);
    }, {} });
    shots.push_back({ "device-transform", [] { return deviceSection<TransformSection>(deviceDocument()); }, {} });
    shots.push_back({ "device-transform-typing", [] {
        auto document = deviceDocument();
        // The second angle lies beyond two full turns (725 = 2 * 360 + 5), so the fields meet a
        // value outside a single turn.
        deviceOf(*document).transform.set({ { 0.8f, -0.35f, 1.5f }, { 12, 725, -30 } });
        return deviceSection<TransformSection>(document);
    }, [](QWidget* holder) {
        QLineEdit* roll = holder->findChild<TransformSection*>()->degreeField(2)->lineEdit();
        roll->setFocus();
        // With everything selected, the typed keys replace the old angle instead of being added to
        // it. No Return follows, which leaves the field in the middle of editing.
        roll->selectAll();
        QTest::keyClicks(roll, "-190");
        return holder;
    } });
    const std::pair<const char*, glm::vec3> spheres[] = {
        { "device-sphere-rest", { 0, 0, 0 } },
        { "device-sphere-default", { -6, -22, 0 } },
        { "device-sphere-back", { 0, 180, 0 } },
        { "device-sphere-turned", { 35, 60, 0 } },
        { "device-sphere-rolled", { -20, -40, 45 } },
        { "device-sphere-edge", { 0, 90, -120 } },
    };
    // The rotation is copied into the lambda because the array is gone once this function returns,
    // while the shot is built later.
    for (const auto& [name, rotation] : spheres)
        shots.push_back({ name, [rotation = rotation] { return sphereAt(rotation); }, {} });
    shots.push_back({ "device-frame-finish", [] { return deviceSection<FrameSection>(deviceDocument()); }, {} });
    shots.push_back({ "device-frame-custom", [] {
        auto document = deviceDocument();
        deviceOf(*document).appearance.set(DeviceAppearance::initFromColor({ 0.16f, 0.55f, 0.47f }));
        return deviceSection<FrameSection>(document);
    }, {} });
    shots.push_back({ "device-frame-tablet", [] {
        auto document = deviceDocument();
        deviceOf(*document).changeSpec(*DeviceSpec::withIdentifier("ipad-pro-13"));
        return deviceSection<FrameSection>(document);
    }, {} });
    shots.push_back({ "device-display-wallpaper", [] { return displayWith([](MockupDocument&, DeviceLayer&) {}); }, {} });
    shots.push_back({ "device-display-screenshot", [] {
        return displayWith([](MockupDocument&, DeviceLayer& device) {
            // The long name has to fit a column with only 280 pixels for its content.
            device.setScreenImage(sampleScreenshot("Home Screen with a rather long file name – final version 3.png"));
            device.screenFinish.set(ScreenFinish::glossy);
        });
    }, {} });
    shots.push_back({ "device-display-linked", [] {
        return displayWith([](MockupDocument& document, DeviceLayer& device) {
            DataCollection& screens = *document.collections.get().front();
            const ImageAsset asset = sampleScreenshot("Cell.png");
            // The order matters: the asset joins the document before a cell names its id, the cell
            // is filled before the device links to it, and applyLinks comes last, when link and
            // source are both set.
            document.addAsset(asset);
            const UUID row = screens.rows.get()[0].id;
            // Counts on the third default field being the image field, and on a new collection
            // already having a row.
            const UUID field = screens.fields.get()[2].id;
            screens.setValue(DataValue::image(asset.id), row, field);
            device.screenLink.set(DataLink { screens.id, field, row });
            device.screenSource.set(ScreenSource::linked);
            document.applyLinks();
        });
    }, grownColumn });
    shots.push_back({ "device-display-error", [] { return displayWith([](MockupDocument&, DeviceLayer&) {}); }, [](QWidget* holder) {
        // Loading happens on the finished widget, so the column has to grow afterwards to make
        // room for the message.
        holder->findChild<DisplaySection*>()->loadScreenshot("/nonexistent/Notes.txt");
        return grownColumn(holder);
    } });
    shots.push_back({ "device-display-drop", [] { return displayWith([](MockupDocument&, DeviceLayer&) {}); }, [](QWidget* holder) {
        auto* section = holder->findChild<DisplaySection*>();
        auto* data = new QMimeData;
        // The event does not own its data, so the holder takes it and keeps it alive after this
        // step returns.
        data->setParent(holder);
        data->setUrls({ QUrl::fromLocalFile("/tmp/Home.png") });
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, data, Qt::LeftButton, {});
        // sendEvent delivers at once, which is why the event can live on the stack. No leave or
        // drop follows, so the section stays as it looks during a drag.
        QApplication::sendEvent(section, &enter);
        return holder;
    } });
    return shots;
}

// Static objects are constructed before main, too early to create widgets, so the function is
// handed over rather than its shots.
const GalleryRegistration deviceRegistration("device", &deviceGallery);

} // namespace tolvo::uishots
