#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/DepthHandle.h"
#include "canvas/DeviceRotationOverlay.h"
#include "canvas/RotationGizmo.h"
#include "canvas/TextFrameHandles.h"
#include "canvas/ViewportInputView.h"
#include "inspector/BackgroundSection.h"
#include "inspector/InspectorView.h"
#include "inspector/LightSetupTile.h"
#include "inspector/LightingSection.h"
#include "inspector/RotationSphere.h"
#include "inspector/SceneSection.h"
#include "inspector/TextFontSection.h"
#include "inspector/TransformSection.h"
#include "model/DeviceLayer.h"
#include "model/MockupDocument.h"
#include "model/SceneBackground.h"
#include "model/TextLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "support/ColorDialogTyping.h"
#include "support/TestSupport.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/ColorWell.h"
#include "ui/ValueSlider.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

const Color detailsBackground = colorFromBytes(0x1B, 0x2A, 0x4A);

// The scene "Details" under a spotlight on a dark blue background: its device and, above it, a
// headline.
void writeDetailsProject(const fs::path& path)
{
    MockupDocument document(MockupDocument::SceneList { std::make_shared<MockupScene>("Details", Point { 0, 0 }) });
    MockupScene& scene = *document.scenes.peek()[0];
    scene.lighting.set(LightSetup::spotlight);
    scene.background.set(SceneBackground::color(detailsBackground));
    auto headline = scene.makeTextLayer();
    TextContent content = headline->content.get();
    content.text = "Every detail";
    headline->content.set(content);
    headline->center.set({ 645, 260 });
    scene.insertLayer(SceneLayer(headline));
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
}

// The project open in its active window; the keys and the pointer go through the window, as the
// system sends them.
struct UnderWayFixture {
    UnderWayFixture()
    {
        writeDetailsProject(path);
        window = test::openActiveProjectWindow(controller, path);
        document = window ? window->document().get() : nullptr;
    }
    ~UnderWayFixture()
    {
        if (window)
            window->close();
        test::drainEvents();
        CanvasPreferences::shared().setShowsGuides(showedGuides);
    }

    MockupScene& scene() const { return *document->scenes.get()[0]; }
    SceneLayer layer(bool text) const
    {
        for (const SceneLayer& layer : scene().layers()) {
            if ((layer.textLayer() != nullptr) == text)
                return layer;
        }
        return scene().layers().front();
    }
    ArtboardView& artboard() const { return *window->canvas()->artboard(scene().id); }
    InspectorView& inspector() const { return *static_cast<InspectorView*>(window->editor()->inspector(EditorMode::scenes)); }
    QWindow* handle() const { return window->windowHandle(); }
    DocumentRecord record() const { return makeRecord(*document); }

    void select(std::optional<UUID> layer)
    {
        document->select(scene().id, layer);
        test::drainEvents();
    }
    // A point of a widget in the window's coordinates.
    QPoint at(const QWidget& widget, QPointF point) const { return widget.mapTo(window, point.toPoint()); }
    // A point of the scene in the window's coordinates.
    QPoint atScene(Point point) const
    {
        const double zoom = artboard().zoom();
        return at(*artboard().input(), QPointF(point.x * zoom, point.y * zoom));
    }

    void pressHistoryKey(bool redo)
    {
        QTest::keyClick(handle(), Qt::Key_Z, redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        test::drainEvents();
    }
    // Whether the Edit menu, opened from the keyboard, offers Undo and Redo.
    std::pair<bool, bool> editMenuOffers()
    {
        QTest::keyClick(handle(), Qt::Key_E, Qt::AltModifier);
        QMenu* menu = nullptr;
        test::spinUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        });
        if (!menu || !menu->actions().contains(controller.undoAction())) {
            ADD_FAILURE() << "the Edit menu did not open";
            return {};
        }
        const std::pair<bool, bool> offers { controller.undoAction()->isEnabled(), controller.redoAction()->isEnabled() };
        QTest::keyClick(menu, Qt::Key_Escape);
        test::drainEvents();
        return offers;
    }
    // Whether the context menu of `field`, opened by a right-click, offers Undo and Redo.
    std::pair<bool, bool> contextMenuOffers(QLineEdit* field)
    {
        QTest::mouseClick(handle(), Qt::RightButton, {}, at(*field, QPointF(8, field->height() / 2.0)));
        QMenu* menu = nullptr;
        test::spinUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        });
        if (!menu) {
            ADD_FAILURE() << "the field's menu did not open";
            return {};
        }
        auto* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
        auto* redo = menu->findChild<QAction*>(QStringLiteral("edit-redo"));
        const std::pair<bool, bool> offers { undo && undo->isEnabled(), redo && redo->isEnabled() };
        menu->close();
        test::drainEvents();
        return offers;
    }

    // The shared preference a case may change, put back as it was.
    const bool showedGuides = CanvasPreferences::shared().showsGuides();
    test::TemporaryDirectory temp;
    fs::path path = temp.path() / "Details.tolvo";
    DocumentController controller;
    QPointer<ProjectWindow> window;
    MockupDocument* document = nullptr;
};

} // namespace

