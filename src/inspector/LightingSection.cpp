/*
 * Shows a scene's light setup and changes it in a loop through the model: a click writes the setup
 * to the scene, and the bound refresh reads it back to mark the tile and set the description. The
 * click handler selects no tile itself, so the selection follows what the scene holds.
 */
#include "inspector/LightingSection.h"

#include "inspector/LightSetupTile.h"
#include "model/MockupScene.h"
#include "ui/ModelBinding.h"
#include "ui/TextStyle.h"
#include "ui/WrappedLabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tolvo {

LightingSection::LightingSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent)
    : PanelSection("Lighting", "lightbulb.max", parent)
    , m_scene(std::move(document), sceneID)
    , m_summary(new WrappedLabel)
{
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);
    // The loop runs over m_tiles and indexes this array too, so both need the same length.
    const LightSetup setups[] = { LightSetup::softbox, LightSetup::spotlight, LightSetup::daylight };
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        auto* tile = new LightSetupTile(setups[i]);
        QObject::connect(tile, &QAbstractButton::clicked, this, [this, setup = setups[i]] {
            // The setter compares: choosing the current setup wakes no observer.
            if (auto scene = m_scene.resolve())
                scene->lighting.set(setup);
        });
        rowLayout->addWidget(tile, 1);
        m_tiles[i] = tile;
    }
    addRow(row);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setFont(textStyleFont(TextStyle::caption));
    m_summary->setForegroundRole(QPalette::PlaceholderText);
    addRow(m_summary);
    // Bound last, because refresh goes through m_tiles, which are null until the loop above has
    // filled them.
    ModelBinding::bind(this, [this] { refresh(); });
}

void LightingSection::refresh()
{
    const std::shared_ptr<MockupScene> scene = m_scene.resolve();
    // With the scene gone, the tiles and the description keep what they last showed.
    if (!scene)
        return;
    const LightSetup lighting = scene->lighting.get();
    for (LightSetupTile* tile : m_tiles)
        tile->setSelected(tile->setup() == lighting);
    m_summary->setText(QString::fromStdString(summary(lighting)));
}

} // namespace tolvo
