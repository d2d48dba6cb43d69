#include "ui/EditCommandTarget.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace tolvo {
namespace {

class RecordingTarget : public QWidget, public EditCommandTarget {
public:
    bool canPerformEditCommand(EditCommand command) const override { return command != EditCommand::paste; }
    void performEditCommand(EditCommand command) override { performed.push_back(command); }
    std::vector<EditCommand> performed;
};

TEST(EditCommandTarget, TheFocusWidgetOrItsNearestTargetAncestorAnswers)
{
    RecordingTarget target;
    auto* child = new QWidget(&target);
    EXPECT_EQ(editCommandTarget(child), &target);
    EXPECT_EQ(editCommandTarget(&target), &target);
    EXPECT_EQ(editCommandTarget(nullptr), nullptr);

    EXPECT_TRUE(canPerformEditCommand(child, EditCommand::copy));
    EXPECT_FALSE(canPerformEditCommand(child, EditCommand::paste));
    performEditCommand(child, EditCommand::copy);
    // A disabled item does nothing.
    performEditCommand(child, EditCommand::paste);
    EXPECT_EQ(target.performed, std::vector<EditCommand> { EditCommand::copy });

    QWidget plain;
    EXPECT_EQ(editCommandTarget(&plain), nullptr);
    EXPECT_FALSE(canPerformEditCommand(&plain, EditCommand::selectAll));
}

TEST(EditCommandTarget, AFieldInsideATargetKeepsItsTextCommands)
{
    RecordingTarget target;
    auto* field = new QLineEdit(QStringLiteral("Headline"), &target);
    EXPECT_FALSE(canPerformEditCommand(field, EditCommand::copy));
    performEditCommand(field, EditCommand::selectAll);
    EXPECT_EQ(field->selectedText(), QStringLiteral("Headline"));
    performEditCommand(field, EditCommand::copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Headline"));
    EXPECT_TRUE(target.performed.empty());
}

TEST(EditCommandTarget, StandardKeysNameTheirCommands)
{
    auto command = [](int key, Qt::KeyboardModifiers modifiers) {
        return editCommandForKey(QKeyEvent(QEvent::KeyPress, key, modifiers));
    };
    EXPECT_EQ(command(Qt::Key_C, Qt::ControlModifier), EditCommand::copy);
    EXPECT_EQ(command(Qt::Key_X, Qt::ControlModifier), EditCommand::cut);
    EXPECT_EQ(command(Qt::Key_V, Qt::ControlModifier), EditCommand::paste);
    EXPECT_EQ(command(Qt::Key_A, Qt::ControlModifier), EditCommand::selectAll);
    EXPECT_EQ(command(Qt::Key_C, Qt::NoModifier), std::nullopt);
    EXPECT_EQ(command(Qt::Key_Right, Qt::NoModifier), std::nullopt);
}

} // namespace
} // namespace tolvo