// The lighting chosen, then a colour tried in the background's dialog: while the dialog is open
// the keys and both menus leave the project alone; once it is closed each Undo takes one step
// back, the colour first, then the lighting, and Redo brings them in the reverse order.
TEST(HistoryUnderWay, AColourDialogIsAStepOfItsOwnAndHoldsUndoWhileOpen)
{
    UnderWayFixture f;
    ASSERT_TRUE(f.window);
    f.select(std::nullopt);
    ASSERT_TRUE(test::historySettled(*f.window));
    const DocumentRecord before = f.record();

    auto* lighting = f.inspector().sectionAs<LightingSection>(InspectorSectionKind::lighting);
    auto* background = f.inspector().sectionAs<BackgroundSection>(InspectorSectionKind::background);
    auto* name = f.inspector().sectionAs<SceneSection>(InspectorSectionKind::scene);
    ASSERT_TRUE(lighting && background && name);
    QTest::mouseClick(lighting->tile(0), Qt::LeftButton);
    test::drainEvents();
    ASSERT_EQ(f.scene().lighting.get(), LightSetup::softbox);
    const DocumentRecord lit = f.record();

    ColorWell* well = background->colorPicker()->well();
    QTest::mouseClick(well, Qt::LeftButton);
    test::drainEvents();
    QPointer<QColorDialog> dialog = well->dialog();
    ASSERT_TRUE(dialog);
    test::typeDialogColor(*dialog, "#3366AA");
    test::drainEvents();
    ASSERT_EQ(f.scene().background.get(), SceneBackground::color(colorFromBytes(0x33, 0x66, 0xAA)));
    const DocumentRecord tried = f.record();

    // Back in the window with the dialog still open, in the scene's name.
    ASSERT_TRUE(test::reactivateProjectWindow(*f.window));
    QTest::mouseClick(name->nameField(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return name->nameField()->hasFocus(); }));
    for (const bool redo : { false, true }) {
        f.pressHistoryKey(redo);
        EXPECT_TRUE(f.record() == tried) << (redo ? "redo" : "undo") << " while the dialog is open";
    }
    EXPECT_EQ(f.editMenuOffers(), std::make_pair(false, false));
    EXPECT_EQ(f.contextMenuOffers(name->nameField()), std::make_pair(false, false));
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    test::drainEvents();
    ASSERT_TRUE(test::reactivateProjectWindow(*f.window));
    EXPECT_EQ(f.editMenuOffers(), std::make_pair(true, false));

    f.pressHistoryKey(false);
    EXPECT_TRUE(f.record() == lit) << "the first Undo takes back the colour alone";
    f.pressHistoryKey(false);
    EXPECT_TRUE(f.record() == before) << "the second takes back the lighting";

    // The dialog open again holds Redo too, until it is cancelled.
    QTest::mouseClick(well, Qt::LeftButton);
    test::drainEvents();
    dialog = well->dialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(test::reactivateProjectWindow(*f.window));
    f.pressHistoryKey(true);
    EXPECT_TRUE(f.record() == before) << "redo while the dialog is open";
    EXPECT_EQ(f.editMenuOffers(), std::make_pair(false, false));
    QTest::keyClick(dialog, Qt::Key_Escape);
    test::drainEvents();
    ASSERT_TRUE(test::reactivateProjectWindow(*f.window));

    f.pressHistoryKey(true);
    EXPECT_TRUE(f.record() == lit) << "the first Redo brings back the lighting";
    f.pressHistoryKey(true);
    EXPECT_TRUE(f.record() == tried) << "the second brings back the colour";
}

