#pragma once

#include "platform/uuid/UUID.h"

#include <QWidget>

#include <vector>

namespace tolvo {

class MockupDocument;
class ModelBinding;
class MockupScene;

// True while a mode other than the default one is shown and some of the layers has no
// customized copy for it: controls acting on them must wait until they are customized.
bool isModeEditGateClosed(const MockupDocument& document, const MockupScene& scene, const std::vector<UUID>& layerIDs);

// Wraps the controls that edit some layers of a scene. While the gate is closed the controls
// are disabled under a clear cover that takes the click (or Space and Return once Tab reaches
// it, when the cover draws the focus ring) and asks to customize the layers for the shown mode;
// the cover's tooltip says so. The gate opens by itself once the layers are customized, or in the
// default mode.
class ModeEditGate : public QWidget {
public:
    ModeEditGate(MockupDocument& document, const UUID& sceneID, std::vector<UUID> layerIDs, QWidget* content,
        QWidget* parent = nullptr);

    // Guards other layers (the inspector reuses the gate when the selection changes).
    void setLayers(const UUID& sceneID, std::vector<UUID> layerIDs);
    bool isClosed() const { return m_closed; }
    QWidget* content() const { return m_content; }
    // The cover over the content while the gate is closed.
    QWidget* cover() const { return m_cover; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void requestEdit();

    MockupDocument& m_document;
    UUID m_sceneID;
    std::vector<UUID> m_layerIDs;
    QWidget* m_content;
    QWidget* m_cover;
    ModelBinding* m_binding;
    bool m_closed = false;
    friend class ModeEditGateCover;
};

} // namespace tolvo
