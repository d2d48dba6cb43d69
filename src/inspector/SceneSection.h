#pragma once

#include "inspector/SceneReference.h"
#include "ui/PanelSection.h"

class QLineEdit;

namespace tolvo {

class PanelTextField;

// The "Scene" section: the scene's name, written on every keystroke as typed (an emptied field
// stores an empty name).
class SceneSection : public PanelSection {
public:
    SceneSection(std::shared_ptr<MockupDocument> document, const UUID& sceneID, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }

private:
    void refresh();

    SceneReference m_scene;
    PanelTextField* m_nameField;
    QLineEdit* m_name;
};

} // namespace tolvo
