#pragma once

#include "export/ExportScale.h"
#include "model/SceneSize.h"
#include "ui/PanelSection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QShortcut;

namespace tolvo {

class MockupScene;
class ModelBinding;
class PanelActionButton;

// The inspector's "Export" section: saves the scene as one PNG file through a save dialog, at
// the scene's size times the scale, and then says where it went or what went wrong. Ctrl+E
// presses its button while the section shows.
class ExportSection : public PanelSection {
    Q_OBJECT

public:
    ExportSection(std::shared_ptr<MockupScene> scene, ExportScale scale, QWidget* parent = nullptr);

    // Another scene: its size shows, and the next export renders it; the last message stays.
    void setScene(std::shared_ptr<MockupScene> scene);
    const std::shared_ptr<MockupScene>& scene() const { return m_scene; }

    // "1290 × 2796 px · 1×".
    static std::string sizeText(SceneSize size, ExportScale scale);
    // The name the save dialog proposes: the scene's name made safe as export file names are
    // (so "/" or ".." cannot point into another folder) and cut to fit the file system with the
    // suffix and ".png", then the scale's suffix.
    static std::string proposedFileName(const std::string& sceneName, ExportScale scale);
    // The chosen path with ".png" added when it has another extension or none.
    static std::filesystem::path withPNGExtension(std::filesystem::path path);

    // Renders the scene and, once it is rendered, asks where to save it.
    void exportScene();

    bool isRendering() const { return m_isRendering; }
    PanelActionButton* exportButton() const { return m_button; }
    QLabel* sizeLabel() const { return m_size; }
    QLabel* messageLabel() const { return m_message; }
    // The line under the button and whether it tells of a failure.
    std::optional<std::pair<std::string, bool>> message() const { return m_messageText; }
    // Shows the line (red for a failure); a new export clears it.
    void setMessage(std::optional<std::pair<std::string, bool>> message);

private:
    void refresh();
    void setRendering(bool rendering);
    void save(const MockupScene& scene, std::vector<std::uint8_t> data);
    void applyColors();

    std::shared_ptr<MockupScene> m_scene;
    ExportScale m_scale;
    bool m_isRendering = false;
    std::optional<std::pair<std::string, bool>> m_messageText;
    QLabel* m_size;
    PanelActionButton* m_button;
    QLabel* m_message;
    QShortcut* m_shortcut;
    ModelBinding* m_binding = nullptr;

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace tolvo
