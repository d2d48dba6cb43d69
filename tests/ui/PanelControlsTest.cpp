#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelSection.h"
#include "ui/PanelTabs.h"
#include "ui/PointerGesture.h"
#include "ui/ValueSlider.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tolvo;

namespace {

// A shown top-level window that hosts the controls under test, so they get real events.
class Host {
public:
    Host()
    {
        window.setFixedWidth(300);
        layout = new QVBoxLayout(&window);
    }
    template <class W>
    W* add(W* widget)
    {
        layout->addWidget(widget);
        return widget;
    }
    void show()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QVBoxLayout* layout;
};

} // namespace

TEST(PanelSection, OnlyTheChevronCollapsesAndACollapsedSectionIsFortyHigh)
{
    Host host;
    auto* section = host.add(new PanelSection("Size", "aspectratio"));
    section->addRow(new QLabel("row"));
    section->setAccessory(new QLabel("acc"));
    host.layout->addStretch(1);
    host.show();
    EXPECT_GT(section->height(), 40);

    QTest::mouseClick(section->header(), Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseClick(section->header(), Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_TRUE(section->isExpanded());

    QTest::mouseClick(section->chevron(), Qt::LeftButton);
    EXPECT_FALSE(section->isExpanded());
    EXPECT_EQ(section->chevron()->accessibleName(), "Expand");
    test::drainEvents();
    EXPECT_EQ(section->height(), 40);
    EXPECT_EQ(section->sizeHint().height(), 40);

    QTest::mouseClick(section->chevron(), Qt::LeftButton);
    QTest::mouseClick(section->chevron(), Qt::LeftButton);
    QTest::mouseClick(section->chevron(), Qt::LeftButton);
    EXPECT_TRUE(section->isExpanded());
    EXPECT_EQ(section->chevron()->accessibleName(), "Collapse");
}

// A title longer than its card is cut at its end with "…" and never makes the card wider than its
// column.
TEST(PanelSection, ALongTitleIsCutAndNeverWidensTheCard)
{
    Host host;
    auto* section = host.add(new PanelSection("Row", "list.bullet.below.rectangle"));
    section->addRow(new QLabel("row"));
    host.layout->addStretch(1);
    host.show();
    const QString name = QString("Deutsch for customers in Switzerland and Austria ").repeated(6).trimmed();
    section->setHeaderTitle("Row 12 · " + name);
    test::drainEvents();
    EXPECT_EQ(section->headerTitle(), "Row 12 · " + name);
    EXPECT_LE(section->minimumSizeHint().width(), host.window.width());
    EXPECT_LE(section->width(), host.window.width());
    const QString shown = section->shownHeaderTitle();
    EXPECT_TRUE(shown.startsWith("Row 12 · Deutsch")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("…")) << shown.toStdString();
    // The chevron stays in the card.
    EXPECT_LE(section->chevron()->mapTo(section, QPoint(section->chevron()->width(), 0)).x(), section->width());

    section->setHeaderTitle("Row 12 · DE");
    test::drainEvents();
    EXPECT_EQ(section->shownHeaderTitle(), "Row 12 · DE");
}

TEST(PanelTabs, ReportClicksAndNeverChooseADisabledTab)
{
    enum class Fill { color, gradient, image };
    Host host;
    PanelTabs<Fill> tabs;
    host.add(tabs.widget());
    std::vector<Fill> picked;
    auto config = [&](std::optional<Fill> selection) {
        return PanelTabs<Fill>::Config {
            { Fill::color, Fill::gradient, Fill::image }, selection, PanelTabsContent::iconAndTitle,
            [](Fill f) { return f == Fill::color ? QString("Tips & Tricks") : f == Fill::gradient ? QString("Gradient") : QString("Image"); },
            [](Fill) { return QString("paintpalette"); },
            [](Fill f) { return f != Fill::image; },
            [](Fill f) { return f == Fill::gradient ? std::optional<QString>("Blend") : std::nullopt; },
            [&](Fill f) { picked.push_back(f); },
        };
    };
    tabs.set(config(Fill::color));
    host.show();
    PanelTabsWidget* row = tabs.widget();
    EXPECT_TRUE(row->tabButton(0)->isSelectedTab());
    EXPECT_EQ(row->tabButton(0)->accessibleName(), "Tips & Tricks");
    EXPECT_TRUE(row->tabButton(0)->toolTip().contains("Tips &amp; Tricks"));
    EXPECT_TRUE(row->tabButton(1)->toolTip().contains("Blend"));

    // The selected tab reports again; the row does not change its selection itself.
    QTest::mouseClick(row->tabButton(0), Qt::LeftButton);
    QTest::mouseClick(row->tabButton(1), Qt::LeftButton);
    QTest::mouseClick(row->tabButton(2), Qt::LeftButton);
    EXPECT_EQ(picked, std::vector<Fill>({ Fill::color, Fill::gradient }));
    EXPECT_TRUE(row->tabButton(0)->isSelectedTab());

    // A selection that is none of the items selects no tab, and clicks still report.
    tabs.set(config(std::nullopt));
    for (int i = 0; i < row->count(); ++i)
        EXPECT_FALSE(row->tabButton(i)->isSelectedTab());
    QTest::mouseClick(row->tabButton(1), Qt::LeftButton);
    EXPECT_EQ(picked.back(), Fill::gradient);

    // A click gives no focus; Tab does, arrows move it and Space presses.
    EXPECT_EQ(row->tabButton(0)->focusPolicy(), Qt::TabFocus);
    EXPECT_FALSE(row->tabButton(1)->hasFocus());
    row->tabButton(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row->tabButton(0), Qt::Key_Right);
    EXPECT_TRUE(row->tabButton(1)->hasFocus());
    QTest::keyClick(row->tabButton(1), Qt::Key_Right); // the disabled tab is skipped
    EXPECT_TRUE(row->tabButton(1)->hasFocus());
    picked.clear();
    QTest::keyClick(row->tabButton(1), Qt::Key_Space);
    EXPECT_EQ(picked, std::vector<Fill>({ Fill::gradient }));
}

TEST(PanelMenuField, OpensItsMenuWhenEnabledAndCutsLongValues)
{
    Host host;
    auto* field = host.add(new PanelMenuField("Model"));
    field->setValue("A value long enough that it never fits in a narrow inspector column at all");
    field->setDetail("6.9″");
    field->setSystemImage("iphone");
    int built = 0;
    int chosen = 0;
    field->setMenuBuilder([&](QMenu& menu) {
        ++built;
        addPanelMenuItem(menu, "Tips & Tricks", [&] { ++chosen; });
    });
    host.show();
    EXPECT_TRUE(field->face()->displayedValue().endsWith(QChar(0x2026)));
    EXPECT_EQ(field->face()->accessibleName(), "Model");

    field->setFieldEnabled(false);
    QTest::mouseClick(field->face(), Qt::LeftButton);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(field->caption()->isEnabled());

    field->setFieldEnabled(true);
    QTest::mouseClick(field->face(), Qt::LeftButton);
    ASSERT_TRUE(field->openedMenu());
    QMenu* menu = field->openedMenu();
    EXPECT_TRUE(test::spinUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->actions().first()->text(), "Tips && Tricks");
    // The menu is driven with events: choosing the item runs its action and closes the menu.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(built, 1);

    field->face()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field->face(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(built, 2);
    ASSERT_TRUE(field->openedMenu());
    field->openedMenu()->close();
}

TEST(PanelButtonField, RunsItsActionOnClickAndSpace)
{
    Host host;
    int runs = 0;
    auto* field = host.add(new PanelButtonField("Font", [&] { ++runs; }));
    field->setValue("Inter");
    host.show();
    QTest::mouseClick(field->face(), Qt::LeftButton);
    // Padding counts: the whole rounded face is the hit area.
    QTest::mouseClick(field->face(), Qt::LeftButton, {}, QPoint(field->face()->width() - 4, field->face()->height() / 2));
    field->face()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field->face(), Qt::Key_Space);
    EXPECT_EQ(runs, 3);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field->face());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Font");
    EXPECT_EQ(accessible->text(QAccessible::Value), "Inter");
}

TEST(PanelIconButton, RunsItsActionAndNamesItself)
{
    Host host;
    int runs = 0;
    auto* button = host.add(new PanelIconButton("Reset Rotation", "arrow.counterclockwise", [&] { ++runs; }));
    host.show();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button->size(), QSize(22, 22));
    EXPECT_EQ(button->accessibleName(), "Reset Rotation");
}

