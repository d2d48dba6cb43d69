/*
 * Ties one text field to a scene's name: typing writes the name to the scene, and refresh() shows
 * the scene's name in the field.
 */
#include "inspector/SceneSection.h"

#include "model/MockupScene.h"
#include "ui/FieldUndo.h"
#include "ui/ModelBinding.h"
#include "ui/PanelText.h"
#include "ui/PanelTextField.h"
#include "ui/OneLineName.h"

#include <QLineEdit>

namespace tolvo {

SceneSection::SceneSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent)
    : PanelSection("Scene", "number", parent)
    , m_scene(std::move(document), sceneID)
    , m_nameField(new PanelTextField)
    , m_name(m_nameField->lineEdit())
{
    m_name->setPlaceholderText(localizedText("Name"));
    m_name->setAccessibleName(localizedText("Name"));
    useDocumentHistory(m_name);
    keepNameOnOneLine(m_name);
    addRow(m_nameField);
    m_nameField->showStartWhenIdle();
    // textEdited fires for the user's typing but not for setText(), so text put in by code is not
    // written back to the scene.
    QObject::connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (auto scene = m_scene.resolve())
            scene->name.set(text.toStdString());
    });
    ModelBinding::bind(this, [this] { refresh(); });
}

void SceneSection::refresh()
{
    // Once the scene is gone the field keeps its last text.
    if (auto scene = m_scene.resolve())
        showModelText(m_name, QString::fromStdString(scene->name.get()));
}

} // namespace tolvo
