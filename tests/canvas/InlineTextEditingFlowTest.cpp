/*
 * Drives the viewport and the inline editor together with simulated window events, from the
 * double-click that starts editing to the stored text and the returned keyboard. The viewport
 * marks a layer as editing, the fixture answers by building the editor over it, and what is typed
 * lands in the layer's content. The artboard must be exposed before a test sends events, since
 * they go through its window handle.
 */
#include "OverlayFixture.h"
#include "canvas/InlineTextEditor.h"
#include "canvas/ViewportInputView.h"

#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The scene's input surface on the stand-in artboard; an inline editor is made, as the artboard
// makes it, for the layer that the surface starts editing.
struct FlowFixture : OverlayFixture {
    FlowFixture()
        : input(*document, scene().id, &artboard)
    {
        input.setGeometry(artboard.rect());
        artboard.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&artboard));
        artboard.activateWindow();
    }

    // The click goes to the window, so Qt picks the widget under the point. The editor is made
    // only if a layer is then being edited, so a refused double-click leaves it null.
    void doubleClick(QPoint point)
    {
        QWindow* window = artboard.windowHandle();
        QTest::mouseDClick(window, Qt::LeftButton, {}, point);
        drainEvents();
        const std::vector<UUID> editing = editingTextLayerIDs(scene());
        if (!editing.empty() && !editor) {
            editor = std::make_unique<InlineTextEditor>(*document, scene().id, editing.front(), zoom, &artboard);
            editor->setFocusReturnTarget(&input);
            editor->show();
            drainEvents();
        }
    }

    // Both widgets are destroyed before the base class's artboard, their parent, and the editor
    // goes before the input it returns the focus to.
    ViewportInputView input;
    std::unique_ptr<InlineTextEditor> editor;
};

} // namespace

TEST(InlineTextEditingFlow, DoubleClickTypeReturnAndTheViewportHasTheKeyboardAgain)
{
    FlowFixture f;
    f.doubleClick(QPoint(165, 125)); // the middle of the headline's box
    ASSERT_TRUE(f.headline().isEditing.get());
    ASSERT_TRUE(f.editor);
    EXPECT_TRUE(f.editor->field()->hasFocus());

    QTest::keyClicks(f.editor->field(), " today");
    QTest::keyClick(f.editor->field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(f.editor->field(), "and tomorrow");
    EXPECT_EQ(f.headline().content.get().text, "Ship faster today\nand tomorrow");

    QTest::keyClick(f.editor->field(), Qt::Key_Return);
    EXPECT_FALSE(f.headline().isEditing.get());
    EXPECT_TRUE(f.input.hasFocus());
    f.settle();
    // Settling advances the manual clock by a second, which closes the burst: the typing and the
    // line break make one undo step.
    EXPECT_EQ(f.undo->undoCount(), 1u);
}

TEST(InlineTextEditingFlow, AClickElsewhereInTheSceneEndsTheEditing)
{
    FlowFixture f;
    f.doubleClick(QPoint(165, 125));
    ASSERT_TRUE(f.editor);
    QTest::keyClicks(f.editor->field(), "!");
    // The box covers x 27.5 to 302.5 and y 90 to 160, so this point is on the 330 × 717 artboard
    // but outside the field.
    QTest::mouseClick(f.artboard.windowHandle(), Qt::LeftButton, {}, QPoint(20, 690));
    drainEvents();
    EXPECT_FALSE(f.headline().isEditing.get());
    EXPECT_EQ(f.headline().content.get().text, "Ship faster!");
    EXPECT_FALSE(f.editor->field()->isVisible());
}

TEST(InlineTextEditingFlow, InAnotherModeADoubleClickOnAnUnlinkedTextWaitsForTheConfirmation)
{
    FlowFixture f;
    f.enterSecondMode();
    f.doubleClick(QPoint(165, 125));
    EXPECT_FALSE(f.headline().isEditing.get());
    EXPECT_FALSE(f.editor);
    EXPECT_TRUE(f.document->pendingFork.get());
}