TEST(ValueSlider, DragWritesContinuouslyWithinTheRange)
{
    Host host;
    auto* slider = host.add(new ValueSlider("Depth", "%", 0));
    slider->setRange(0, 100);
    slider->setValue(50);
    std::vector<float> writes;
    slider->onChange = [&](float v) { writes.push_back(v); };
    host.show();
    FloatSlider* track = slider->slider();
    const QPoint start = track->knobCentre(50).toPoint();
    QTest::mousePress(track, Qt::LeftButton, {}, start);
    for (int dx = 10; dx <= 40; dx += 10)
        QTest::mouseMove(track, start + QPoint(dx, 0));
    // A refresh from the model in the middle of the drag leaves the knob under the pointer.
    slider->setValue(10);
    QTest::mouseMove(track, start + QPoint(50, 0));
    QTest::mouseMove(track, QPoint(track->width() + 50, start.y()));
    EXPECT_EQ(slider->readoutText(), "100%");
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(track->width() + 50, start.y()));
    ASSERT_GE(writes.size(), 5u);
    EXPECT_TRUE(std::is_sorted(writes.begin(), writes.end()));
    EXPECT_EQ(writes.back(), 100.0f);
    // Released, the knob and the readout show the model's last word, here the value it set
    // during the drag.
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(slider->readoutText(), "10%");
}

