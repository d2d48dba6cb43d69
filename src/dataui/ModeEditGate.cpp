/*
 * Blocks a group of controls while some layer they edit has no copy for the shown mode. refresh
 * works out the closed state, disables the content and lays a clear cover over it; a click on the
 * cover goes to requestEdit, which passes the layers to the document. The gate does not open
 * itself on that click: it opens when a later refresh finds the copies there.
 */
#include "dataui/ModeEditGate.h"

#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelText.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvo {

bool isModeEditGateClosed(const MockupDocument& document, const MockupScene& scene, const std::vector<UUID>& layerIDs)
{
    if (document.modes->isBaseModeActive())
        return false;
    const UUID mode = document.modes->activeModeID.get();
    // One missing copy is enough to close the gate: with two of three layers customized it stays
    // closed. An empty list leaves it open.
    return std::any_of(layerIDs.begin(), layerIDs.end(), [&](const UUID& id) { return !scene.hasFork(id, mode); });
}

// The clear cover of a closed gate: the whole rectangle takes the click. It is no Tab stop: a
// ring round sections taller than the panel would show nothing, and the banner's "Customize"
// button is the keyboard's way.
class ModeEditGateCover : public QWidget {
public:
    explicit ModeEditGateCover(ModeEditGate* gate)
        : QWidget(gate)
        , m_gate(gate)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Pressing another button while the left one is held clears the flag, so that gesture no
        // longer counts as a click.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that is dragged off the cover before release asks for nothing.
        const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (click)
            m_gate->requestEdit();
    }

private:
    ModeEditGate* m_gate;
    bool m_pressed = false;
};

ModeEditGate::ModeEditGate(MockupDocument& document, const UUID& sceneID, std::vector<UUID> layerIDs, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_layerIDs(std::move(layerIDs))
    , m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The cover is a child outside the layout, so refresh and resizeEvent must give it its
    // rectangle.
    m_cover = new ModeEditGateCover(this);
    m_cover->hide();
    // Bound last, as refresh uses both the content and the cover.
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

void ModeEditGate::setLayers(const UUID& sceneID, std::vector<UUID> layerIDs)
{
    m_sceneID = sceneID;
    m_layerIDs = std::move(layerIDs);
    // The ids are members of the gate and not of the document, so the gate asks for the refresh
    // itself.
    m_binding->refreshNow();
}

void ModeEditGate::refresh()
{
    const auto scene = m_document.scene(m_sceneID);
    // A scene that is no longer in the document leaves the gate open, with nothing to customize.
    m_closed = scene && isModeEditGateClosed(m_document, *scene, m_layerIDs);
    m_content->setEnabled(!m_closed);
    if (m_closed) {
        const QString tip = QString::fromStdString(localized("Click to customize for %@", m_document.modes->activeMode().name));
        m_cover->setToolTip(plainTooltip(tip));
        m_cover->setAccessibleName(tip);
        m_cover->setGeometry(rect());
        // The cover must lie above the content to receive the clicks.
        m_cover->raise();
    }
    m_cover->setVisible(m_closed);
}

void ModeEditGate::requestEdit()
{
    // The scene is looked up again: undo or an assistant may have replaced it.
    if (const auto scene = m_document.scene(m_sceneID))
        m_document.requestLayerEdit(m_layerIDs, *scene);
}

void ModeEditGate::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cover->setGeometry(rect());
}

} // namespace tolvo
