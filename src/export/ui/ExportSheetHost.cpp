/*
 * Turns the controller's two observed values, request and session, into open sheets. A change runs
 * the binding, which posts refresh(); that compares the current values with m_pickerRequest and
 * m_progressSession, the record of what is shown, and replaces only what differs. Several posted
 * refreshes in a row are therefore harmless. The sheets report back through callbacks that reach
 * the controller by QPointer, as it may be gone by then.
 */
#include "export/ui/ExportSheetHost.h"

#include "export/ModeExport.h"
#include "export/ui/ExportPickerSheet.h"
#include "export/ui/ExportProgressSheet.h"
#include "export/ui/SceneExportController.h"
#include "model/MockupDocument.h"
#include "platform/mainqueue/MainQueue.h"
#include "ui/ModelBinding.h"
#include "ui/WindowFocus.h"

namespace tolvo {

namespace {

void dismiss(QWidget* sheet)
{
    if (!sheet)
        return;
    // Hidden at once but deleted later, since dismissPicker() can run inside a callback of the
    // very sheet it closes.
    sheet->hide();
    sheet->deleteLater();
}

} // namespace

ExportSheetHost::ExportSheetHost(SceneExportController& controller, std::shared_ptr<MockupDocument> document, QWidget* window)
    : QObject(window)
    , m_controller(controller)
    , m_document(std::move(document))
    , m_window(window)
{
    ModelBinding::bind(this, [this] {
        // Only noted here: a sheet made inside the binding would hand every read of its own
        // to this binding too, so the sheets are shown or closed on the next turn.
        m_controller.request.get();
        m_controller.session.get();
        QPointer<ExportSheetHost> self(this);
        MainQueue::post([self] {
            if (self)
                self->refresh();
        });
    });
}

// The sheets get the window as their parent, as this host does, so the window may delete them
// first; the QPointers are null then and dismiss() skips them.
ExportSheetHost::~ExportSheetHost()
{
    dismiss(m_picker);
    dismiss(m_progress);
}

void ExportSheetHost::dismissPicker()
{
    dismiss(m_picker);
    // deleteLater() leaves the pointer set until the event loop runs, so it is cleared here;
    // otherwise refresh() would take the closed picker for an open one.
    m_picker = nullptr;
    m_pickerRequest.reset();
}

void ExportSheetHost::refresh()
{
    const std::optional<ExportRequest>& request = m_controller.request.peek();
    // A new request id replaces an open picker; with the same id it stays, along with what was
    // chosen in it.
    if (!request || request->id != m_pickerRequest)
        dismissPicker();
    if (request && !m_picker) {
        std::vector<DataMode> modeChoices = ModeExport::modeChoices(*m_document);
        std::unordered_set<UUID> modeIDs;
        if (!modeChoices.empty())
            modeIDs.insert(m_document->modes->activeMode().id);
        QPointer<SceneExportController> controller(&m_controller);
        QPointer<ExportSheetHost> self(this);
        auto document = m_document;
        m_picker = new ExportPickerSheet(m_document, request->sceneIDs, std::move(modeChoices), std::move(modeIDs),
            [self, controller, document](const std::unordered_set<UUID>& ids, const std::vector<UUID>& modeIDs) {
                if (!controller)
                    return;
                controller->chooseFolderAndExport(ids, modeIDs, document);
                // The sheet goes at once, before the folder chooser opens on a later turn, so the
                // chooser is the window that takes the keys.
                if (self && !controller->request.peek())
                    self->dismissPicker();
            },
            [controller] {
                if (controller)
                    controller->request.set(std::nullopt);
            },
            m_window);
        m_pickerRequest = request->id;
        giveKeysBackWhenHidden(m_picker);
        m_picker->open();
    }

    const std::shared_ptr<ExportSession>& session = m_controller.session.peek();
    // Compared by session and not by its state, so an export that has ended keeps its sheet until
    // the controller holds another session or none.
    if (session != m_progressSession) {
        dismiss(m_progress);
        m_progressSession = session;
        if (session) {
            QPointer<SceneExportController> controller(&m_controller);
            m_progress = new ExportProgressSheet(session, [controller] {
                if (controller)
                    controller->dismissSession();
            }, m_window);
            giveKeysBackWhenHidden(m_progress);
            m_progress->open();
        }
    }
}

} // namespace tolvo
