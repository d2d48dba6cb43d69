#include "ui/ColorConversions.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/ColorWell.h"
#include "ui/Popover.h"
#include "ui/PresetSwatch.h"
#include "ui/ScriptedDialogs.h"
#include "ui/SidebarEmptyCard.h"
#include "ui/PanelIconButton.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

const std::vector<NamedColor> presets {
    { "White", { 1, 1, 1 } },
    { "Black", { 0, 0, 0 } },
    { "Blue", colorFromHex(0x007AFF) },
};

struct PickerHost {
    PickerHost()
        : picker(presets, "Custom", { 3, 4 }, &window)
    {
        window.resize(260, 200);
        auto* layout = new QVBoxLayout(&window);
        picker.addTo(layout);
        picker.onChange = [this](Color c) {
            picks.push_back(c);
            current = c;
            picker.setColor(c);
        };
        // What Cancel runs puts back the colour from when the dialog opened.
        picker.onBeginEditing = [this] {
            ++editings;
            return [this, before = current] {
                ++cancels;
                current = before;
                picker.setColor(before);
            };
        };
        picker.setColor(presets[1].color);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    ColorSwatchPicker picker;
    std::vector<Color> picks;
    Color current = presets[1].color;
    int editings = 0;
    int cancels = 0;
};

} // namespace

TEST(ColorSwatchPicker, SelectsTheExactPresetAndReportsEveryClick)
{
    PickerHost host;
    EXPECT_TRUE(host.picker.swatch(1)->isSelected());
    EXPECT_EQ(host.picker.nameLabel()->text(), "Black");

    QTest::mouseClick(host.picker.swatch(1), Qt::LeftButton);
    EXPECT_EQ(host.picks.size(), 1u);
    QTest::mouseClick(host.picker.swatch(2), Qt::LeftButton);
    EXPECT_TRUE(host.picker.swatch(2)->isSelected());
    EXPECT_FALSE(host.picker.swatch(1)->isSelected());

    host.picker.setColor(Color(0.5f, 0.5f, 0.5f));
    for (int i = 0; i < host.picker.swatchCount(); ++i)
        EXPECT_FALSE(host.picker.swatch(i)->isSelected());
    EXPECT_EQ(host.picker.nameLabel()->text(), "#808080");

    // Arrows move focus through the grid.
    host.picker.swatch(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(host.picker.swatch(0), Qt::Key_Right);
    EXPECT_TRUE(host.picker.swatch(1)->hasFocus());
}

TEST(ColorSwatchPicker, DisabledSwatchesAndWellAreDimmedLikeTheOtherControls)
{
    PickerHost host;
    // The middle of the blue swatch and of the well's chip, as the window shows them.
    auto colours = [&] {
        const QImage picture = host.window.grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        auto at = [&](QWidget* widget, QPoint point) {
            const QPoint inWindow = widget->mapTo(&host.window, point);
            return picture.pixelColor(int(inWindow.x() * scale), int(inWindow.y() * scale));
        };
        ColorWell* well = host.picker.well();
        return std::pair(at(host.picker.swatch(2), host.picker.swatch(2)->rect().center()),
            at(well, QPoint(well->width() - 19, well->height() / 2)));
    };
    const auto [swatch, chip] = colours();
    host.picker.grid()->setEnabled(false);
    host.picker.customRow()->setEnabled(false);
    const auto [dimmedSwatch, dimmedChip] = colours();
    const QColor background = host.window.palette().color(QPalette::Window);
    // Half way to the background, or near it.
    auto distance = [](QColor a, QColor b) { return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()); };
    EXPECT_LT(distance(dimmedSwatch, background), distance(swatch, background) * 3 / 4);
    EXPECT_LT(distance(dimmedChip, background), distance(chip, background) * 3 / 4);
}

