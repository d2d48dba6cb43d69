/*
 * Checks the mapping from a key and its modifiers to a nudge in pixels, through both the plain
 * overload and the one taking a key event.
 */
#include "canvas/NudgeOffset.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace tolvo {
namespace {

// An expected nullopt means that the key is not a nudge, which differs from a move by zero.
struct NudgeCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Size> expected;
};

TEST(NudgeOffset, ArrowsMoveOnePixelOrTenWithShiftAndLeaveOtherModifiersAlone)
{
    // Y grows downwards, so Up is negative. Shift multiplies the step by ten, but Shift with
    // Control gives no nudge at all.
    const std::vector<NudgeCase> cases {
        { Qt::Key_Left, Qt::NoModifier, Size { -1, 0 } },
        { Qt::Key_Right, Qt::NoModifier, Size { 1, 0 } },
        { Qt::Key_Up, Qt::NoModifier, Size { 0, -1 } },
        { Qt::Key_Down, Qt::NoModifier, Size { 0, 1 } },
        { Qt::Key_Right, Qt::ShiftModifier, Size { 10, 0 } },
        { Qt::Key_Up, Qt::ShiftModifier, Size { 0, -10 } },
        // Arrows of the number pad arrive with the keypad flag.
        { Qt::Key_Left, Qt::KeypadModifier, Size { -1, 0 } },
        { Qt::Key_Right, Qt::AltModifier, std::nullopt },
        { Qt::Key_Right, Qt::ControlModifier, std::nullopt },
        { Qt::Key_Right, Qt::MetaModifier, std::nullopt },
        { Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, std::nullopt },
        { Qt::Key_A, Qt::NoModifier, std::nullopt },
        { Qt::Key_PageDown, Qt::NoModifier, std::nullopt },
    };
    for (const NudgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers.toInt());
        EXPECT_EQ(nudgeOffset(c.key, c.modifiers), c.expected);
        // The event carries the text "x" even for arrows, so the result has to come from the key
        // and modifiers alone.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("x"));
        EXPECT_EQ(nudgeOffset(event), c.expected);
    }
}

} // namespace
} // namespace tolvo
