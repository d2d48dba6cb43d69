/*
 * Builds the pictures of a project shown in a mode other than its default: banners, notes, gated
 * fields, link chips, the link picker and the canvas. Every shot starts from a ModesProject, whose
 * constructor leaves DE active, the first scene linked to a row and that scene's headline
 * customized. panel() makes the project for the small widgets and keeps it with their host, the
 * picker shares one between its two steps, and ModesCanvasShot owns one beside its canvas. The
 * canvas shots wait for the viewport's pictures before they hand the widget back.
 */
#include "Gallery.h"
#include "ViewportWait.h"

#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "dataui/DataLinkChip.h"
#include "dataui/DataLinkPicker.h"
#include "dataui/ModeEditGate.h"
#include "dataui/ModeLayerBanner.h"
#include "dataui/ModeMenuField.h"
#include "dataui/ModePicker.h"
#include "dataui/ModeSceneNote.h"
#include "model/MockupDocument.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/PanelField.h"
#include "ui/PanelSmallButton.h"
#include "ui/Popover.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

namespace tolvo::uishots {

namespace {

// A project shown in DE (default EN): two scenes, each a phone under a headline, a collection of
// screen texts with the first scene following its first row.
struct ModesProject {
    // The members' own initializers run before this body, so the document already exists here,
    // while the collection and DE's id are filled in below.
    ModesProject()
    {
        document->modes->renameMode(document->modes->baseMode().id, "EN");
        // A new document comes with one scene, so this makes the second.
        document->addScene();
        // The loop adds layers to the scenes and leaves the scene list itself alone, so walking
        // the list isn't disturbed.
        for (const auto& scene : document->scenes.peek()) {
            auto headline = scene->makeTextLayer();
            TextContent content = headline->content.get();
            content.text = "Plan trips\ntogether";
            headline->content.set(content);
            scene->insertLayer(SceneLayer(headline));
        }
        texts = document->addCollection("Screens", { DataField { UUID(), "headline", DataFieldType::text, true },
                                                       DataField { UUID(), "subtitle", DataFieldType::longText, true },
                                                       DataField { UUID(), "screenshot", DataFieldType::image, false } });
        const UUID field = texts->fields.peek()[0].id;
        // This is the row the collection was created with. The second one is made by hand below,
        // so its id is known without reading it back.
        const UUID first = texts->rows.peek()[0].id;
        texts->setValue(DataValue::text("Plan trips together"), first, field);
        DataRow second { UUID(), {} };
        texts->insertRow(second);
        texts->setValue(DataValue::text("Sync on every device"), second.id, field);
        de = document->addMode("DE", std::nullopt, UUID()).id;
        // Only the first row gets a DE value; the second row has nothing but its default text.
        texts->setValue(DataValue::text("Reisen gemeinsam planen"), first, field, de);
        scene().rowLink.set(SceneRowLink { texts->id, first });
        document->modes->selectMode(de);
        document->applyActiveMode();
        // Only the first scene's headline is forked. Its device and the whole second scene still
        // follow the default mode, so one project offers both a customized layer and a following
        // one.
        scene().forkLayer(headlineID(), de);
    }

    // Looked up on each call; the reference is good while the document keeps the scene at the
    // front of its list.
    MockupScene& scene() const { return *document->scenes.peek()[0]; }
    // The device comes with the scene and the headline is inserted after it, which gives them the
    // indexes 0 and 1. Reordering the layers would swap what the two functions below and here
    // return.
    UUID headlineID() const { return scene().baseLayers.peek()[1].id(); }
    UUID deviceID() const { return scene().baseLayers.peek()[0].id(); }