TEST(ColorWell, ReportsLiveChangesAndCancelRunsWhatItsHostGaveAsItOpened)
{
    PickerHost host;
    ColorWell* well = host.picker.well();
    QTest::mouseClick(well, Qt::LeftButton);
    QColorDialog* dialog = well->dialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(host.editings, 1);

    dialog->setCurrentColor(QColor(255, 0, 0));
    dialog->setCurrentColor(QColor(0, 255, 0));
    ASSERT_EQ(host.picks.size(), 2u);
    EXPECT_EQ(host.picks[0], Color(1, 0, 0));
    EXPECT_EQ(host.picks[1], Color(0, 1, 0));

    // A change made elsewhere while the dialog is open moves the dialog and reports nothing.
    host.picker.setColor(Color(0, 0, 1));
    EXPECT_EQ(dialog->currentColor(), QColor(0, 0, 255));
    ASSERT_EQ(host.picks.size(), 2u);

    // Cancel reports no colour of its own: the host puts back what it had.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(host.picks.size(), 2u);
    EXPECT_TRUE(host.picker.swatch(1)->isSelected());
    EXPECT_FALSE(well->dialog());

    // OK keeps the picked colour and runs nothing.
    QTest::mouseClick(well, Qt::LeftButton);
    dialog = well->dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(host.editings, 2);
    dialog->setCurrentColor(QColor(255, 0, 0));
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(host.current, Color(1, 0, 0));
    EXPECT_FALSE(well->dialog());
}

TEST(ColorWell, ClosesItsDialogWithoutWritingWhenHiddenOrDestroyed)
{
    PickerHost host;
    ColorWell* well = host.picker.well();
    QTest::mouseClick(well, Qt::LeftButton);
    QPointer<QColorDialog> dialog = well->dialog();
    ASSERT_TRUE(dialog);
    dialog->setCurrentColor(QColor(255, 0, 0));
    const std::size_t before = host.picks.size();
    host.picker.customRow()->hide();
    test::drainEvents();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(host.picks.size(), before);

    host.picker.customRow()->show();
    QTest::mouseClick(well, Qt::LeftButton);
    dialog = well->dialog();
    ASSERT_TRUE(dialog);
    delete host.picker.customRow();
    test::drainEvents();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(host.picks.size(), before);
    EXPECT_EQ(host.cancels, 0);
}

TEST(Popover, PointsAtItsControlClosesOnEscapeAndReturnsFocus)
{
    QWidget window;
    window.resize(500, 300);
    auto* field = new QLineEdit(&window);
    field->setGeometry(300, 100, 120, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(test::spinUntil([&] { return field->hasFocus(); }));

    Popover popover;
    auto* inner = new QLineEdit;
    popover.setContent(inner);
    bool closed = false;
    QObject::connect(&popover, &Popover::closed, [&] { closed = true; });
    popover.showFor(field, Popover::Placement::leading);
    ASSERT_TRUE(test::spinUntil([&] { return popover.isVisible(); }));
    // On the leading side, the arrow's tip at the control's edge and middle.
    const QPoint fieldLeft = field->mapToGlobal(QPoint(0, field->height() / 2));
    EXPECT_LE(popover.geometry().right(), fieldLeft.x());
    EXPECT_NEAR(popover.arrowTip().x(), fieldLeft.x(), 2);
    EXPECT_NEAR(popover.arrowTip().y(), fieldLeft.y(), 2);
    EXPECT_TRUE(inner->hasFocus());

    QTest::keyClick(inner, Qt::Key_Escape);
    EXPECT_FALSE(popover.isVisible());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(test::spinUntil([&] { return field->hasFocus(); }));

    popover.showFor(field, Popover::Placement::below);
    ASSERT_TRUE(test::spinUntil([&] { return popover.isVisible(); }));
    EXPECT_GE(popover.geometry().top(), field->mapToGlobal(QPoint(0, field->height())).y());
    // A click outside closes it too.
    closed = false;
    QTest::mouseClick(popover.windowHandle(), Qt::LeftButton, {}, QPoint(-40, -40));
    EXPECT_TRUE(test::spinUntil([&] { return !popover.isVisible(); }));
    EXPECT_TRUE(closed);
}

TEST(Dialogs, TheScriptedDoubleAnswersRequestsLater)
{
    ScriptedDialogs dialogs;
    std::optional<QString> folder = QString("unset");
    Dialogs::shared().chooseFolder(nullptr, "Export Scenes", "Export", "Choose where the images go.", [&](std::optional<QString> path) { folder = path; });
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().kind, ScriptedDialogs::Kind::chooseFolder);
    EXPECT_EQ(dialogs.pending().title, "Export Scenes");
    EXPECT_EQ(dialogs.pending().suggested, "Export");
    EXPECT_EQ(dialogs.pending().message, "Choose where the images go.");
    dialogs.answerPath(std::nullopt);
    EXPECT_FALSE(folder);

    MessageAnswer answer;
    MessageRequest request;
    request.text = "Delete?";
    request.offersSuppression = true;
    Dialogs::shared().showMessage(nullptr, request, [&](MessageAnswer a) { answer = a; });
    EXPECT_TRUE(dialogs.pending().messageRequest.offersSuppression);
    dialogs.answerMessage({ 0, true });
    EXPECT_EQ(answer.button, 0);
    EXPECT_TRUE(answer.suppress);
}

