#pragma once

#include <QDockWidget>

#include <memory>

namespace tolvo {

class ExportSection;
class MockupDocument;
class MockupScene;

// Holds the export section for the selected scene (the first scene when none is selected) at
// the side of a project window, until the inspector shows it among the scene's sections.
class ExportSectionDock : public QDockWidget {
    Q_OBJECT

public:
    explicit ExportSectionDock(std::shared_ptr<MockupDocument> document, QWidget* parent = nullptr);

    ExportSection* section() const { return m_section; }

    // The scene the section exports: the selected one, else the first; none without scenes.
    static std::shared_ptr<MockupScene> sceneToExport(const MockupDocument& document);

private:
    std::shared_ptr<MockupDocument> m_document;
    ExportSection* m_section;
};

} // namespace tolvo
