/*
 * Opens a project window with the inspector column held at its minimum width, then selects the
 * scene, a device and a text in turn and checks that no shown widget reaches past the right edge
 * of the visible area. Events are drained after each selection, so the measurements see the new
 * layout. A widget that sticks out is reported by class, accessible name and enclosing section.
 */
#include "app/EditorView.h"
#include "app/ProjectWindow.h"
#include "inspector/InspectorView.h"
#include "model/MockupDocument.h"
#include "persistence/TolvoFile.h"
#include "support/TestSupport.h"

#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

// The name of a widget and of the section it stands in, for a failure message.
std::string describe(const QWidget* widget)
{
    std::string text = widget->metaObject()->className();
    if (!widget->accessibleName().isEmpty())
        text += " \"" + widget->accessibleName().toStdString() + "\"";
    // The search starts at the parent, so a section that itself sticks out is named only by its
    // own class unless another section encloses it.
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (std::string(up->metaObject()->className()).ends_with("Section"))
            return text + " in " + up->metaObject()->className();
    }
    return text;
}

} // namespace

TEST(InspectorColumn, EverySectionLaysOutWholeAtTheMinimumWidth)
{
    ProjectWindow window(std::make_shared<TolvoFile>());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EditorView* editor = window.editor();
    auto* splitter = editor->findChild<QSplitter*>();
    ASSERT_TRUE(splitter);
    // The 2000 alone exceeds the 1400 px window, so the splitter has to shrink the request; the
    // assertion below confirms where the inspector ended up.
    splitter->setSizes({ EditorView::sidebarIdealWidth, 2000, EditorView::inspectorMinimumWidth });
    test::drainEvents();
    ASSERT_EQ(editor->inspectorColumn()->width(), EditorView::inspectorMinimumWidth);

    MockupDocument& document = *window.document();
    MockupScene& scene = *document.scenes.get().front();
    document.addDeviceLayer();
    document.addTextLayer();
    std::optional<UUID> device;
    std::optional<UUID> text;
    // The conditional picks which variable to assign: a layer that is not a device counts as the
    // text.
    for (const SceneLayer& layer : scene.baseLayers.get())
        (layer.deviceLayer() ? device : text) = layer.id();
    ASSERT_TRUE(device && text);

    auto* inspector = dynamic_cast<InspectorView*>(editor->inspector(EditorMode::scenes));
    ASSERT_TRUE(inspector);
    const std::pair<const char*, std::optional<UUID>> selections[] = { { "scene", std::nullopt }, { "device", device }, { "text", text } };
    for (const auto& [name, layerID] : selections) {
        SCOPED_TRACE(name);
        document.select(scene.id, layerID);
        test::drainEvents();
        // With the scroll bar the tall stacks show, which takes its share of the width.
        ASSERT_TRUE(inspector->verticalScrollBar()->isVisible());
        QWidget* content = inspector->widget();
        const int visibleWidth = inspector->viewport()->width();
        EXPECT_LE(content->minimumSizeHint().width(), visibleWidth);
        for (QWidget* widget : content->findChildren<QWidget*>()) {
            // findChildren also returns hidden widgets and those in windows of their own, which
            // take no room in the column.
            if (widget->window() != &window || !widget->isVisibleTo(content) || widget->width() == 0)
                continue;
            const QRect place(widget->mapTo(content, QPoint()), widget->size());
            // QRect::right() is left + width - 1, so a widget filling a 300 px viewport from 0
            // ends at 299.
            EXPECT_LE(place.right(), visibleWidth - 1) << describe(widget);
        }
    }
}
