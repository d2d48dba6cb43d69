#pragma once

#include "canvas/CanvasKeys.h"
#include "model/SnapGuide.h"
#include "ui/EditCommandTarget.h"
#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <unordered_map>
#include <vector>

namespace tolvo {

class ArtboardView;
class CanvasCamera;
class CanvasEventCapture;
class CanvasFocusRing;
class CanvasGridView;
class CanvasPreferences;
class CanvasRulersView;
class MockupDocument;
class ModeCanvasBanner;
class SnapGuideLines;

// The scenes of a project on one pannable, zoomable plane: every visible scene as an artboard at
// its canvas position seen through the window's camera, over a dot grid. Dragging empty space
// pans; a click there drops the layer selection; dragging a scene's title moves the scene (and the
// other selected scenes) with snapping and snap lines across the view. Until the user navigates,
// the canvas keeps all scenes fitted in view, waiting for a title drag to end before it refits.
// Artboards are matched to scenes by id and kept while their scene is shown. While shown, the
// canvas's event capture pans and zooms with the wheel. With the keys, the pane answers the
// canvas's keys for the selected scene as a scene's view does, and shows a ring when Tab brought
// them.
class CanvasView : public QWidget, public EditCommandTarget {
    Q_OBJECT

public:
    static constexpr double fitTop = 44;
    static constexpr double fitBottom = 56;
    static constexpr double fitHorizontal = 40;
    static constexpr double panThreshold = 3;
    static constexpr double snapDistance = 8;
    static constexpr double unsnappedThreshold = 0.5;

    CanvasView(MockupDocument& document, CanvasCamera& camera, QWidget* parent = nullptr,
        CanvasPreferences* preferences = nullptr);
    ~CanvasView() override;

    MockupDocument& document() const { return m_document; }
    CanvasCamera& camera() const { return m_camera; }
    CanvasPreferences& preferences() const { return m_preferences; }

    // The artboard of a shown scene, or null.
    ArtboardView* artboard(const UUID& sceneID) const;
    // The artboards, back to front (document order).
    std::vector<ArtboardView*> artboards() const;
    CanvasGridView* grid() const { return m_grid; }
    SnapGuideLines* snapLines() const { return m_snapLines; }
    CanvasEventCapture* eventCapture() const { return m_capture; }
    // The ring shown while Tab brought the keys to the pane.
    CanvasFocusRing* focusRing() const { return m_focusRing; }
    // The rulers, shown while the rulers toggle is on.
    CanvasRulersView* rulers() const { return m_rulers; }
    // The banner of a mode other than the default one, at the bottom centre.
    ModeCanvasBanner* modeBanner() const { return m_modeBanner; }

    // The snap lines of the scene drag under way, in canvas units.
    const std::vector<SnapGuide>& guides() const { return m_guides; }
    bool isDraggingScene() const { return m_sceneDrag.has_value(); }
    bool isPanning() const { return m_panning; }

    // Fits all scenes into the view with the canvas's margins (the toolbar's Zoom to Fit too).
    void zoomToFit();

    // The Edit menu's commands act on the selected layers and scene while the canvas has the focus.
    bool canPerformEditCommand(EditCommand command) const override;
    void performEditCommand(EditCommand command) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void layoutArtboards();
    ArtboardView* makeArtboard(const UUID& sceneID);
    void titleDrag(const UUID& sceneID, Size translation, Qt::KeyboardModifiers modifiers);
    void titleDragEnded();
    void setGuides(std::vector<SnapGuide> guides);
    void endPan();

    MockupDocument& m_document;
    CanvasCamera& m_camera;
    CanvasPreferences& m_preferences;

    CanvasGridView* m_grid = nullptr;
    SnapGuideLines* m_snapLines = nullptr;
    CanvasKeys m_keys;
    CanvasEventCapture* m_capture = nullptr;
    CanvasFocusRing* m_focusRing = nullptr;
    CanvasRulersView* m_rulers = nullptr;
    ModeCanvasBanner* m_modeBanner = nullptr;
    std::unordered_map<UUID, QPointer<ArtboardView>> m_artboards;
    std::vector<UUID> m_order;

    // The content bounds last seen, and whether a change of them waits for a drag's end.
    Rect m_contentBounds = Rect::null();
    bool m_fitAfterDrag = false;

    // The pan drag: where it was pressed, whether it has passed the threshold, and the
    // translation already applied to the camera.
    bool m_pressed = false;
    bool m_panning = false;
    QPointF m_pressPosition;
    QPointF m_panTranslation;

    struct SceneDrag {
        UUID id;
        std::unordered_map<UUID, Point> origins;
    };
    std::optional<SceneDrag> m_sceneDrag;
    std::vector<SnapGuide> m_guides;
};

} // namespace tolvo
