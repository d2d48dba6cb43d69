/*
 * Keeps the section on the scene to export: the binding runs sceneToExport() again when the
 * document's selection or scene list changes and hands the result to setScene().
 */
#include "export/ui/ExportSectionDock.h"

#include "export/ui/ExportSection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "ui/ModelBinding.h"
#include "ui/PanelText.h"

#include <QVBoxLayout>

namespace tolvo {

std::shared_ptr<MockupScene> ExportSectionDock::sceneToExport(const MockupDocument& document)
{
    // An id without a matching scene falls through to the first scene.
    if (auto selected = document.scene(document.selectedSceneID.get()))
        return selected;
    const auto& scenes = document.scenes.get();
    return scenes.empty() ? nullptr : scenes.front();
}

ExportSectionDock::ExportSectionDock(std::shared_ptr<MockupDocument> document, QWidget* parent)
    : QDockWidget(parent)
    , m_document(std::move(document))
    , m_section(new ExportSection(sceneToExport(*m_document), ExportScale::x1))
{
    setObjectName("exportSectionDock");
    setWindowTitle(localizedText("Export"));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar hides it.
    setTitleBarWidget(new QWidget);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_section);
    layout->addStretch(1);
    holder->setFixedWidth(280);
    setWidget(holder);
    // setScene() ignores the scene it already has, so a run that finds the same one changes
    // nothing.
    ModelBinding::bind(this, [this] { m_section->setScene(sceneToExport(*m_document)); });
}

} // namespace tolvo
