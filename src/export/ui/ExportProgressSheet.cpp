/*
 * Shows one export from its first file to its result: a title, a detail line, a bar with times, a
 * file list and the buttons that fit the state. The static functions turn the session's state into
 * text, and refresh puts that text and the rest of the state into the widgets built by the
 * constructor. An empty outcome means the export still runs, and the symbol, timer, bar and
 * buttons follow from that. Stopping goes through the session's cancel and leaves the sheet up,
 * while closing is left to the callback given at construction. A one-second timer renews the two
 * times between refreshes.
 */
#include "export/ui/ExportProgressSheet.h"

#include "export/ui/ExportFileList.h"
#include "export/ui/ExportListBox.h"
#include "export/ui/FileManagerReveal.h"
#include "platform/localized/Localized.h"
#include "ui/DefaultPushButton.h"
#include "ui/DurationText.h"
#include "ui/ForegroundColor.h"
#include "ui/ModelBinding.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/SymbolView.h"
#include "ui/TabularLabel.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QCloseEvent>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <unordered_set>

namespace tolvo {

namespace fs = std::filesystem;
using Phase = SceneExporter::Phase;
using OutcomeKind = ExportSession::Outcome::Kind;

namespace {

// One handler for the whole process, created empty on first use. While it is empty, reveal goes to
// the file manager instead.
std::function<void(const std::vector<fs::path>&)>& revealHandler()
{
    static std::function<void(const std::vector<fs::path>&)> handler;
    return handler;
}

constexpr int sheetWidth = 480;
// What is left beside the symbol: 480 less the two side margins of 20, the 32 wide symbol and the
// header spacing of 12, so 396. A change to one of those in the constructor has to be made here
// too.
constexpr int textColumnWidth = sheetWidth - 40 - 32 - 12;


} // namespace

// Texts -------------------------------------------------------------------------------------

std::string ExportProgressSheet::title(const ExportSession& session)
{
    const std::optional<ExportSession::Outcome>& outcome = session.outcome.get();
    const auto total = std::int64_t(session.items.get().size());
    // The number shown is the file being worked on, one past the completed ones: 2 completed of 5
    // gives "3 of 5". The cap keeps it at "5 of 5" when all are completed but no outcome is set
    // yet.
    if (!outcome)
        return localized("Exporting %lld of %lld", ShownCount(std::min<std::int64_t>(session.completedCount() + 1, total)), ShownCount(total));
    switch (outcome->kind) {
    case OutcomeKind::finished:
        // Counts the files written, not the items planned.
        return localized("Exported ^[%lld PNG file](inflect: true)", ShownCount(session.files.get().size()));
    case OutcomeKind::cancelled:
        return localized("Export Cancelled");
    case OutcomeKind::failed:
        return localized("Export Failed");
    }
    return {};
}

std::string ExportProgressSheet::detail(const ExportSession& session, Clock::TimePoint now)
{
    const std::optional<ExportSession::Outcome>& outcome = session.outcome.get();
    if (!outcome) {
        const std::optional<ExportSession::Item> current = session.currentItem();
        if (!current || !current->phase)
            return localized("Starting…");
        return phaseLine(*current);
    }
    switch (outcome->kind) {
    case OutcomeKind::finished:
        // A folder path with a trailing slash has an empty filename, so "/out/" takes its name
        // from the parent path "/out" and still reads "out".
        return localized("Saved to “%@” in %@.", session.folder.filename().empty() ? session.folder.parent_path().filename().string()
                                                                                    : session.folder.filename().string(),
                         elapsedText(session, now));
    case OutcomeKind::cancelled:
        return localized("^[%lld of %lld file](inflect: true) were written before you stopped.", ShownCount(session.files.get().size()),
                         ShownCount(session.items.get().size()));
    case OutcomeKind::failed:
        return outcome->message;
    }
    return {};
}

std::string ExportProgressSheet::phaseLine(const ExportSession::Item& item)
{
    if (!item.phase)
        return localized("Starting…");
    switch (*item.phase) {
    case Phase::preparingMode:
        return localized("Switching to %@…", item.modeName.value_or(""));
    case Phase::rendering:
        if (item.modeName)
            return localized("Rendering “%@” in %@…", item.sceneName, *item.modeName);
        return localized("Rendering “%@”…", item.sceneName);
    case Phase::encoding:
        return localized("Encoding %@…", item.path);
    // Done shares the text of writing, so the line stays the same when a file passes from one
    // phase to the other.
    case Phase::writing:
    case Phase::done:
        return localized("Writing %@…", item.path);
    }
    return {};
}

// Once the session has a finish time the result no longer depends on now, so the time in the final
// detail stands still. A clock reading before the start counts as zero, and part seconds are
// dropped: 59.9 gives 59.
std::string ExportProgressSheet::elapsedText(const ExportSession& session, Clock::TimePoint now)
{
    const Clock::TimePoint end = session.finishedAt.get().value_or(now);
    const double seconds = std::chrono::duration<double>(end - session.startedAt).count();
    return minuteSecondText(std::int64_t(std::floor(std::max(0.0, seconds))));
}

std::string ExportProgressSheet::timeLeftText(std::optional<double> seconds)
{
    if (!seconds)
        return localized("Estimating time left…");
    // Tested before rounding, so 4.9 is already "Almost done" and does not become 5. Zero and
    // negative estimates end here as well.
    if (*seconds < 5)
        return localized("Almost done");
    const auto whole = std::int64_t(std::round(*seconds));
    return localized("About %@ left", durationUnitsText(whole, *seconds >= 60 ? 1 : 2));
}

// Picks what to select in the file manager: a file directly in the export folder stands for
// itself, and a file in a subfolder is replaced by that subfolder, once. With folder "/out/", the
// files "/out/a.png", "/out/Dark/a.png" and "/out/Dark/b.png" give "/out/a.png" and "/out/Dark".
// Order follows the first appearance. Only the subfolder's last name is kept, so files are
// expected at most one level down.
std::vector<fs::path> ExportProgressSheet::revealTargets(const std::vector<fs::path>& files, const fs::path& folder)
{
    const fs::path exportFolder = folder.lexically_normal();
    // Brings paths to one spelling without a trailing slash, so that "/out/" and "/out" compare
    // equal. This works on the text alone: the disk is not read and symbolic links are not
    // resolved.
    auto standard = [](fs::path path) {
        path = path.lexically_normal();
        return path.filename().empty() ? path.parent_path() : path;
    };
    const fs::path base = standard(exportFolder);
    std::vector<fs::path> targets;
    std::unordered_set<std::string> seen;
    for (const fs::path& file : files) {
        const fs::path parent = standard(file.parent_path());
        const fs::path target = parent == base ? file : base / parent.filename();
        if (seen.insert(target.string()).second)
            targets.push_back(target);
    }
    return targets;
}

void ExportProgressSheet::setRevealHandler(std::function<void(const std::vector<fs::path>&)> handler)
{
    revealHandler() = std::move(handler);
}

// The sheet ------------------------------------------------------------------------------------

ExportProgressSheet::ExportProgressSheet(std::shared_ptr<ExportSession> session, OnClose onClose, QWidget* parent,
                                         std::shared_ptr<Clock> clock)
    : QDialog(parent)
    , m_session(std::move(session))
    , m_onClose(std::move(onClose))
    , m_clock(std::move(clock))
{
    setWindowTitle(localizedText("Export Scenes"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(14);
    layout->setContentsMargins(20, 20, 20, 20);
    // Ties the dialog to the layout's size hint, so it shrinks when refresh hides the progress
    // block, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Header: the status symbol beside the title and the detail.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The colour is worked out from the outcome by a callback, so refresh sets only the symbol's
    // name and asks for a repaint.
    m_symbol = new SymbolView("square.and.arrow.up.on.square", 28, 32, [this](const ThemeColors& colors) {
        const std::optional<ExportSession::Outcome>& outcome = m_session->outcome.peek();
        if (!outcome)
            return colors.accent;
        switch (outcome->kind) {
        case OutcomeKind::finished:
            return colors.green;
        case OutcomeKind::cancelled:
            return colors.secondaryLabel;
        case OutcomeKind::failed:
            return colors.orange;
        }
        return colors.accent;
    });
    m_symbol->setFixedSize(32, 32);
    auto* pulseEffect = new QGraphicsOpacityEffect(m_symbol);
    m_symbol->setGraphicsEffect(pulseEffect);
    m_pulse = new QVariantAnimation(this);
    m_pulse->setDuration(1400);
    // Starts and ends at full opacity, with the low point of 0.35 after 700 ms, so the endless
    // loop has no jump where it repeats. It runs until refresh stops it.
    m_pulse->setKeyValueAt(0, 1.0);
    m_pulse->setKeyValueAt(0.5, 0.35);
    m_pulse->setKeyValueAt(1, 1.0);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, pulseEffect, [pulseEffect](const QVariant& value) { pulseEffect->setOpacity(value.toDouble()); });
    header->addWidget(m_symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = new TabularLabel;
    m_title->setFont(textStyleFont(TextStyle::title3, QFont::DemiBold));
    m_detail = new QLabel;
    // Scene names, paths and error messages end up here; with automatic detection, a name that
    // looks like markup would be drawn as rich text.
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setFont(textStyleFont(TextStyle::callout));
    m_detail->setWordWrap(true);
    m_detail->setFixedWidth(textColumnWidth);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    header->addLayout(texts, 1);
    layout->addLayout(header);

    // Progress: the bar, and the elapsed time beside the estimate of what is left.
    m_progressBlock = new QWidget;
    auto* progress = new QVBoxLayout(m_progressBlock);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(5);
    m_bar = new QProgressBar;
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_barAnimation = new QVariantAnimation(this);
    m_barAnimation->setDuration(250);
    m_barAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_barAnimation, &QVariantAnimation::valueChanged, m_bar, [this](const QVariant& value) { m_bar->setValue(value.toInt()); });
    progress->addWidget(m_bar);
    auto* clockLine = new QHBoxLayout;
    m_elapsed = new TabularLabel;
    m_timeLeft = new TabularLabel;
    for (TabularLabel* label : { m_elapsed, m_timeLeft })
        label->setFont(textStyleFont(TextStyle::caption));
    clockLine->addWidget(m_elapsed);
    clockLine->addStretch(1);
    clockLine->addWidget(m_timeLeft);
    progress->addLayout(clockLine);
    layout->addWidget(m_progressBlock);

    m_list = new ExportFileList;
    layout->addWidget(new ExportListBox(m_list, 220));

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    m_stop = new QPushButton(mnemonicSafe(localizedText("Stop Export")));
    m_reveal = new QPushButton(mnemonicSafe(localizedText("Show in File Manager")));
    m_done = new DefaultPushButton(mnemonicSafe(localizedText("Done")));
    // A click presses a button without giving it the keys, so Return stays with the default.
    for (QPushButton* button : { m_stop, m_reveal, m_done }) {
        button->setFocusPolicy(Qt::TabFocus);
        footer->addWidget(button);
    }
    layout->addLayout(footer);

    connect(m_stop, &QPushButton::clicked, this, [this] { m_session->cancel(); });
    connect(m_reveal, &QPushButton::clicked, this, &ExportProgressSheet::reveal);
    connect(m_done, &QPushButton::clicked, this, &ExportProgressSheet::closeSheet);
    // Elapsed time moves on even when nothing in the session changes, so it needs a tick of its
    // own.
    m_secondTimer.setInterval(1000);
    connect(&m_secondTimer, &QTimer::timeout, this, &ExportProgressSheet::refreshClockLine);

    applyColors();
    // Comes last because refresh uses the widgets, both animations and the timer set up above.
    ModelBinding::bind(this, [this] { refresh(); });
}

const QString& ExportProgressSheet::statusSymbol() const
{
    return m_symbol->symbol();
}

void ExportProgressSheet::refresh()
{
    const ExportSession& session = *m_session;
    const std::optional<ExportSession::Outcome>& outcome = session.outcome.get();
    const bool running = !outcome;
    const QString titleText = QString::fromStdString(title(session));
    const int completed = session.completedCount();
    // Counts up only when another file has been completed. A refresh for a new phase of the same
    // file leaves the number alone and just sets the text.
    if (running && completed > m_shownCompleted)
        m_title->countUp(titleText);
    else
        m_title->setText(titleText);
    m_shownCompleted = completed;
    // The uncut text is kept beside the label, whose own text may be shortened below.
    m_fullDetail = detail(session, m_clock->now());
    const QFontMetrics metrics(m_detail->font());
    // At most two lines: a longer detail loses its middle.
    const QString fullDetail = QString::fromStdString(m_fullDetail);
    // The limit is 768 pixels, 24 short of two full columns, because word wrap breaks lines before
    // they are quite full.
    m_detail->setText(metrics.horizontalAdvance(fullDetail) > 2 * textColumnWidth - 24
                          ? metrics.elidedText(fullDetail, Qt::ElideMiddle, 2 * textColumnWidth - 24)
                          : fullDetail);
    m_detail->setToolTip(fullDetail == m_detail->text() ? QString() : plainTooltip(fullDetail));

    QString symbol = "square.and.arrow.up.on.square";
    if (outcome) {
        symbol = outcome->kind == OutcomeKind::finished ? "checkmark.circle.fill"
            : outcome->kind == OutcomeKind::cancelled   ? "xmark.circle.fill"
                                                        : "exclamationmark.triangle.fill";
    }
    m_symbol->setSymbol(symbol);
    m_symbol->update();
    if (running && panelAnimationsEnabled()) {
        if (m_pulse->state() != QAbstractAnimation::Running)
            m_pulse->start();
    } else {
        // Stopping leaves the opacity wherever the pulse was, perhaps at 0.35, so it is set back
        // to full. The cast relies on the constructor having installed an opacity effect on the
        // symbol.
        m_pulse->stop();
        static_cast<QGraphicsOpacityEffect*>(m_symbol->graphicsEffect())->setOpacity(1);
    }

    m_progressBlock->setVisible(running);
    const int barValue = int(std::lround(session.fractionCompleted() * 1000));
    // While the bar is moving, its value differs from the target, so the end value is checked too.
    // On the way from 250 to 500, a refresh at 400 finds 500 already set as the end and lets the
    // animation run on; starting again would stretch the movement with each refresh.
    if (barValue != m_bar->value() && (m_barAnimation->state() != QAbstractAnimation::Running || m_barAnimation->endValue().toInt() != barValue)) {
        m_barAnimation->stop();
        if (panelAnimationsEnabled() && isVisible()) {
            // Starts from the value now shown, so a new target in mid-movement does not make the
            // bar jump.
            m_barAnimation->setStartValue(m_bar->value());
            m_barAnimation->setEndValue(barValue);
            m_barAnimation->start();
        } else {
            m_bar->setValue(barValue);
        }
    }
    m_bar->setAccessibleDescription(QString::fromStdString(percentText(session.fractionCompleted())));
    // Starting an active timer would begin its second afresh, and frequent refreshes could then
    // hold back the tick.
    if (running && !m_secondTimer.isActive())
        m_secondTimer.start();
    if (!running)
        m_secondTimer.stop();
    refreshClockLine();

    m_list->showItems(session.items.get(), session.currentIndex.get(), outcome);

    m_stop->setVisible(running);
    // Also offered after a cancelled or failed export, provided at least one file was written.
    m_reveal->setVisible(!running && !session.files.get().empty());
    m_done->setVisible(!running);
}

void ExportProgressSheet::refreshClockLine()
{
    const ExportSession& session = *m_session;
    m_elapsed->setText(QString::fromStdString(localized("%@ elapsed", elapsedText(session, m_clock->now()))));
    m_timeLeft->setText(QString::fromStdString(timeLeftText(session.timeLeft())));
}

// The bar's style sheet holds the colours as text, so it has to be built again when the palette
// changes. The names include alpha, which keeps translucent fills translucent.
void ExportProgressSheet::applyColors()
{
    const ThemeColors& colors = WindowTheme::colors();
    for (QWidget* label : { static_cast<QWidget*>(m_detail), static_cast<QWidget*>(m_elapsed), static_cast<QWidget*>(m_timeLeft) })
        setForegroundColor(label, colors.secondaryLabel);
    setForegroundColor(m_title, colors.label);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                                        "QProgressBar::chunk { border-radius: 3px; background: %2; }")
                             .arg(colors.secondaryFill.name(QColor::HexArgb), colors.accent.name(QColor::HexArgb)));
    ExportListBox::styleScrollBar(m_list->verticalScrollBar());
}