    std::shared_ptr<MockupDocument> document = std::make_shared<MockupDocument>();
    std::shared_ptr<DataCollection> texts;
    UUID de;
};

// An inspector-wide panel holding `build`'s widgets, keeping the project alive.
QWidget* panel(const std::function<void(ModesProject&, QVBoxLayout&)>& build)
{
    // Shared, because the widgets refer to the project long after this function has returned.
    auto project = std::make_shared<ModesProject>();
    auto* host = new QWidget;
    host->setFixedWidth(300);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    // Called once and before the stretch is added, so the widgets stack from the top at their own
    // heights.
    build(*project, *layout);
    layout->addStretch();
    QObject::connect(host, &QObject::destroyed, [project] {});
    return host;
}

// The two fields are samples with fixed values and no tie to the project; what varies between
// shots is the gate around them, which is told the scene and the layer.
QWidget* gatedFields(ModesProject& project, const UUID& layerID)
{
    auto* fields = new QWidget;
    auto* stack = new QVBoxLayout(fields);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* field = new PanelMenuField("Font");
    field->setValue("Inter");
    stack->addWidget(field);
    auto* text = new QLineEdit("Plan trips together");
    stack->addWidget(text);
    return new ModeEditGate(*project.document, project.scene().id, { layerID }, fields);
}

QWidget* gateShot(bool customized)
{
    return panel([customized](ModesProject& project, QVBoxLayout& layout) {
        // The headline was forked for DE and the device wasn't. The banner and the gate get the
        // same id, so they speak of the same layer.
        const UUID layer = customized ? project.headlineID() : project.deviceID();
        layout.addWidget(new ModeLayerBanner(*project.document, project.scene().id, layer));
        layout.addWidget(gatedFields(project, layer));
    });
}

QWidget* sceneNote(const std::string& defaultName = {})
{
    return panel([defaultName](ModesProject& project, QVBoxLayout& layout) {
        // An empty name leaves the default mode as "EN". The rename comes before the note is made,
        // so the note is built with the new name.
        if (!defaultName.empty())
            project.document->modes->renameMode(project.document->modes->baseMode().id, defaultName);
        layout.addWidget(new ModeSceneNote(*project.document));
    });
}

// 200 Arabic letters without a space, as a mode's name pasted from a description would be.
std::string unbrokenArabicName()
{
    std::string name;
    // Five letters 40 times make 200. Each takes two bytes in UTF-8, so the string is 400 bytes
    // long.
    for (int i = 0; i < 40; ++i)
        name += "\u0645\u0631\u062D\u0628\u0627";
    return name;
}

// The scene note with a long default mode, its button's tooltip shown as a resting pointer
// shows it: the whole name wrapped, then the help.
Shot longNameTooltipShot(const char* name, std::string defaultName)
{
    return { name, [defaultName] { return sceneNote(defaultName); }, [](QWidget* host) -> QWidget* {
        auto* note = host->findChild<ModeSceneNote*>();
        QWidget* button = note->button();
        // Shown directly, since no pointer rests on the button here. The position has to be in
        // screen coordinates, so the button's lower left corner is mapped.
        QToolTip::showText(button->mapToGlobal(button->rect().bottomLeft()), button->toolTip(), button);
        QWidget* tooltip = nullptr;
        // Qt's tooltip widget is a private class, so it can only be recognised by its class name
        // among the top-level windows. The visibility test passes over one that is hidden.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible())
                tooltip = widget;
        }
        // Without a tooltip on screen the panel itself is returned, so the shot still gets a
        // widget.
        if (!tooltip || !QTest::qWaitForWindowExposed(tooltip))
            return host;
        return tooltip;
    } };
}

QWidget* chips()
{
    return panel([](ModesProject& project, QVBoxLayout& layout) {
        const UUID field = project.texts->fields.peek()[0].id;
        const UUID second = project.texts->rows.peek()[1].id;
        // Three kinds of link: one that names no row, one fixed to the second row, and one whose
        // collection id is new and so belongs to no collection in the project. The callbacks are
        // empty because nothing is clicked.
        layout.addWidget(new DataLinkChip(*project.document, project.scene().id, DataLink { project.texts->id, field, std::nullopt }, [] {}, [] {}));
        layout.addWidget(new DataLinkChip(*project.document, project.scene().id, DataLink { project.texts->id, field, second }, [] {}, [] {}));
        layout.addWidget(new DataLinkChip(*project.document, project.scene().id, DataLink { UUID(), field, second }, [] {}, [] {}));
    });
}

QWidget* modeControls()
{
    return panel([](ModesProject& project, QVBoxLayout& layout) {
        // The alignment keeps the picker at its own width, while the field below it fills the
        // panel.
        layout.addWidget(new ModePicker(*project.document), 0, Qt::AlignLeft);
        layout.addWidget(new ModeMenuField(*project.document));
    });
}

// The link picker in its popover, below a button of the inspector.
Shot pickerShot(const char* name, bool withCollections)
{
    // Made before either step runs and captured by both, so the picker works on the same project.
    // Each call has its own, so emptying one doesn't touch the other shot.
    auto project = std::make_shared<ModesProject>();
    auto build = [project] {
        auto* host = new QWidget;
        host->setFixedSize(700, 460);
        auto* anchor = new PanelSmallButton("Link", [] {}, host);
        // The second step receives only the host and finds the button by this name, so the two
        // strings must match.
        anchor->setObjectName("anchor");
        anchor->move(330, 20);
        return host;
    };
    auto prepare = [project, withCollections](QWidget* host) -> QWidget* {
        // Removes the project's only collection. The project's own shared pointer still holds the
        // object, so its fields and id can be read below, and the picker is given a link to a
        // collection the document no longer has.
        if (!withCollections)
            project->document->deleteCollection(project->texts->id);
        const UUID field = project->texts->fields.peek()[0].id;
        auto* popover = new Popover(host);
        popover->setPadding(0);
        popover->setContent(new DataLinkPicker(*project->document, project->scene().id, { DataFieldType::text, DataFieldType::longText },
            DataLink { project->texts->id, field, std::nullopt }, [](const DataLink&) {}));
        popover->showFor(host->findChild<QWidget*>("anchor"), Popover::Placement::below);
        return popover;
    };
    return { name, build, prepare };
}

// The canvas in DE: the banner, a badge over each artboard, the customized headline outlined.
class ModesCanvasShot : public QWidget {
public:
    ModesCanvasShot()
    {
        const QString built = QCoreApplication::applicationDirPath() + "/../../resources";
        // A value that is already set wins, and the folder is used only if it exists. This has to
        // come before the canvas is made. The setting stays for the whole process, so later shots
        // find it in place.
        if (qEnvironmentVariableIsEmpty("TOLVO_RESOURCE_DIR") && QDir(built).exists())
            qputenv("TOLVO_RESOURCE_DIR", QDir(built).absolutePath().toLocal8Bit());
        setFixedSize(960, 600);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The canvas refers to the project, the camera and the preferences, all members of this
        // class, so they must outlive it.
        canvas = new CanvasView(*project.document, camera, this, &preferences);
        layout->addWidget(canvas);
    }
    // The canvas is also a child of this widget, and the base class would delete it only after the
    // members it refers to are gone. Deleting it here comes first and takes it off the parent's
    // list, so it isn't deleted twice.
    ~ModesCanvasShot() override { delete canvas; }