namespace {

// A pointer gesture that edits the project as it moves: where the press lands and the moves
// after it, in the window; nothing when what it works on is not there.
struct GesturePath {
    QPoint press;
    std::vector<QPoint> moves;
    Qt::MouseButton button = Qt::LeftButton;
};

struct GestureCase {
    const char* name; // the test's name
    std::function<std::optional<GesturePath>(UnderWayFixture&)> prepare;
};

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

// Moves of `step` from `from`, `count` of them.
std::vector<QPoint> movesFrom(QPoint from, QPoint step, int count = 8)
{
    std::vector<QPoint> moves;
    for (int i = 1; i <= count; ++i)
        moves.push_back(from + step * i);
    return moves;
}

std::vector<GestureCase> gestureCases()
{
    std::vector<GestureCase> cases;
    cases.push_back({ "MovingAHeadlineOnTheCanvas", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        const glm::vec2 centre = f.layer(true).textLayer()->center.get();
        const QPoint press = f.atScene({ centre.x, centre.y });
        return GesturePath { press, movesFrom(press, QPoint(4, 3)) };
    } });
    cases.push_back({ "TurningTheDeviceWithTheRightButtonOnTheCanvas", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        // The selected device turns wherever the drag starts: here in the artboard's corner,
        // away from the gizmo over the device.
        f.select(f.layer(false).id());
        const QPoint press = f.atScene({ 60, double(f.scene().size.get().height) - 60 });
        return GesturePath { press, movesFrom(press, QPoint(4, 2)), Qt::RightButton };
    } });
    cases.push_back({ "TheRotationGizmo", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        f.select(f.layer(false).id());
        RotationGizmo* gizmo = f.artboard().rotationOverlay()->gizmo();
        if (!test::spinUntil([&] { return gizmo->isVisible(); }))
            return std::nullopt;
        const QPoint press = f.at(*gizmo, QPointF(gizmo->diameter() / 2, gizmo->diameter() / 2));
        return GesturePath { press, movesFrom(press, QPoint(3, 2)) };
    } });
    cases.push_back({ "TheDepthHandle", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        f.select(f.layer(false).id());
        DepthHandle* depth = f.artboard().rotationOverlay()->depthHandle();
        if (!test::spinUntil([&] { return depth->isVisible(); }))
            return std::nullopt;
        const QPoint press = f.at(*depth, QPointF(depth->rect().center()));
        return GesturePath { press, movesFrom(press, QPoint(0, -3)) };
    } });
    cases.push_back({ "ResizingAHeadlineByItsFrameHandle", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        f.select(f.layer(true).id());
        TextFrameHandles* handles = f.artboard().textHandles();
        if (!handles || !test::spinUntil([&] { return handles->isVisible(); }))
            return std::nullopt;
        // The right edge's handle, { 1, 0 }, dragged outwards.
        const int right = 4;
        const QPoint press = f.at(*handles, handles->handleCenter(right));
        return GesturePath { press, movesFrom(press, QPoint(4, 0)) };
    } });
    cases.push_back({ "MovingAGuide", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        CanvasPreferences::shared().setShowsGuides(true);
        f.scene().addRulerGuide(SnapGuide::Axis::horizontal, 1000);
        test::drainEvents();
        const QPoint press = f.atScene({ 100, 1000 });
        return GesturePath { press, movesFrom(press, QPoint(0, 4)) };
    } });
    cases.push_back({ "MovingTheSceneByItsTitle", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        ArtboardTitleBar* title = f.artboard().titleBar();
        const QPoint press = f.at(*title, QPointF(4, title->height() / 2.0));
        return GesturePath { press, movesFrom(press, QPoint(5, 4)) };
    } });
    cases.push_back({ "TheRotationSphere", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        f.select(f.layer(false).id());
        auto* transform = f.inspector().sectionAs<TransformSection>(InspectorSectionKind::deviceTransform);
        if (!transform)
            return std::nullopt;
        RotationSphere* sphere = transform->sphere();
        const QPoint press = f.at(*sphere, QPointF(sphere->width() / 2 - 20, sphere->height() / 2 + 10));
        return GesturePath { press, movesFrom(press, QPoint(3, -2)) };
    } });
    cases.push_back({ "DraggingASlider", [](UnderWayFixture& f) -> std::optional<GesturePath> {
        f.select(f.layer(false).id());
        auto* transform = f.inspector().sectionAs<TransformSection>(InspectorSectionKind::deviceTransform);
        if (!transform)
            return std::nullopt;
        FloatSlider* depth = transform->slider(2)->slider();
        const QPoint press = f.at(*depth, depth->knobCentre(depth->value()));
        return GesturePath { press, movesFrom(press, QPoint(3, 0)) };
    } });
    return cases;
}

} // namespace