TEST(SidebarEmptyCard, WrapsItsMessageAndRunsItsAction)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    int runs = 0;
    auto* card = new SidebarEmptyCard("No collections yet",
        "Collections hold texts and images, like titles and screenshots, for your scenes to use.", "New Collection",
        [&] { ++runs; }, new CollectionIllustration);
    layout->addWidget(card);
    window.setFixedWidth(220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(card->messageLabel()->wordWrap());
    QLabel* message = card->messageLabel();
    // Every line of the wrapped message is shown, even though the window took its height from hints.
    EXPECT_TRUE(test::spinUntil([&] { return message->height() >= message->heightForWidth(message->width()); }));
    EXPECT_GE(message->height(), 3 * QFontMetrics(message->font()).lineSpacing());
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(card->actionButton()->accessibleName(), "New Collection");
}

TEST(Dialogs, MessagesArePlainTextAndOfferToStaySilent)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MessageRequest request;
    request.text = "<b>Tips & Tricks</b>";
    request.buttons = { { "Delete & Close", MessageButton::Role::destructive }, { "Cancel", MessageButton::Role::cancel } };
    request.offersSuppression = true;
    std::optional<MessageAnswer> answer;
    QtDialogs().showMessage(&window, request, [&](MessageAnswer a) { answer = a; });
    QMessageBox* box = window.findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    ASSERT_TRUE(box->checkBox());
    EXPECT_EQ(box->checkBox()->text(), "Do not show this message again");
    EXPECT_FALSE(answer); // the request returns at once; the answer comes with the click
    box->checkBox()->setChecked(true);
    QAbstractButton* destroy = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == "Delete && Close")
            destroy = button;
    }
    ASSERT_TRUE(destroy);
    QTest::mouseClick(destroy, Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->button, 0);
    EXPECT_TRUE(answer->suppress);
}

TEST(Dialogs, SavingAddsTheDefaultSuffixBeforeTheDialogChecksTheFile)
{
    // The dialog asks before replacing a file only when it knows the whole name: "Home" typed
    // for a PNG must become "Home.png" inside the dialog, not after it.
    test::TemporaryDirectory temp;
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::optional<std::optional<QString>> answer;
    QtDialogs().saveFile(&window, "Export", QString::fromStdString((temp.path() / "Home").string()), "PNG Image (*.png)", "png",
                         [&](std::optional<QString> path) { answer = path; });
    QFileDialog* dialog = window.findChild<QFileDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->defaultSuffix(), "png");
    static_cast<QDialog*>(dialog)->accept(); // the dialog's own accept, as its Save button runs it
    ASSERT_TRUE(test::spinUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(*answer);
    EXPECT_EQ(QFileInfo(**answer).fileName(), "Home.png");
}

TEST(Popover, StaysOnTheScreenByTakingTheOtherSide)
{
    QWidget window;
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().topLeft().x(), 100, 300, 200);
    auto* button = new QLineEdit(&window);
    button->setGeometry(0, 80, 60, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Popover popover;
    auto* content = new QLabel("Wide content that needs room");
    content->setFixedWidth(200);
    popover.setContent(content);
    popover.showFor(button, Popover::Placement::leading);
    ASSERT_TRUE(test::spinUntil([&] { return popover.isVisible(); }));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(popover.geometry())) << popover.geometry().x();
    EXPECT_GE(popover.geometry().left(), button->mapToGlobal(QPoint(button->width(), 0)).x());
    popover.close();
}
