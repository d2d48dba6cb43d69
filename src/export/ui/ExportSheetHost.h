#pragma once

#include "export/ExportSession.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportProgressSheet.h"
#include "platform/uuid/UUID.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QWidget;

namespace tolvo {

class MockupDocument;
class SceneExportController;

// Shows a window's export sheets as its controller asks: the picker while a request is pending
// and the progress sheet while a session is set, each window-modal over the window.
class ExportSheetHost : public QObject {
public:
    ExportSheetHost(SceneExportController& controller, std::shared_ptr<MockupDocument> document, QWidget* window);
    ~ExportSheetHost() override;

    ExportPickerSheet* picker() const { return m_picker; }
    ExportProgressSheet* progressSheet() const { return m_progress; }

private:
    void refresh();
    void dismissPicker();

    SceneExportController& m_controller;
    std::shared_ptr<MockupDocument> m_document;
    QPointer<QWidget> m_window;
    QPointer<ExportPickerSheet> m_picker;
    std::optional<UUID> m_pickerRequest;
    QPointer<ExportProgressSheet> m_progress;
    std::shared_ptr<ExportSession> m_progressSession;
};

} // namespace tolvo