class HistoryDuringAGesture : public testing::TestWithParam<GestureCase> {
protected:
    // Prepares the case, waits for the history to settle and presses: the path, or nothing with
    // the test failed.
    std::optional<GesturePath> press(UnderWayFixture& f)
    {
        if (!f.window) {
            ADD_FAILURE() << "the project did not open";
            return std::nullopt;
        }
        std::optional<GesturePath> path = GetParam().prepare(f);
        if (!path || !test::historySettled(*f.window)) {
            ADD_FAILURE() << "what the gesture works on is not there";
            return std::nullopt;
        }
        before = f.record();
        QTest::mousePress(f.handle(), path->button, {}, path->press);
        return path;
    }
    static void move(UnderWayFixture& f, const std::vector<QPoint>& moves, std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i)
            QTest::mouseMove(f.handle(), moves[i]);
        test::drainEvents();
    }

    DocumentRecord before;
};

// Undo and Redo pressed with the button still held do nothing to the project, nor does the Edit
// menu offer them, and the drag goes on to the end as one undo step.
TEST_P(HistoryDuringAGesture, LeavesTheProjectAloneAndTheDragIsOneStep)
{
    UnderWayFixture f;
    const std::optional<GesturePath> path = press(f);
    ASSERT_TRUE(path);
    const std::size_t half = path->moves.size() / 2;
    move(f, path->moves, 0, half);
    const DocumentRecord halfway = f.record();
    ASSERT_FALSE(halfway == before) << "the gesture changed nothing";

    for (const bool redo : { false, true }) {
        f.pressHistoryKey(redo);
        EXPECT_TRUE(f.record() == halfway) << (redo ? "redo" : "undo") << " during the gesture";
    }
    move(f, path->moves, half, path->moves.size());
    const DocumentRecord after = f.record();
    EXPECT_FALSE(after == halfway) << "the rest of the gesture moved nothing";
    EXPECT_EQ(f.editMenuOffers(), std::make_pair(false, false));
    QTest::mouseRelease(f.handle(), path->button, {}, path->moves.back());
    test::drainEvents();
    EXPECT_EQ(f.editMenuOffers(), std::make_pair(true, false));

    ASSERT_TRUE(test::historySettled(*f.window));
    f.pressHistoryKey(false);
    EXPECT_TRUE(f.record() == before) << "one Undo takes back the whole gesture";
    f.pressHistoryKey(true);
    EXPECT_TRUE(f.record() == after);
}

// Another window taking the focus mid-gesture, where the release then goes: the gesture ends with
// the focus, so Undo works again at once and takes it back.
TEST_P(HistoryDuringAGesture, EndsWhenTheWindowLosesTheFocus)
{
    UnderWayFixture f;
    const std::optional<GesturePath> path = press(f);
    ASSERT_TRUE(path);
    move(f, path->moves, 0, path->moves.size());
    const DocumentRecord moved = f.record();
    ASSERT_FALSE(moved == before) << "the gesture changed nothing";

    {
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        QTest::mouseRelease(other.windowHandle(), path->button, {}, QPoint(20, 20));
        test::drainEvents();
    }
    ASSERT_TRUE(test::reactivateProjectWindow(*f.window));
    ASSERT_TRUE(test::historySettled(*f.window));
    EXPECT_EQ(f.editMenuOffers(), std::make_pair(true, false));
    f.pressHistoryKey(false);
    EXPECT_TRUE(f.record() == before) << "Undo takes back the gesture";
    f.pressHistoryKey(true);
    EXPECT_TRUE(f.record() == moved);
}

// The panel a gesture's control sits in disabled mid-gesture, as the inspector disables a section
// while an assistant changes the layer: the release never reaches the control, yet the gesture
// ends with it, so Undo works again at once and takes the gesture back.
TEST_P(HistoryDuringAGesture, EndsWhenItsControlIsDisabled)
{
    UnderWayFixture f;
    const std::optional<GesturePath> path = press(f);
    ASSERT_TRUE(path);
    move(f, path->moves, 0, path->moves.size());
    const DocumentRecord moved = f.record();
    ASSERT_FALSE(moved == before) << "the gesture changed nothing";

    QWidget* inspector = &f.inspector();
    QWidget* canvas = f.window->canvas();
    QPointer<QWidget> panel = f.window->childAt(path->press);
    while (panel && panel != inspector && panel != canvas)
        panel = panel->parentWidget();
    ASSERT_TRUE(panel) << "the gesture's control is in neither the canvas nor the inspector";
    panel->setEnabled(false);
    test::drainEvents();
    QTest::mouseRelease(f.handle(), path->button, {}, path->moves.back());
    test::drainEvents();
    EXPECT_TRUE(f.record() == moved);
    EXPECT_EQ(f.editMenuOffers(), std::make_pair(true, false));
    panel->setEnabled(true);
    ASSERT_TRUE(test::historySettled(*f.window));
    f.pressHistoryKey(false);
    EXPECT_TRUE(f.record() == before) << "Undo takes back the gesture";
}