void ExportProgressSheet::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The children's colours follow the appearance; setting them changes only the children.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

// The session is read and the targets are handed over before the sheet closes, since the close
// callback belongs to the owner and may do more than hide the sheet.
void ExportProgressSheet::reveal()
{
    const std::vector<fs::path> targets = revealTargets(m_session->files.peek(), m_session->folder);
    if (revealHandler())
        revealHandler()(targets);
    else
        revealInFileManager(targets, m_session->folder);
    closeSheet();
}

// Does not hide or delete the dialog itself; that is up to the callback. Without one, nothing
// happens.
void ExportProgressSheet::closeSheet()
{
    if (m_onClose)
        m_onClose();
}

// Escape and Return are taken before QDialog sees them, as it would reject the dialog or click its
// default button. Return does nothing while the export runs, so it cannot stop or close anything
// by accident.
void ExportProgressSheet::keyPressEvent(QKeyEvent* event)
{
    const bool running = !m_session->outcome.peek();
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape is Stop Export's key; an ended export closes only through its buttons.
        if (running)
            m_session->cancel();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!running)
            closeSheet();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Ignoring the event keeps Qt from hiding the window. After a cancel the sheet therefore stays
// open to show how the export ended, and a second close then goes through closeSheet.
void ExportProgressSheet::closeEvent(QCloseEvent* event)
{
    // The title bar's close button is Stop Export while the export runs, and Done after.
    event->ignore();
    if (!m_session->outcome.peek())
        m_session->cancel();
    else
        closeSheet();
}

} // namespace tolvo