namespace {

// Lets go of a button a test left held, as far as the application knows.
void releaseHeldButtons()
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        return;
    QWidget sink;
    sink.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&sink));
    QTest::mouseRelease(sink.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
}

} // namespace

// A drag on the knob is a pointer gesture under way from the press until it ends, however it
// ends; after it the knob and the readout show what the model said meanwhile.
TEST(ValueSlider, ADragIsUnderWayUntilItEndsHoweverItEnds)
{
    struct Ending {
        const char* name;
        std::function<void(Host&, FloatSlider*)> end;
    };
    const Ending endings[] = {
        { "released", [](Host& host, FloatSlider* track) {
            QTest::mouseRelease(host.window.windowHandle(), Qt::LeftButton, {}, track->mapTo(&host.window, QPoint(60, 10)));
        } },
        { "released elsewhere",
            [](Host& host, FloatSlider* track) {
                QTest::mouseRelease(&host.window, Qt::LeftButton, {}, QPoint(2, 2));
                QMouseEvent move(QEvent::MouseMove, QPointF(70, 10), track->mapToGlobal(QPointF(70, 10)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(track, &move);
            } },
        { "hidden",
            [](Host& host, FloatSlider*) {
                host.window.hide();
                QTest::mouseRelease(&host.window, Qt::LeftButton, {}, QPoint(2, 2));
            } },
        { "another window active",
            [](Host&, FloatSlider*) {
                QWidget other;
                other.show();
                other.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
                QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(2, 2));
            } },
        { "disabled, then released",
            [](Host& host, FloatSlider* track) {
                // As a panel that disables its section: the release goes to the disabled slider,
                // which is sent no more pointer events.
                track->parentWidget()->setEnabled(false);
                QTest::mouseRelease(host.window.windowHandle(), Qt::LeftButton, {}, track->mapTo(&host.window, QPoint(60, 10)));
            } },
        { "destroyed", [](Host&, FloatSlider* track) {
            QTest::mouseRelease(track->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
            delete track->parentWidget();
        } },
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        Host host;
        auto* slider = host.add(new ValueSlider("Depth", "%", 0));
        slider->setRange(0, 100);
        slider->setValue(50);
        host.show();
        host.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
        FloatSlider* track = slider->slider();
        EXPECT_FALSE(PointerGesture::isUnderWay());
        const QPoint knob = track->mapTo(&host.window, track->knobCentre(50).toPoint());
        QTest::mousePress(host.window.windowHandle(), Qt::LeftButton, {}, knob);
        QTest::mouseMove(host.window.windowHandle(), knob + QPoint(20, 0));
        EXPECT_TRUE(track->isDragging());
        EXPECT_TRUE(PointerGesture::isUnderWay());
        slider->setValue(10);
        EXPECT_NE(slider->readoutText(), "10%") << "the knob stays under the pointer";

        QPointer<ValueSlider> watched = slider;
        ending.end(host, track);
        test::drainEvents();
        EXPECT_FALSE(PointerGesture::isUnderWay());
        if (watched) {
            EXPECT_FALSE(watched->slider()->isDragging());
            EXPECT_EQ(watched->value(), 10.0f);
            EXPECT_EQ(watched->readoutText(), "10%");
        }
        releaseHeldButtons();
    }
}

// No gesture outlives the pointer's buttons: one whose end its widget never saw counts no longer
// once no button is held, nor after the next press; a gesture of that press counts.
TEST(PointerGesture, NoGestureCountsOnceNoButtonIsHeld)
{
    Host host;
    host.show();
    QWindow* window = host.window.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    std::optional<PointerGesture> astray;
    astray.emplace();
    EXPECT_TRUE(PointerGesture::isUnderWay());
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(PointerGesture::isUnderWay()) << "the guard left behind by a release that went astray";

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(PointerGesture::isUnderWay()) << "the guard left behind, at the next press";
    {
        PointerGesture next;
        EXPECT_TRUE(PointerGesture::isUnderWay());
        astray.reset();
        EXPECT_TRUE(PointerGesture::isUnderWay()) << "the old guard's end ends no other gesture";
    }
    EXPECT_FALSE(PointerGesture::isUnderWay());
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST(ValueSlider, AValueOutsideTheRangeIsShownAndNeverWrittenBack)
{
    Host host;
    auto* slider = host.add(new ValueSlider("Angle", "°", 0));
    int writes = 0;
    slider->onChange = [&](float) { ++writes; };
    slider->setRange(-180, 180);
    slider->setValue(400);
    host.show();
    EXPECT_EQ(slider->readoutText(), "400°");
    EXPECT_EQ(slider->slider()->knobCentre(400), slider->slider()->knobCentre(180));
    slider->setRange(-90, 90);
    slider->setValue(400);
    test::drainEvents();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(slider->value(), 400.0f);

    // An empty range disables the slider and still writes nothing.
    slider->setRange(10, 5);
    EXPECT_FALSE(slider->slider()->isEnabled());
    QTest::mouseClick(slider->slider(), Qt::LeftButton);
    EXPECT_EQ(writes, 0);
}

TEST(ValueSlider, KeysStepByTheReadoutsLastDigit)
{
    Host host;
    auto* slider = host.add(new ValueSlider("Line Height", "", 2));
    slider->setRange(0, 3);
    slider->setValue(1);
    std::vector<float> writes;
    slider->onChange = [&](float v) {
        writes.push_back(v);
        slider->setValue(v);
    };
    host.show();
    EXPECT_EQ(slider->slider()->focusPolicy(), Qt::TabFocus);
    slider->slider()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slider->slider(), Qt::Key_Right);
    QTest::keyClick(slider->slider(), Qt::Key_PageUp);
    QTest::keyClick(slider->slider(), Qt::Key_End);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_NEAR(writes[0], 1.01f, 1e-6);
    EXPECT_NEAR(writes[1], 1.11f, 1e-5);
    EXPECT_EQ(writes[2], 3.0f);
    EXPECT_EQ(slider->readoutText(), "3.00");

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider->slider());
    ASSERT_TRUE(accessible && accessible->valueInterface());
    EXPECT_EQ(accessible->text(QAccessible::Name), "Line Height");
    EXPECT_EQ(accessible->text(QAccessible::Value), "3.00");
    EXPECT_EQ(accessible->valueInterface()->maximumValue().toDouble(), 3.0);
    accessible->valueInterface()->setCurrentValue(0.5);
    EXPECT_EQ(writes.back(), 0.5f);
}
