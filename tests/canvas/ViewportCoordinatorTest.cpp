/*
 * Checks which model changes make the viewport of one scene ask for a new picture. A
 * ViewportCoordinator is given the document, a scene id and a callback; the tests change the
 * project, drain pending events and then look at how often the callback ran. A change counts when
 * it alters what the scene's picture shows, not when it touches names, locks or the selection.
 */
#include "ViewportFixture.h"
#include "canvas/ViewportCoordinator.h"

#include <gtest/gtest.h>

namespace tolvo {
namespace {

ImageAsset placeholderImage()
{
    // Both pointers stay null: the tests count redraw requests and draw nothing.
    return ImageAsset { UUID(), nullptr, "screen.png", nullptr, "png" };
}

struct RedrawCase {
    const char* change;
    std::function<void(test::ViewportProject&)> apply;
    bool redraws;
    // What holds before the change.
    std::function<void(test::ViewportProject&)> prepare = [](auto&) {};
};

void startEditing(test::ViewportProject& project)
{
    project.headline(0).isEditing.set(true);
}

TEST(ViewportCoordinator, RedrawsForWhatThePictureShowsAndNothingElse)
{
    // The last column says whether at least one redraw is expected. An optional function after it
    // sets up the state beforehand, as for typing, which needs the headline to be in editing
    // already.
    const std::vector<RedrawCase> cases {
        { "rename a layer", [](auto& p) { p.document->renameLayer(p.device(0).id, *p.scene(0), "Hero"); }, false },
        { "rename the scene", [](auto& p) { p.scene(0)->name.set("Intro"); }, false },
        { "select a layer", [](auto& p) { p.document->selectLayer(p.scene(0)->layers()[1], *p.scene(0)); }, false },
        { "lock a layer", [](auto& p) { p.device(0).isLocked.set(true); }, false },
        { "set the marquee", [](auto& p) { p.scene(0)->marquee.set(Rect(0, 0, 10, 10)); }, false },
        { "type while editing in place", [](auto& p) {
             TextContent content = p.headline(0).content.get();
             content.text = "Typed";
             p.headline(0).content.set(content);
         }, false, startEditing },
        { "change another scene", [](auto& p) { p.device(1).transform.set({ { 0.5f, 0, 0 }, {} }); }, false },
        { "move a device", [](auto& p) { p.device(0).transform.set({ { 0.5f, 0, 0 }, {} }); }, true },
        { "hide a layer", [](auto& p) { p.headline(0).isVisible.set(false); }, true },
        { "end an edit", [](auto& p) { p.headline(0).isEditing.set(false); }, true, startEditing },
        { "change the background", [](auto& p) { p.scene(0)->background.set(SceneBackground::color({ 1, 0, 0 })); }, true },
        { "move the headline", [](auto& p) { p.headline(0).center.set({ 10, 10 }); }, true },
        { "replace the scenes (an undo)", [](auto& p) { p.document->scenes.set(p.document->scenes.get()); }, true },
    };
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.change);
        test::ViewportProject project;
        // Runs before the coordinator exists, so the preparation itself cannot be counted as a
        // redraw.
        c.prepare(project);
        int redraws = 0;
        // Watches the first scene alone, which is why moving the second scene's device must not
        // call back.
        ViewportCoordinator coordinator(*project.document, project.scene(0)->id, [&] { ++redraws; });
        c.apply(project);
        // Requests come through the event queue, so a check without this could pass simply because
        // nothing had arrived yet.
        test::drainEvents();
        // The coordinator's own count must agree with the calls that reached the callback.
        EXPECT_EQ(coordinator.redrawCount(), redraws);
        EXPECT_EQ(redraws > 0, c.redraws);
    }
}

TEST(ViewportCoordinator, AHiddenLayerChangesNothingUntilItShowsAgain)
{
    test::ViewportProject project;
    project.device(0).isVisible.set(false);
    int redraws = 0;
    ViewportCoordinator coordinator(*project.document, project.scene(0)->id, [&] { ++redraws; });
    project.device(0).transform.set({ { 0.5f, 0, 0 }, {} });
    test::drainEvents();
    EXPECT_EQ(redraws, 0);
    project.device(0).isVisible.set(true);
    test::drainEvents();
    // Showing the layer asks for one redraw, which covers the move made while it was hidden.
    EXPECT_EQ(redraws, 1);
}

TEST(ViewportCoordinator, ALinkedScreenRedrawsForTheLinksImageAndForItsOwnWhileTheLinkHasNone)
{
    test::ViewportProject project;
    DeviceLayer& device = project.device(0);
    // Set before the coordinator is created, so the change of source adds nothing to the count.
    device.screenSource.set(ScreenSource::linked);
    int redraws = 0;
    ViewportCoordinator coordinator(*project.document, project.scene(0)->id, [&] { ++redraws; });
    const ImageAsset image = placeholderImage();
    device.screenImage.set(image);
    test::drainEvents();
    // The link has no image yet, so the device's own screenshot is what the picture shows and
    // changing it counts.
    EXPECT_EQ(redraws, 1);
    device.linkedScreenImage.set(placeholderImage());
    test::drainEvents();
    EXPECT_EQ(redraws, 2);
    // The link supplies the picture now, so the device's own screenshot is not shown.
    device.screenImage.set(placeholderImage());
    test::drainEvents();
    EXPECT_EQ(redraws, 2);
}

} // namespace
} // namespace tolvo