    ModesProject project;
    // The order of these members matters: the folder must exist before the defaults that name a
    // file in it, and the defaults before the preferences that read them. They go in the reverse
    // order, so the folder is removed last of the three. Being temporary, it keeps the shots apart
    // from the user's settings.
    QTemporaryDir folder;
    UserDefaults defaults { std::filesystem::path(folder.path().toStdString()) / "canvas.ini" };
    CanvasPreferences preferences { defaults };
    CanvasCamera camera;
    CanvasView* canvas = nullptr;
};

// The canvas in a mode named with 300 characters, at two widths: the banner and the badges cut
// the name, the banner's button and the scenes' titles show.
Shot longModeNameCanvasShot(const char* name, int width)
{
    return { name,
        [width] {
            auto* shot = new ModesCanvasShot;
            // Replaces the width only; the height of 600 from the constructor stays, and the
            // layout fits the canvas to the new size.
            shot->setFixedWidth(width);
            shot->project.document->modes->renameMode(shot->project.de, longModeName());
            return shot;
        },
        [](QWidget* widget) {
            waitForViewportPictures(widget);
            return widget;
        } };
}

// Scenes titled as long as they are wide, in DE or in a mode named with 300 characters, zoomed
// to `zoom`: the titles are cut beside the badges, and where neither fits whole the badge is cut
// first and then goes.
Shot longTitleCanvasShot(const char* name, double zoom, bool longMode)
{
    return { name,
        [longMode] {
            auto* shot = new ModesCanvasShot;
            shot->setFixedSize(960, 420);
            const char* titles[] = { "App Store screenshot for the spring campaign", "Sync on every device, everywhere, all the time" };
            // The remainder keeps the index inside the two titles however many scenes there are;
            // with two scenes each gets its own.
            for (std::size_t i = 0; i < shot->project.document->scenes.peek().size(); ++i)
                shot->project.document->scenes.peek()[i]->name.set(titles[i % 2]);
            if (longMode)
                shot->project.document->modes->renameMode(shot->project.de, longModeName());
            return shot;
        },
        [zoom](QWidget* widget) {
            // The cast holds because this shot's own build function made the widget. The class
            // declares no meta-object of its own, so qobject_cast couldn't be used for it.
            auto* shot = static_cast<ModesCanvasShot*>(widget);
            shot->camera.setHasUserNavigated(true);
            shot->camera.setZoom(zoom);
            shot->camera.setOffset({ 40, 60 });
            // Handles the events the camera changes have queued, so the wait below starts from the
            // new zoom and offset.
            QCoreApplication::processEvents();
            waitForViewportPictures(widget);
            return widget;
        } };
}

std::vector<Shot> modesGallery()
{
    // The long-title entries repeat the same scenes at smaller and smaller zooms, 0.22, 0.1 and
    // 0.035, so the room for title and badge shrinks while the text stays the same.
    return {
        { "modes-gate-follows", [] { return gateShot(false); }, {} },
        { "modes-gate-customized", [] { return gateShot(true); }, {} },
        { "modes-scene-note", [] { return sceneNote(); }, {} },
        { "modes-scene-note-long-default-name", [] { return sceneNote(longModeName()); }, {} },
        { "modes-scene-note-long-arabic-name", [] { return sceneNote(unbrokenArabicName()); }, {} },
        longNameTooltipShot("modes-tooltip-long-name", longModeName()),
        longNameTooltipShot("modes-tooltip-long-arabic-name", unbrokenArabicName()),
        { "modes-link-chips", [] { return chips(); }, {} },
        { "modes-mode-controls", [] { return modeControls(); }, {} },
        pickerShot("modes-link-picker", true),
        pickerShot("modes-link-picker-empty", false),
        { "modes-canvas", [] { return new ModesCanvasShot; },
            [](QWidget* widget) {
                waitForViewportPictures(widget);
                return widget;
            } },
        longModeNameCanvasShot("modes-canvas-long-mode-name", 960),
        longModeNameCanvasShot("modes-canvas-long-mode-name-narrow", 440),
        longTitleCanvasShot("modes-canvas-long-title-badge", 0.22, false),
        longTitleCanvasShot("modes-canvas-long-title-badge-small", 0.1, false),
        longTitleCanvasShot("modes-canvas-long-title-badge-tiny", 0.035, false),
        longTitleCanvasShot("modes-canvas-long-title-long-mode", 0.22, true),
        longTitleCanvasShot("modes-canvas-long-title-long-mode-small", 0.07, true),
    };
}

// Registers the address only, so the picker's projects aren't made until the gallery is called
// for.
const GalleryRegistration registration("modes", &modesGallery);

} // namespace

} // namespace tolvo::uishots
