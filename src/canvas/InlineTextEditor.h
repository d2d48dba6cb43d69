#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/uuid/UUID.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <vector>

class QTextEdit;

namespace tolvo {

class GuardedTextEdit;
class MockupDocument;
class MockupScene;
struct TextContent;
enum class TextVerticalAlignment;

// The text layers of the scene's shown stack that are being edited in place, bottom to top.
std::vector<UUID> editingTextLayerIDs(const MockupScene& scene);

// The font a layer's text is edited in at `zoom` points per scene pixel: the renderer's face at
// the font size times the zoom.
QFont inlineEditorFont(const TextContent& content, double zoom);

// Where a field `fieldHeight` points high sits in the box `frame` (points): full width, at the
// top, the middle or the bottom as the text is aligned, never taller than the box.
Rect inlineFieldRect(const Rect& frame, double fieldHeight, TextVerticalAlignment alignment);

// Edits a text layer in place while its `isEditing` is set: a borderless multi-line field over the
// layer's box, in the layer's face, colour and alignment at the artboard's zoom. Every keystroke
// goes to the layer, or through its data link to the linked cell as well. Return, Enter and
// Escape end the editing and hand the keyboard to the focus-return target; Shift+Return breaks
// the line; Ctrl+Z undoes typing inside the field; losing the focus to another widget ends it too.
// It covers the artboard (the artboard sets its geometry) but takes the mouse only over the box,
// and finds the scene and the layer by id whenever the model changes.
class InlineTextEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr double lineWidth = 1.5;

    InlineTextEditor(MockupDocument& document, const UUID& sceneID, const UUID& layerID, double zoom, QWidget* parent = nullptr);
    ~InlineTextEditor() override;

    const UUID& layerID() const { return m_layerID; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Where the keyboard goes when Return, Enter or Escape ends the editing: the scene's viewport.
    void setFocusReturnTarget(QWidget* target) { m_focusReturn = target; }
    QTextEdit* field() const;
    // What the box shows while the text is empty; never written to the layer.
    static QString placeholderText();
    // The box in the widget's points; null while the layer is gone or not being edited.
    Rect frameRect() const { return m_frame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void layoutField();
    void writeText();
    void endEditing(bool returnFocus);
    // The first time the editor is shown with a layer to edit, the field takes the keyboard.
    void takeFocus();

    MockupDocument& m_document;
    const UUID m_sceneID;
    const UUID m_layerID;
    double m_zoom;
    GuardedTextEdit* m_field = nullptr;
    QPointer<QWidget> m_focusReturn;
    Rect m_frame = Rect::null();
    TextVerticalAlignment m_verticalAlignment {};
    QColor m_textColor;
    // The text the field and the model last agreed on, so that only typing is written back.
    QString m_shownText;
    bool m_showingModelText = false;
    bool m_wantsFocus = true;
};

} // namespace tolvo
