#include "ProjectWindowDriving.h"
#include "app/EditorCommands.h"
#include "app/EditorToolbar.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportSheetHost.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TabWalk.h"
#include "ui/Appearance.h"
#include "ui/ApplicationStyle.h"
#include "ui/ColorContrast.h"
#include "ui/ScriptedDialogs.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// How far outside a control the pictures reach: rings are drawn up to a few points beyond it.
constexpr int margin = 6;

bool differs(const QColor& a, const QColor& b)
{
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) }) > 8;
}

// The ring across one side of a control: walking from outside it towards its middle along
// `step`, the first run of pixels that the keys changed. Its strongest pixel is the ring's
// colour; it must stand out 3 : 1 from what lies just outside the run (the background) and just
// inside it (the control's face or edge, or a gap before it) in the picture with the keys.
struct SideRing {
    bool found = false;
    double outside = 0;
    double inside = 0;
};

SideRing ringAcross(const QImage& withKeys, const QImage& withoutKeys, QPoint from, QPoint step, int length)
{
    SideRing side;
    QPoint at = from;
    int i = 0;
    const auto inPicture = [&](QPoint p) { return withKeys.rect().contains(p); };
    for (; i < length && inPicture(at) && !differs(withKeys.pixelColor(at), withoutKeys.pixelColor(at)); ++i)
        at += step;
    if (i >= length || !inPicture(at) || !inPicture(at - step))
        return side;
    const QColor outside = withKeys.pixelColor(at - step);
    QColor ring = withKeys.pixelColor(at);
    for (; i < length && inPicture(at) && differs(withKeys.pixelColor(at), withoutKeys.pixelColor(at)); ++i, at += step) {
        if (contrastRatio(withKeys.pixelColor(at), withoutKeys.pixelColor(at)) > contrastRatio(ring, withoutKeys.pixelColor(at)))
            ring = withKeys.pixelColor(at);
    }
    if (!inPicture(at))
        return side;
    side.found = true;
    side.outside = contrastRatio(ring, outside);
    side.inside = contrastRatio(ring, withKeys.pixelColor(at));
    return side;
}

// What the ring of `control`, around `mark` (in the control's coordinates), fails at on each of
// its four sides; empty when it shows all round at 3 : 1 both ways.
std::vector<std::string> ringFaults(QRect mark, const QImage& withKeys, const QImage& withoutKeys)
{
    // The pictures cover `mark` and `margin` points around it.
    // Across each side a third of the way along it, clear of the corners' curves and of a check
    // box's tick, which reaches the box's edge at its middle.
    const QRect inPicture = QRect(QPoint(margin, margin), mark.size());
    const QPoint third = inPicture.topLeft() + QPoint(mark.width() / 3, mark.height() / 3);
    const QPoint twoThirds = inPicture.topLeft() + QPoint(2 * mark.width() / 3, 2 * mark.height() / 3);
    const struct {
        const char* name;
        QPoint from;
        QPoint step;
        int length;
    } sides[] = {
        { "left", QPoint(0, third.y()), QPoint(1, 0), margin + mark.width() / 2 },
        { "right", QPoint(withKeys.width() - 1, twoThirds.y()), QPoint(-1, 0), margin + mark.width() / 2 },
        { "top", QPoint(third.x(), 0), QPoint(0, 1), margin + mark.height() / 2 },
        { "bottom", QPoint(twoThirds.x(), withKeys.height() - 1), QPoint(0, -1), margin + mark.height() / 2 },
    };
    std::vector<std::string> faults;
    for (const auto& s : sides) {
        const SideRing ring = ringAcross(withKeys, withoutKeys, s.from, s.step, s.length);
        if (!ring.found)
            faults.push_back(std::string(s.name) + ": no ring");
        else if (ring.outside < 3.0 || ring.inside < 3.0)
            faults.push_back(std::string(s.name) + ": " + std::to_string(ring.outside) + " : 1 outside, " + std::to_string(ring.inside) + " : 1 inside");
    }
    return faults;
}

// The mark a control's ring goes round: a check box's box, else the whole control.
QRect markOf(QWidget* control)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    }
    return control->rect();
}

QImage pictureAround(QWidget* control, QRect mark)
{
    QWidget* window = control->window();
    const QRect area(control->mapTo(window, mark.topLeft()) - QPoint(margin, margin), mark.size() + QSize(2 * margin, 2 * margin));
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `picture` show the accent, the default button's fill.
int accentPixels(const QImage& picture)
{
    const QColor accent = WindowTheme::colors().accent;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += differs(picture.pixelColor(x, y), accent) ? 0 : 1;
    }
    return count;
}

std::filesystem::path writeTwoModeProject(const std::filesystem::path& folder)
{
    MockupDocument document;
    document.modes->renameMode(document.modes->baseMode().id, "EN");
    document.addMode("DE", std::nullopt, UUID());
    const std::filesystem::path path = folder / "Rings.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

struct RingedControl {
    const char* name;
    bool inExportSheet;
    std::function<QWidget*(ProjectWindow&)> control;
    // A dialog button: whether it is the sheet's default, drawn in the accent.
    enum class Face { other, defaultButton, plainButton } face = Face::other;
};

ExportPickerSheet* sheetOf(ProjectWindow& window) { return window.exportSheets().picker(); }

QWidget* toolbarButton(ProjectWindow& window, EditorAction action)
{
    return window.toolbar()->button(window.commands().action(action));
}

} // namespace

