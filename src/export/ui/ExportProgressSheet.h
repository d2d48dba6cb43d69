#pragma once

#include "export/ExportSession.h"
#include "platform/clock/Clock.h"

#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVariantAnimation;
class QWidget;

namespace tolvo {

class ExportFileList;
class SymbolView;
class TabularLabel;

// The sheet over a window while a folder export runs and after it ended: how many files are
// done, the elapsed time and an estimate of what is left, every planned file with its phase, and
// Stop Export, then Show in File Manager and Done. It only reads the session.
class ExportProgressSheet : public QDialog {
public:
    using OnClose = std::function<void()>;

    ExportProgressSheet(std::shared_ptr<ExportSession> session, OnClose onClose, QWidget* parent = nullptr,
                        std::shared_ptr<Clock> clock = Clock::steady());

    // "Exporting 4 of 10", "Exported 12 PNG files", "Export Cancelled" or "Export Failed".
    static std::string title(const ExportSession& session);
    // What happens now, or how the export ended.
    static std::string detail(const ExportSession& session, Clock::TimePoint now);
    // What is happening to one file, for the detail line.
    static std::string phaseLine(const ExportSession::Item& item);
    // Whole seconds from the start to the end (or to `now` while running), as "0:07".
    static std::string elapsedText(const ExportSession& session, Clock::TimePoint now);
    static std::string timeLeftText(std::optional<double> seconds);
    // What Show in File Manager selects: each written file directly in the export folder, and
    // each mode folder once for files inside one; in the order of first appearance.
    static std::vector<std::filesystem::path> revealTargets(const std::vector<std::filesystem::path>& files,
                                                            const std::filesystem::path& folder);

    const std::shared_ptr<ExportSession>& session() const { return m_session; }
    ExportFileList* fileList() const { return m_list; }
    TabularLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }
    TabularLabel* elapsedLabel() const { return m_elapsed; }
    TabularLabel* timeLeftLabel() const { return m_timeLeft; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* revealButton() const { return m_reveal; }
    QPushButton* doneButton() const { return m_done; }
    QWidget* progressBlock() const { return m_progressBlock; }
    const QString& statusSymbol() const;

    // Opens the file manager on the targets; replaced in tests.
    static void setRevealHandler(std::function<void(const std::vector<std::filesystem::path>&)> handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshClockLine();
    void applyColors();
    void reveal();
    void closeSheet(); // through onClose only

    std::shared_ptr<ExportSession> m_session;
    OnClose m_onClose;
    std::shared_ptr<Clock> m_clock;
    SymbolView* m_symbol;
    TabularLabel* m_title;
    QLabel* m_detail;
    QWidget* m_progressBlock;
    QProgressBar* m_bar;
    TabularLabel* m_elapsed;
    TabularLabel* m_timeLeft;
    ExportFileList* m_list;
    QPushButton* m_stop;
    QPushButton* m_reveal;
    QPushButton* m_done;
    QTimer m_secondTimer;
    QVariantAnimation* m_pulse;
    QVariantAnimation* m_barAnimation;
    std::string m_fullDetail;
    int m_shownCompleted = 0; // the count the title shows, so a new one counts up
};

} // namespace tolvo
