/*
 * Tells the user whether a layer follows the first mode's layout or has its own copy while another
 * mode is active, and carries out the button that goes with that note. The free functions read and
 * change the document without any widget; refresh() turns their answer into symbol, colours and
 * texts. The model binding and setLayer() both lead to refresh(), while a click looks at the
 * document afresh.
 */
#include "dataui/ModeLayerBanner.h"

#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/ThemeColors.h"

namespace tolvo {

std::optional<ModeLayerBannerContent> modeLayerBannerContent(const MockupDocument& document, const MockupScene& scene, const UUID& layerID)
{
    const DocumentModes& modes = *document.modes;
    if (modes.isBaseModeActive())
        return std::nullopt;
    const std::string active = modes.activeMode().name;
    const std::string base = modes.modes.get().front().name;
    // The lookup takes the active mode's ID, so a layer customized for a different mode still
    // counts as following here.
    if (scene.hasFork(layerID, modes.activeModeID.get())) {
        return ModeLayerBannerContent { true, "arrow.triangle.branch",
            localized("Customized for %1$@. Changes to the %2$@ layout don’t reach it.", active, base), localized("Reset"),
            localized("Show the %1$@ layout again in %2$@", base, active) };
    }
    return ModeLayerBannerContent { false, "link", localized("Follows the %@ layout.", base), localized("Customize"),
        localized("Change this layer for %@ only", active) };
}

void resetLayerCustomization(MockupDocument& document, MockupScene& scene, const UUID& layerID)
{
    if (document.modes->isBaseModeActive())
        return;
    scene.removeFork(layerID, document.modes->activeModeID.get());
    // Links are applied after the copy is gone, so they work on the layout the mode now shows.
    document.applyLinks();
}

ModeLayerBanner::ModeLayerBanner(MockupDocument& document, const UUID& sceneID, const UUID& layerID, QWidget* parent)
    : ModeNoteRow([this] { buttonClicked(); }, parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_layerID(layerID)
{
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

void ModeLayerBanner::setLayer(const UUID& sceneID, const UUID& layerID)
{
    // Both IDs change before the refresh, so the new layer isn't looked up in the old scene.
    m_sceneID = sceneID;
    m_layerID = layerID;
    m_binding->refreshNow();
}

void ModeLayerBanner::refresh()
{
    const auto scene = m_document.scene(m_sceneID);
    // A scene that can't be found gives no content and hides the banner, just as the base mode
    // does.
    const auto content = scene ? modeLayerBannerContent(m_document, *scene, m_layerID) : std::nullopt;
    setVisible(content.has_value());
    if (!content)
        return;
    // Set only when there is content, so isCustomized() keeps its last answer while the banner is
    // hidden.
    m_customized = content->customized;
    if (m_customized) {
        setSymbol(QString::fromStdString(content->symbol), [](const ThemeColors& c) { return c.accent; });
        setLook([](const ThemeColors& c) { return withOpacity(c.accent, 0.1); },
            [](const ThemeColors& c) { return withOpacity(c.accent, 0.3); });
    } else {
        setSymbol(QString::fromStdString(content->symbol), [](const ThemeColors& c) { return c.secondaryLabel; });
        setLook([](const ThemeColors& c) { return c.quaternaryFill; }, [](const ThemeColors&) { return QColor(Qt::transparent); });
    }
    setText(QString::fromStdString(content->text));
    setButton(QString::fromStdString(content->buttonTitle), QString::fromStdString(content->buttonHelp));
}

void ModeLayerBanner::buttonClicked()
{
    const auto scene = m_document.scene(m_sceneID);
    if (!scene || m_document.modes->isBaseModeActive())
        return;
    if (scene->hasFork(m_layerID, m_document.modes->activeModeID.get()))
        resetLayerCustomization(m_document, *scene, m_layerID);
    else
        m_document.requestLayerEdit({ m_layerID }, *scene);
}

} // namespace tolvo
