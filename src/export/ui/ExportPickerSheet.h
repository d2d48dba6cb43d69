#pragma once

#include "data/DataMode.h"
#include "platform/uuid/UUID.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tolvo {

class MockupDocument;

// The sheet in which the user confirms the scenes, and in a project with several modes the
// modes, that a folder export writes. It keeps its own choice; the project does not change.
class ExportPickerSheet : public QDialog {
public:
    // The chosen scene ids, and the chosen modes' ids in mode order (empty without mode choices).
    using OnExport = std::function<void(const std::unordered_set<UUID>&, const std::vector<UUID>&)>;

    ExportPickerSheet(std::shared_ptr<MockupDocument> document, std::unordered_set<UUID> sceneIDs, std::vector<DataMode> modeChoices,
                      std::unordered_set<UUID> modeIDs, OnExport onExport, std::function<void()> onCancel, QWidget* parent = nullptr);

    // How many of the document's scenes are chosen; ids of scenes that went do not count.
    static int chosenSceneCount(const MockupDocument& document, const std::unordered_set<UUID>& sceneIDs);
    // The scenes times the modes when there are modes to choose, else the scenes.
    static int fileCount(int chosenScenes, bool offersModes, int chosenModes);
    // "3 PNG files", or "6 PNG files in 2 folders" when there are modes to choose.
    static std::string fileSummary(int chosenScenes, bool offersModes, int chosenModes);
    // The choices that are chosen, in the choices' order.
    static std::vector<UUID> chosenModes(const std::vector<DataMode>& modeChoices, const std::unordered_set<UUID>& modeIDs);

    const std::unordered_set<UUID>& sceneIDs() const { return m_sceneIDs; }
    const std::unordered_set<UUID>& modeIDs() const { return m_modeIDs; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* sceneSelectButton() const { return m_sceneSelect; }
    QPushButton* modeSelectButton() const { return m_modeSelect; }
    QLabel* summaryLabel() const { return m_summary; }
    // The scene check boxes in document order, and the mode check boxes in mode order.
    std::vector<QCheckBox*> sceneBoxes() const;
    std::vector<QCheckBox*> modeBoxes() const { return m_modeBoxes; }
    // The hidden-scene marks, one per hidden scene listed.
    std::vector<QWidget*> hiddenMarks() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshScenes();
    void updateFooter();
    void applyColors();
    void toggleAllScenes();
    void toggleAllModes();
    QWidget* makeColumn(const char* titleKey, QPushButton*& selectButton, QWidget* list, int height);

    std::shared_ptr<MockupDocument> m_document;
    std::unordered_set<UUID> m_sceneIDs;
    std::vector<DataMode> m_modeChoices;
    std::unordered_set<UUID> m_modeIDs;
    OnExport m_onExport;
    std::function<void()> m_onCancel;

    // What the scene rows were built from: ids, names and visibility in order.
    std::vector<std::tuple<UUID, std::string, bool>> m_builtScenes;
    QWidget* m_sceneList;
    QVBoxLayout* m_sceneLayout;
    std::vector<QCheckBox*> m_modeBoxes;
    std::vector<QScrollArea*> m_scrollers;
    QPushButton* m_sceneSelect = nullptr;
    QPushButton* m_modeSelect = nullptr;
    QLabel* m_subtitle;
    QLabel* m_summary;
    QPushButton* m_cancel;
    QPushButton* m_choose;
};

} // namespace tolvo
