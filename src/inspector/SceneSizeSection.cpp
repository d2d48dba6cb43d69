/*
 * Edits a scene's width and height through a preset menu, two orientation tabs and two number
 * fields. Each route ends in the scene's resize(), and refresh(), bound through ModelBinding,
 * brings the preset name, tabs and fields in line with the stored size. Typed values stay out of
 * the scene until a submit, and resyncDrafts() remembers which scene and size last filled the
 * fields, so that a refresh for another reason leaves unsubmitted text alone.
 */
#include "inspector/SceneSizeSection.h"

#include "inspector/ScenePresetButton.h"
#include "inspector/SceneSizeTexts.h"
#include "model/MockupScene.h"
#include "model/SceneSize.h"
#include "ui/ModelBinding.h"
#include "ui/PanelField.h"
#include "ui/PanelNumberField.h"
#include "ui/PanelTabs.h"
#include "ui/PanelText.h"
#include "ui/SymbolView.h"
#include "ui/TextStyle.h"
#include "ui/ThemeColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace tolvo {

namespace {

QLabel* sizeSecondaryText(const QString& text, TextStyle style, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyleFont(style, weight));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// "W" or "H" and its field, read as one element labelled with the field's title.
QWidget* sizeSideField(const char* letter, PanelNumberField* field)
{
    auto* pair = new QWidget;
    pair->setAccessibleName(field->accessibleName());
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel* label = sizeSecondaryText(localizedText(letter), TextStyle::callout, QFont::Medium);
    label->setAccessibleName(field->accessibleName());
    layout->addWidget(label);
    layout->addWidget(field, 1);
    return pair;
}

} // namespace

SceneSizeSection::SceneSizeSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent)
    : PanelSection("Size", "aspectratio", parent)
    , m_scene(std::move(document), sceneID)
    , m_preset(new ScenePresetButton)
    , m_orientation(std::make_unique<PanelTabs<SceneOrientation>>(this))
    , m_width(new PanelNumberField("Width"))
    , m_height(new PanelNumberField("Height"))
{
    addRow(m_preset);
    QObject::connect(m_preset, &QAbstractButton::clicked, this, [this] { openPresetMenu(); });
    addRow(m_orientation->widget());

    auto* sizeRow = new QWidget;
    auto* rowLayout = new QHBoxLayout(sizeRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);
    rowLayout->addWidget(sizeSideField("W", m_width), 1);
    auto* times = new SymbolView("xmark", 9, 10, [](const ThemeColors& colors) { return colors.tertiaryLabel; });
    times->setAccessibleName(QString());
    rowLayout->addWidget(times);
    rowLayout->addWidget(sizeSideField("H", m_height), 1);
    rowLayout->addWidget(sizeSecondaryText(localizedText("px"), TextStyle::caption));
    addRow(sizeRow);

    m_width->onSubmit = [this] { commitDrafts(); };
    m_height->onSubmit = [this] { commitDrafts(); };

    ModelBinding::bind(this, [this] { refresh(); });
}

// Defined here, where PanelTabs is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
SceneSizeSection::~SceneSizeSection() = default;

PanelTabsWidget* SceneSizeSection::orientationTabs() const
{
    return m_orientation->widget();
}

std::int64_t SceneSizeSection::widthDraft() const
{
    // Without a usable draft the field's shown value stands in, so commitDrafts() gets a number
    // either way.
    return m_width->draft().value_or(m_width->shownValue());
}

std::int64_t SceneSizeSection::heightDraft() const
{
    return m_height->draft().value_or(m_height->shownValue());
}

void SceneSizeSection::refresh()
{
    const std::shared_ptr<MockupScene> scene = m_scene.resolve();
    if (!scene)
        return;
    const SceneSize size = scene->size.get();
    const std::optional<SceneSizePreset> preset = SceneSizePreset::matching(size);
    m_preset->setContent(preset ? QString::fromStdString(preset->name) : localizedText("Custom"),
        preset ? QString::fromStdString(title(preset->group)) : localizedText("Your own size"), aspectRatioText(size));

    // Swapping equal sides changes nothing, so for a square the callback below returns false for
    // both orientations.
    const bool square = size.width == size.height;
    const QString help = localizedText(square ? "Square sizes have no orientation" : "Swap width and height");
    // The callbacks copy square and help, which are locals of this call, so they describe the size
    // seen by this refresh; a new size needs a new set().
    m_orientation->set({
        { SceneOrientation::portrait, SceneOrientation::landscape },
        size.isLandscape() ? SceneOrientation::landscape : SceneOrientation::portrait,
        PanelTabsContent::iconAndTitle,
        [](SceneOrientation o) { return QString::fromStdString(title(o)); },
        [](SceneOrientation o) { return QString(o == SceneOrientation::portrait ? "rectangle.portrait" : "rectangle"); },
        [square](SceneOrientation) { return !square; },
        [help](SceneOrientation) { return std::optional<QString>(help); },
        [this](SceneOrientation o) { chooseOrientation(o); },
    });
    resyncDrafts(scene);
}

void SceneSizeSection::resyncDrafts(const std::shared_ptr<MockupScene>& scene)
{
    const SceneSize size = scene->size.get();
    const std::pair<std::int64_t, std::int64_t> sides { size.width, size.height };
    // Both the scene object and the size must match. m_syncedSize starts empty and so equals no
    // pair, which makes the first call fill the fields.
    if (m_syncedScene.lock() == scene && m_syncedSize == sides)
        return;
    m_syncedScene = scene;
    m_syncedSize = sides;
    m_width->setValue(size.width);
    m_height->setValue(size.height);
}

QMenu* SceneSizeSection::openPresetMenu()
{
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed; the
    // returned pointer is valid only until then.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (SceneSizePreset::Group group : { SceneSizePreset::Group::appStore, SceneSizePreset::Group::social, SceneSizePreset::Group::ratio }) {
        menu->addSection(mnemonicSafe(QString::fromStdString(title(group))));
        // Scanning all presets once per group keeps their order within the group; the action
        // copies its preset, so it does not depend on the loop variable.
        for (const SceneSizePreset& preset : SceneSizePreset::all())
            if (preset.group == group)
                addPanelMenuItem(*menu, presetMenuTitle(preset), [this, preset] { choosePreset(preset); });
    }
    menu->setMinimumWidth(m_preset->width());
    // Opens 2 pixels below the button's lower left corner; the minimum width above makes the menu
    // at least as wide as the button.
    menu->popup(m_preset->mapToGlobal(QPoint(0, m_preset->height() + 2)));
    return menu;
}

void SceneSizeSection::choosePreset(const SceneSizePreset& preset)
{
    if (auto scene = m_scene.resolve())
        scene->resize(preset.size);
}

void SceneSizeSection::chooseOrientation(SceneOrientation orientation)
{
    if (auto scene = m_scene.resolve())
        scene->resize(scene->size.get().oriented(orientation));
}

void SceneSizeSection::commitDrafts()
{
    const std::shared_ptr<MockupScene> scene = m_scene.resolve();
    if (!scene)
        return;
    // Both drafts are read before resize() runs, so a refresh it sets off cannot replace the
    // second one first.
    scene->resize(clampedSceneSide(widthDraft()), clampedSceneSide(heightDraft()));
    const SceneSize size = scene->size.get();
    // Needed when clamping gives back the size the scene already had: resyncDrafts() then sees no
    // change and would leave the out-of-range number in the field.
    m_width->setValue(size.width);
    m_height->setValue(size.height);
}

} // namespace tolvo
