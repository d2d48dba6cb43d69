/*
 * Shows and edits the background of one scene. The tabs and the two editors write a new
 * SceneBackground into the scene, and refresh, run through the model binding, reads it back to set
 * the tabs, the matching editor and the visible panel, so the scene holds the state and the
 * widgets follow. The scene is looked up through m_scene at each use, and nothing is written when
 * the lookup finds none.
 */
#include "inspector/BackgroundSection.h"

#include "inspector/BackgroundGradientPicker.h"
#include "model/EditSession.h"
#include "model/MockupScene.h"
#include "model/SceneBackground.h"
#include "platform/localized/Localized.h"
#include "ui/ColorSwatchPicker.h"
#include "ui/ModelBinding.h"
#include "ui/PanelTabs.h"

#include <QVBoxLayout>

namespace tolvo {

namespace {

QString kindSymbol(BackgroundKind kind)
{
    switch (kind) {
    case BackgroundKind::color: return "circle.fill";
    case BackgroundKind::gradient: return "circle.lefthalf.filled";
    case BackgroundKind::image: return "photo";
    case BackgroundKind::pattern: return "circle.grid.3x3.fill";
    case BackgroundKind::transparent: return "circle.slash";
    }
    // Reached only for a value outside the enumerators. Without a default case, compilers can warn
    // when a new kind lacks a symbol.
    return {};
}

bool isKindAvailable(BackgroundKind kind)
{
    // Decides in one place which tabs are enabled, which carry the "coming soon" text and what
    // chooseKind accepts. A kind added here also needs an editor and its visibility in refresh.
    return kind == BackgroundKind::color || kind == BackgroundKind::gradient;
}

} // namespace

// Members are initialised in the order of their declaration, and m_colorPicker takes m_colorPanel
// as its parent, so the panel must stay declared first.
BackgroundSection::BackgroundSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent)
    : PanelSection("Background", "square.fill.on.square.fill", parent)
    , m_scene(std::move(document), sceneID)
    , m_kinds(std::make_unique<PanelTabs<BackgroundKind>>(this))
    , m_colorPanel(new QWidget)
    , m_colorPicker(new ColorSwatchPicker(BackgroundPresets::colors(), "Custom", { 5, 4 }, m_colorPanel))
    , m_gradientPicker(new BackgroundGradientPicker)
{
    addRow(m_kinds->widget());
    auto* colorLayout = new QVBoxLayout(m_colorPanel);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    colorLayout->setSpacing(12);
    m_colorPicker->addTo(colorLayout);
    addRow(m_colorPanel);
    addRow(m_gradientPicker);

    m_colorPicker->onChange = [this](Color color) {
        if (auto scene = m_scene.resolve())
            scene->background.set(SceneBackground::color(color));
    };
    // Hands the picker a function that puts back the background as it was at this moment, or an
    // empty function when there is no scene to edit.
    m_colorPicker->onBeginEditing = [this]() -> std::function<void()> {
        const std::shared_ptr<MockupScene> scene = m_scene.resolve();
        if (!scene)
            return {};
        // The returned function holds the session without using it, so the session lives as long
        // as a copy of that function does.
        auto session = std::make_shared<EditSession>(m_scene.documentPointer());
        return [this, before = scene->background.peek(), session] {
            if (auto scene = m_scene.resolve())
                scene->background.set(before);
        };
    };
    m_gradientPicker->onChange = [this](BackgroundGradient gradient) {
        if (auto scene = m_scene.resolve())
            scene->background.set(SceneBackground::gradient(std::move(gradient)));
    };
    ModelBinding::bind(this, [this] { refresh(); });
}

// Defined here because the header only declares PanelTabs, and unique_ptr needs the complete type
// to delete it.
BackgroundSection::~BackgroundSection() = default;

PanelTabsWidget* BackgroundSection::kindTabs() const
{
    return m_kinds->widget();
}

void BackgroundSection::refresh()
{
    const std::shared_ptr<MockupScene> scene = m_scene.resolve();
    // With the scene gone, the section keeps what it showed last.
    if (!scene)
        return;
    const SceneBackground background = scene->background.get();
    m_kinds->set({
        allBackgroundKinds(),
        background.isGradient() ? BackgroundKind::gradient : BackgroundKind::color,
        PanelTabsContent::iconOnly,
        [](BackgroundKind kind) { return QString::fromStdString(title(kind)); },
        [](BackgroundKind kind) { return kindSymbol(kind); },
        [](BackgroundKind kind) { return isKindAvailable(kind); },
        [](BackgroundKind kind) -> std::optional<QString> {
            if (isKindAvailable(kind))
                return std::nullopt;
            return QString::fromStdString(localized("%@ (coming soon)", title(kind)));
        },
        [this](BackgroundKind kind) { chooseKind(kind); },
    });
    // Only the editor that matches the background's kind gets a value; the other keeps its earlier
    // one while hidden.
    if (const Color* color = background.colorValue())
        m_colorPicker->setColor(*color);
    if (const BackgroundGradient* gradient = background.gradientValue())
        m_gradientPicker->setGradient(*gradient);
    m_colorPanel->setVisible(background.isColor());
    m_gradientPicker->setVisible(background.isGradient());
}

void BackgroundSection::chooseKind(BackgroundKind kind)
{
    // Repeats the tabs' own condition, so a kind without an editor never reaches the scene from
    // here.
    if (!isKindAvailable(kind))
        return;
    if (auto scene = m_scene.resolve())
        scene->background.set(converted(scene->background.get(), kind));
}

} // namespace tolvo