// Each control a person reaches by Tab, on the toolbar and on the export sheet, shows a ring all
// round that stands out 3 : 1 from the background outside it and from the control inside it,
// light and dark. The sheet's default button looks otherwise with the keys than without, and
// Cancel with the keys never shows the default button's accent.
TEST(FocusRingOnScreen, EveryRingStandsOutThreeToOneOnTheToolbarAndTheExportSheet)
{
    // The application's style and palette, as the application installs them.
    const QString previousStyle = QApplication::style()->name();
    const QPalette previousPalette = QApplication::palette();
    QApplication::setStyle(new ApplicationStyle);
    const RingedControl controls[] = {
        { "Export…", false, [](ProjectWindow& w) -> QWidget* { return w.toolbar()->exportButton(); } },
        { "rulers", false, [](ProjectWindow& w) { return toolbarButton(w, EditorAction::rulers); } },
        { "snapping", false, [](ProjectWindow& w) { return toolbarButton(w, EditorAction::snapping); } },
        { "zoom out", false, [](ProjectWindow& w) { return toolbarButton(w, EditorAction::zoomOut); } },
        { "zoom in", false, [](ProjectWindow& w) { return toolbarButton(w, EditorAction::zoomIn); } },
        { "zoom to fit", false, [](ProjectWindow& w) { return toolbarButton(w, EditorAction::zoomToFit); } },
        { "Connect AI", false, [](ProjectWindow& w) -> QWidget* { return w.toolbar()->connectAIButton(); } },
        { "a scene's check box", true, [](ProjectWindow& w) -> QWidget* { return sheetOf(w)->sceneBoxes().front(); } },
        { "a mode's check box", true, [](ProjectWindow& w) -> QWidget* { return sheetOf(w)->modeBoxes().front(); } },
        { "the scenes' Select None", true, [](ProjectWindow& w) -> QWidget* { return sheetOf(w)->sceneSelectButton(); } },
        { "the modes' Select All", true, [](ProjectWindow& w) -> QWidget* { return sheetOf(w)->modeSelectButton(); } },
        { "Choose Folder…", true, [](ProjectWindow& w) -> QWidget* { return sheetOf(w)->chooseButton(); }, RingedControl::Face::defaultButton },
        { "Cancel", true, [](ProjectWindow& w) -> QWidget* { return sheetOf(w)->cancelButton(); }, RingedControl::Face::plainButton },
    };
    for (const Appearance appearance : { Appearance::light, Appearance::dark }) {
        AppearanceMonitor::shared().force(appearance);
        QApplication::setPalette(WindowTheme::palette(appearance));
        TemporaryDirectory temp;
        ScriptedDialogs dialogs;
        DocumentController controller;
        QPointer<ProjectWindow> window = openActiveProjectWindow(controller, writeTwoModeProject(temp.path()));
        ASSERT_TRUE(window);
        for (const RingedControl& c : controls) {
            SCOPED_TRACE(std::string(c.name) + (appearance == Appearance::dark ? ", dark" : ", light"));
            if (c.inExportSheet && !sheetOf(*window)) {
                QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
                ASSERT_TRUE(spinUntil([&] { return sheetOf(*window) && sheetOf(*window)->isActiveWindow(); }));
            }
            QWidget* control = c.control(*window);
            ASSERT_TRUE(control && control->isVisible());
            QWidget* keysWindow = control->window();
            ASSERT_TRUE(tabUntil(control, [&] { pressAtFocus(keysWindow, Qt::Key_Tab); }));
            const QRect mark = markOf(control);
            const QImage withKeys = pictureAround(control, mark);
            // The same place with the keys nowhere near, the neighbours drawn as before.
            control->clearFocus();
            const QImage withoutKeys = pictureAround(control, mark);
            for (const std::string& fault : ringFaults(mark, withKeys, withoutKeys))
                ADD_FAILURE() << fault;
            const QImage face = withKeys.copy(QRect(QPoint(margin, margin), mark.size()).adjusted(4, 4, -4, -4));
            if (c.face == RingedControl::Face::defaultButton) {
                EXPECT_GT(accentPixels(face), face.width() * face.height() / 3) << "the default button keeps its accent face";
            }
            if (c.face == RingedControl::Face::plainButton) {
                EXPECT_EQ(accentPixels(face), 0) << "Cancel with the keys looks like the default button";
            }
        }
        if (ExportPickerSheet* sheet = sheetOf(*window))
            sheet->reject();
        drainEvents();
        window->setCloseGuard(nullptr);
        window->close();
        drainEvents();
    }
    AppearanceMonitor::shared().force(Appearance::light);
    QApplication::setStyle(previousStyle);
    QApplication::setPalette(previousPalette);
}