// An assistant's change to the layer while its control is dragged, and the control disabled
// before the release: once released, Undo works and the control shows what the layer holds, not
// where the drag left it.
TEST(HistoryUnderWay, AControlDisabledMidDragShowsTheLayersValue)
{
    struct Control {
        const char* name;
        bool text; // the headline's control, or the device's
        std::function<QWidget*(UnderWayFixture&)> find;
        std::function<QPointF(QWidget&)> press;
        // The assistant's change, and whether the control shows the layer's value.
        std::function<void(UnderWayFixture&)> change;
        std::function<void(UnderWayFixture&, QWidget&)> expectShown;
    };
    const auto headline = [](UnderWayFixture& f) { return f.layer(true).textLayer(); };
    const auto device = [](UnderWayFixture& f) { return f.layer(false).deviceLayer(); };
    const Control controls[] = {
        { "the headline's Size slider", true,
            [](UnderWayFixture& f) -> QWidget* {
                auto* font = f.inspector().sectionAs<TextFontSection>(InspectorSectionKind::textFont);
                return font ? font->sizeSlider()->slider() : nullptr;
            },
            [](QWidget& slider) { return static_cast<FloatSlider&>(slider).knobCentre(static_cast<FloatSlider&>(slider).value()); },
            [headline](UnderWayFixture& f) { headline(f)->content.mutate([](TextContent& content) { content.fontSize = 100; }); },
            [](UnderWayFixture& f, QWidget& slider) {
                auto* font = f.inspector().sectionAs<TextFontSection>(InspectorSectionKind::textFont);
                ASSERT_TRUE(font);
                EXPECT_FALSE(static_cast<FloatSlider&>(slider).isDragging());
                EXPECT_EQ(font->sizeSlider()->value(), 100.0f);
                EXPECT_EQ(font->sizeSlider()->readoutText(), "100 px");
            } },
        { "the device's rotation sphere", false,
            [](UnderWayFixture& f) -> QWidget* {
                auto* transform = f.inspector().sectionAs<TransformSection>(InspectorSectionKind::deviceTransform);
                return transform ? transform->sphere() : nullptr;
            },
            [](QWidget& sphere) { return QPointF(sphere.width() / 2 - 20, sphere.height() / 2 + 10); },
            [device](UnderWayFixture& f) {
                DeviceTransform transform = device(f)->transform.get();
                transform.rotationDegrees = glm::vec3(10, 20, 0);
                device(f)->transform.set(transform);
            },
            [device](UnderWayFixture& f, QWidget& sphere) {
                EXPECT_FALSE(static_cast<RotationSphere&>(sphere).isDragging());
                EXPECT_EQ(static_cast<RotationSphere&>(sphere).rotation(), device(f)->transform.get().rotationDegrees);
                EXPECT_EQ(device(f)->transform.get().rotationDegrees, glm::vec3(10, 20, 0));
            } },
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        UnderWayFixture f;
        ASSERT_TRUE(f.window);
        f.select(f.layer(c.text).id());
        QWidget* control = c.find(f);
        ASSERT_TRUE(control);
        ASSERT_TRUE(test::historySettled(*f.window));
        const QPoint at = f.at(*control, c.press(*control));
        QTest::mousePress(f.handle(), Qt::LeftButton, {}, at);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(f.handle(), at + QPoint(4 * i, -2 * i));
        test::drainEvents();
        c.change(f);
        control->parentWidget()->setEnabled(false);
        test::drainEvents();
        QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, at + QPoint(24, -12));
        test::drainEvents();
        c.expectShown(f, *control);
        EXPECT_EQ(f.editMenuOffers(), std::make_pair(true, false));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGesture, HistoryDuringAGesture, testing::ValuesIn(gestureCases()),
    [](const testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });
