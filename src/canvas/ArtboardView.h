#pragma once

#include "model/SceneBackground.h"
#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <unordered_map>

namespace tolvo {

class ArtboardMarquee;
class ArtboardOutline;
class ArtboardTitleBar;
class CanvasPreferences;
class DeviceRotationOverlay;
class ForkedLayerOutline;
class InlineTextEditor;
class LayerSelectionOutline;
class MockupDocument;
class MockupScene;
class ModeBadge;
class SceneGuidesOverlay;
class SnapGuideLines;
class TextFrameHandles;
class ViewportInputView;
class ViewportView;

// One scene on the canvas, framed to the scene's size times the zoom. It finds its scene by id
// whenever the model changes (undo brings new scene objects) and keeps its children for as long
// as the scene is shown, so a drag outlives the changes it causes. Its children cover it in
// artboard space (origin at the scene's top-left, one scene pixel = `zoom` points) and are
// stacked in fixed places, bottom to top:
//   the scene's picture, the input surface, the scene outline, outlines of customized layers,
//   selection outlines, the device rotation overlay, inline text editors, the marquee, the ruler
//   guides overlay, the snap lines.
// The title bar (and, while another mode is shown, the mode badge) sit above the artboard's top
// edge as siblings on the canvas, which the artboard places and removes with itself; so do the
// text frame handles, over the artboard and a margin around it, so the artboard's edge never cuts
// them.
class ArtboardView : public QWidget {
    Q_OBJECT

public:
    // The stacking places of the artboard's children, bottom to top.
    enum class Place {
        picture,
        input,
        sceneOutline,
        forkedOutlines,
        selectionOutlines,
        rotationOverlay,
        inlineEditors,
        marquee,
        sceneGuides,
        snapLines,
    };

    // Points between the title bar's bottom edge and the artboard's top edge.
    static constexpr int titleGap = 6;

    ArtboardView(MockupDocument& document, const UUID& sceneID, QWidget* canvas,
        CanvasPreferences* preferences = nullptr);
    ~ArtboardView() override;

    const UUID& sceneID() const { return m_sceneID; }
    // The scene shown, found by id now; null once it has left the document.
    std::shared_ptr<MockupScene> scene() const;

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The part of the scene to render (scene pixels); none when the scene is far off screen.
    const std::optional<Rect>& renderRegion() const { return m_renderRegion; }
    void setRenderRegion(std::optional<Rect> region);
    // Places the artboard at its frame in the canvas view (points) and its title above it.
    void setFrameInCanvas(const QRectF& frame);

    // The title drag, reported to the canvas: its translation in points and modifiers, and its end.
    std::function<void(Size, Qt::KeyboardModifiers)> onTitleDrag;
    std::function<void()> onTitleDragEnded;

    ArtboardTitleBar* titleBar() const;
    ViewportView* viewport() const { return m_viewport; }
    ViewportInputView* input() const { return m_input; }
    // The overlays of the layers, by layer id; null when the layer has none.
    LayerSelectionOutline* selectionOutline(const UUID& layerID) const;
    ForkedLayerOutline* forkedOutline(const UUID& layerID) const;
    // The badge of the mode shown, above the top trailing corner while it is not the default mode.
    ModeBadge* modeBadge() const;
    TextFrameHandles* textHandles() const;
    InlineTextEditor* inlineEditor(const UUID& layerID) const;
    ArtboardOutline* sceneOutline() const { return m_outline; }
    ArtboardMarquee* marquee() const { return m_marquee; }
    DeviceRotationOverlay* rotationOverlay() const { return m_rotationOverlay; }
    SnapGuideLines* snapLines() const { return m_snapLines; }
    SceneGuidesOverlay* guidesOverlay() const { return m_guidesOverlay; }

    // Puts a child into its place in the stack (over lower places, under higher ones) and keeps
    // it covering the artboard.
    void addToPlace(Place place, QWidget* child);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refresh();
    void matchLayerOverlays(const MockupScene& scene);
    void restack();
    void placeTitle();
    void placeTextHandles();
    void titleClicked(Qt::KeyboardModifiers modifiers);

    MockupDocument& m_document;
    const UUID m_sceneID;
    CanvasPreferences& m_preferences;
    double m_zoom = 1;
    std::optional<Rect> m_renderRegion;
    // The active mode at the last refresh (none for the base mode).
    std::optional<UUID> m_modeKey;
    // The background the placeholder was last painted in.
    SceneBackground m_background = SceneBackground::defaultValue();

    // Children in their places; the title bar and the text handles live on the canvas beside the
    // artboard.
    std::vector<std::pair<Place, QPointer<QWidget>>> m_placed;
    QPointer<ArtboardTitleBar> m_titleBar;
    ArtboardOutline* m_outline = nullptr;
    ArtboardMarquee* m_marquee = nullptr;
    DeviceRotationOverlay* m_rotationOverlay = nullptr;
    SnapGuideLines* m_snapLines = nullptr;
    SceneGuidesOverlay* m_guidesOverlay = nullptr;
    ViewportView* m_viewport = nullptr;
    ViewportInputView* m_input = nullptr;
    std::unordered_map<UUID, QPointer<LayerSelectionOutline>> m_selectionOutlines;
    std::unordered_map<UUID, QPointer<ForkedLayerOutline>> m_forkedOutlines;
    QPointer<ModeBadge> m_modeBadge;
    QPointer<TextFrameHandles> m_textHandles;
    std::unordered_map<UUID, QPointer<InlineTextEditor>> m_editors;
};

} // namespace tolvo
