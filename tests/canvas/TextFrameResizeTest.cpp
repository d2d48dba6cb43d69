/*
 * Checks the geometry behind resizing a text box, without widgets or events. textFrameHandleCenter
 * places a handle in points, resizedTextFrame turns a drag into a new frame in scene pixels, and
 * setTextFrame writes such a frame to a layer as a size and a centre.
 */
#include "canvas/TextFrameResize.h"
#include "model/TextLayer.h"

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// The two numbers say which edge a handle moves on x and on y: -1 is the left or top edge, 1 the
// right or bottom edge, and 0 leaves that axis alone.
constexpr TextFrameHandle topLeft { -1, -1 }, top { 0, -1 }, left { -1, 0 }, right { 1, 0 }, bottom { 0, 1 }, bottomRight { 1, 1 };

} // namespace

TEST(TextFrameResize, HandlesSitOnTheCornersAndEdgeMiddlesAtTheZoom)
{
    // Spans (100, 200) to (400, 300), so at zoom 0.5 the right handle sits at (400 * 0.5, 250 *
    // 0.5) = (200, 125).
    const Rect frame(100, 200, 300, 100);
    struct Case {
        TextFrameHandle handle;
        Point center;
    } cases[] = {
        { topLeft, { 50, 100 } }, { top, { 125, 100 } }, { right, { 200, 125 } }, { bottomRight, { 200, 150 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(textFrameHandleCenter(frame, c.handle, 0.5), c.center) << c.handle.fx << "," << c.handle.fy;
    EXPECT_EQ(textFrameHandles.size(), 8u);
    EXPECT_EQ(textFrameHandles[0], topLeft);
    EXPECT_EQ(textFrameHandles[7], bottomRight);
}

TEST(TextFrameResize, TheDraggedEdgesFollowThePointerAndTheOppositeOnesStay)
{
    // A dragged edge stops 20 pixels short of the opposite one: the left edge pushed past the
    // right edge at 400 ends at 380, and the top pushed past the bottom at 300 ends at 280.
    // Movement along an axis the handle does not control is ignored, such as the 37 on the right
    // edge.
    const Rect start(100, 200, 300, 100);
    struct Case {
        const char* what;
        TextFrameHandle handle;
        Size translation; // points
        double zoom;
        Rect expected;
    } cases[] = {
        // 100 points at zoom 0.5 are 200 scene pixels: 300 wide becomes 100, the left edge stays.
        { "right edge 100 points in at zoom 0.5", right, { -100, 0 }, 0.5, Rect(100, 200, 100, 100) },
        { "right edge past the left edge", right, { -400, 37 }, 0.5, Rect(100, 200, 20, 100) },
        { "left edge past the right edge", left, { 1000, 0 }, 1, Rect(380, 200, 20, 100) },
        { "top edge down past the bottom", top, { 0, 500 }, 1, Rect(100, 280, 300, 20) },
        { "bottom edge out", bottom, { 9, 30 }, 0.25, Rect(100, 200, 300, 220) },
        { "corner changes both sides", topLeft, { -10, -20 }, 0.5, Rect(80, 160, 320, 140) },
        { "corner outwards has no upper limit", bottomRight, { 4000, 4000 }, 1, Rect(100, 200, 4300, 4100) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(resizedTextFrame(start, c.handle, c.translation, c.zoom), c.expected) << c.what;
}

TEST(TextFrameResize, SettingAFrameChangesOnlyTheBoxAndTheCentre)
{
    TextContent content;
    content.width = 300;
    content.height = 100;
    content.fontSize = 64;
    content.lineHeight = 1.3f;
    content.letterSpacing = 2;
    TextLayer layer(UUID(), content, glm::vec2(250, 250));

    // The right edge handle: one dimension and one centre coordinate.
    setTextFrame(layer, Rect(100, 200, 100, 100));
    EXPECT_EQ(layer.content.peek().width, 100.0f);
    EXPECT_EQ(layer.content.peek().height, 100.0f);
    // The new box is centred at 100 + 50 = 150; y stays 250 because the height did not change.
    EXPECT_EQ(layer.center.peek(), glm::vec2(150, 250));

    // A corner: both dimensions and both coordinates; the type stays as it was.
    setTextFrame(layer, Rect(80, 160, 320, 140));
    // Copies the original content and changes just the two sizes, so comparing the whole value
    // also shows that font size, line height and letter spacing were kept.
    TextContent expected = content;
    expected.width = 320;
    expected.height = 140;
    EXPECT_EQ(layer.content.peek(), expected);
    EXPECT_EQ(layer.center.peek(), glm::vec2(240, 230));
}
