#include "support/FocusRingPixels.h"
#include "support/TestSupport.h"
#include "ui/Appearance.h"
#include "ui/DefaultPushButton.h"
#include "ui/PanelPainting.h"
#include "ui/PresetSwatch.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

const Appearance appearances[] = { Appearance::light, Appearance::dark };
const char* appearanceName(Appearance appearance) { return appearance == Appearance::dark ? "dark" : "light"; }

QImage windowPicture(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect placeOf(const QWidget* widget, const QWidget& window)
{
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

// Sends Tab where the keys are until `target` has them.
bool tabToControl(QWidget& window, QWidget* target)
{
    for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// The face of a push button in a dialog: its rectangle less the room Qt keeps around it.
QRect faceOf(const QPushButton* button, const QWidget& window)
{
    const int room = int(focusRingOutset);
    return placeOf(button, window).adjusted(room, room, -room, -room);
}

class RestoreAppearance : public testing::Test {
protected:
    ~RestoreAppearance() override { AppearanceMonitor::shared().force(Appearance::light); }
};

using FocusRingPixels = RestoreAppearance;

} // namespace

// In a dialog only the button with the keys shows a ring, outside its face with a gap of the
// background between: Cancel's ring leaves the default button's accent face alone, and the
// default button's ring stands apart from its face, light and dark.
TEST_F(FocusRingPixels, OnlyTheDialogButtonWithTheKeysShowsARingOutsideItsFace)
{
    for (const Appearance appearance : appearances) {
        SCOPED_TRACE(appearanceName(appearance));
        AppearanceMonitor::shared().force(appearance);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit;
        layout->addWidget(field);
        auto* row = new QHBoxLayout;
        auto* cancel = new QPushButton("Cancel");
        auto* create = new DefaultPushButton("Create");
        row->addWidget(cancel);
        row->addWidget(create);
        layout->addLayout(row);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();

        const auto ringAround = [&](const QPushButton* button, const QImage& picture) {
            return focusRingPixels(picture, placeOf(button, dialog), faceOf(button, dialog));
        };
        QImage picture = windowPicture(dialog);
        EXPECT_EQ(ringAround(cancel, picture), 0);
        EXPECT_EQ(ringAround(create, picture), 0);

        ASSERT_TRUE(tabToControl(dialog, cancel));
        picture = windowPicture(dialog);
        EXPECT_GT(ringAround(cancel, picture), 2 * (cancel->width() + cancel->height())) << "a ring all round Cancel";
        EXPECT_EQ(ringAround(create, picture), 0) << "the default button shows no second ring";

        ASSERT_TRUE(tabToControl(dialog, create));
        picture = windowPicture(dialog);
        EXPECT_EQ(ringAround(cancel, picture), 0);
        EXPECT_GT(ringAround(create, picture), 2 * (create->width() + create->height())) << "a ring all round the default button";
        // Along each side: the face's accent, then a pixel of the background, then the ring.
        const QRect face = faceOf(create, dialog);
        const QColor background = dialog.palette().color(QPalette::Window);
        const QPoint middle = face.center();
        for (const auto& [edge, outward] : { std::pair { QPoint(face.left(), middle.y()), QPoint(-1, 0) }, std::pair { QPoint(face.right(), middle.y()), QPoint(1, 0) },
                 std::pair { QPoint(middle.x(), face.top()), QPoint(0, -1) }, std::pair { QPoint(middle.x(), face.bottom()), QPoint(0, 1) } }) {
            EXPECT_EQ(picture.pixelColor(edge + outward), background) << edge.x() << "," << edge.y();
            EXPECT_EQ(focusRingPixels(picture, QRect(edge + 2 * outward, QSize(1, 1))), 1) << edge.x() << "," << edge.y();
        }
    }
}

// A tool button and a check box reached by Tab show the ring, two pixels wide all round; without
// the keys they show none.
TEST_F(FocusRingPixels, ToolButtonsAndCheckBoxesShowARingAllRound)
{
    for (const Appearance appearance : appearances) {
        SCOPED_TRACE(appearanceName(appearance));
        AppearanceMonitor::shared().force(appearance);
        QWidget window;
        window.setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(&window);
        auto* field = new QLineEdit;
        auto* tool = new QToolButton;
        tool->setAutoRaise(true);
        tool->setText("Export…");
        tool->setFocusPolicy(Qt::TabFocus);
        auto* box = new QCheckBox;
        layout->addWidget(field);
        layout->addWidget(tool);
        layout->addWidget(box);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        for (QWidget* control : std::initializer_list<QWidget*> { tool, box }) {
            SCOPED_TRACE(control->metaObject()->className());
            QRect mark = placeOf(control, window);
            if (control == box)
                mark = QRect(mark.topLeft(), QSize(mark.height(), mark.height())).intersected(mark);
            EXPECT_EQ(focusRingPixels(windowPicture(window), mark), 0);
            ASSERT_TRUE(tabToControl(window, control));
            const int around = 2 * (mark.width() + mark.height()) - 8;
            EXPECT_GE(focusRingPixels(windowPicture(window), mark), int(around * 1.5)) << mark.width() << "×" << mark.height();
        }
    }
}

// A swatch that is selected and has the keys shows the selection on its edge and the ring
// outside it, where the selected swatch without the keys shows the background.
TEST_F(FocusRingPixels, ASelectedSwatchWithTheKeysShowsTheRingOutsideTheSelection)
{
    for (const Appearance appearance : appearances) {
        SCOPED_TRACE(appearanceName(appearance));
        AppearanceMonitor::shared().force(appearance);
        QWidget window;
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        layout->addWidget(field);
        auto* grid = new QWidget;
        auto* gridLayout = new QGridLayout(grid);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setSpacing(4);
        auto* first = new PresetSwatch("Blue", QColor(0x34, 0x78, 0xF6));
        auto* second = new PresetSwatch("Red", QColor(0xE0, 0x40, 0x40));
        gridLayout->addWidget(first, 0, 0);
        gridLayout->addWidget(second, 0, 1);
        layout->addWidget(grid);
        second->setSelected(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        const QRect face = second->face().translated(second->mapTo(&window, QPoint(0, 0))).toAlignedRect();
        const QRect around = face.adjusted(-4, -4, 4, 4);
        const QImage before = windowPicture(window);
        EXPECT_EQ(focusRingPixels(before, around, face), 0);
        ASSERT_TRUE(tabToControl(window, first));
        QTest::keyClick(first, Qt::Key_Right);
        ASSERT_EQ(QApplication::focusWidget(), second);
        const QImage after = windowPicture(window);
        EXPECT_GT(focusRingPixels(after, around, face), 3 * face.width()) << "a ring round the selected swatch";
        // The selection's accent edge is untouched.
        const QPoint edge(face.center().x(), face.top());
        EXPECT_EQ(after.pixelColor(edge), before.pixelColor(edge));
        EXPECT_EQ(after.pixelColor(edge + QPoint(0, 1)), before.pixelColor(edge + QPoint(0, 1)));
    }
}
