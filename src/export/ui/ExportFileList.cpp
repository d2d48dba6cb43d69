/*
 * Paints the export's files as rows grouped under mode headers, inside a scroll area with no child
 * widget per row. showItems() compares the new state with the stored rows: a changed set of files
 * rebuilds the layout, while a changed phase only repaints its row. Positions are kept in content
 * coordinates, and the scroll bar's value is subtracted when painting. A timer repaints spinners
 * and appearing check marks, and stops itself once neither is left. Both take their progress from
 * one elapsed clock, so a late tick skips ahead instead of slowing the animation.
 */
#include "export/ui/ExportFileList.h"

#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QEasingCurve>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <climits>

namespace tolvo {

namespace {

constexpr int tickMs = 80;
constexpr int checkAppearMs = 200;
constexpr int spinnerTurnMs = 960;

} // namespace

std::vector<ExportFileList::Section> ExportFileList::sections(const std::vector<ExportSession::Item>& items)
{
    std::vector<Section> result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Only neighbours are grouped. Files of modes A, A, B, A give three sections, starting at
        // 0, 2 and 3, with counts 2, 1 and 1.
        if (result.empty() || items[i].modeName != result.back().modeName)
            result.push_back({ items[i].modeName, int(i), 0 });
        ++result.back().count;
    }
    return result;
}

ExportFileList::ExportFileList(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_scrollAnimation(new QVariantAnimation(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, false);
    // The clock has to run before the first paint or showItems(), which read its elapsed time.
    m_clock.start();
    m_ticker.setInterval(tickMs);
    connect(&m_ticker, &QTimer::timeout, this, &ExportFileList::tick);
    m_scrollAnimation->setDuration(200);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    // The animation moves the scroll bar itself, so each step repaints through scrollContentsBy()
    // just as a drag by the user does.
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        verticalScrollBar()->setValue(value.toInt());
    });
}

void ExportFileList::showItems(const std::vector<ExportSession::Item>& items, std::optional<int> currentIndex,
                               const std::optional<ExportSession::Outcome>& outcome)
{
    // The current file is remembered by its ID, since an index could mean another file after the
    // list changes. A given currentIndex must lie within items.
    const std::optional<int> currentID = currentIndex ? std::optional<int>(items[std::size_t(*currentIndex)].id) : std::nullopt;
    // The sizes are compared first, as std::equal walks m_rows without checking its end.
    const bool sameLayout = items.size() == m_rows.size()
        && std::equal(items.begin(), items.end(), m_rows.begin(), [](const ExportSession::Item& item, const ExportFileRow& row) {
               return item.id == row.item.id && item.modeName == row.item.modeName;
           });
    if (!sameLayout) {
        m_rows.clear();
        m_rows.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            m_rows.push_back({ items[i], currentIndex == int(i), outcome });
        // The start times are keyed by row index, so they mean nothing for a new set of rows.
        // Files that are already done in a rebuilt list show their check mark at full size.
        m_doneAt.clear();
        relayout();
        viewport()->update();
    } else {
        for (std::size_t i = 0; i < items.size(); ++i) {
            ExportFileRow& shown = m_rows[i];
            const bool isCurrent = currentIndex == int(i);
            // Only a phase, the current file or the outcome change while an export runs.
            if (items[i].phase == shown.item.phase && isCurrent == shown.isCurrent && outcome == shown.outcome)
                continue;
            // Only the step into the done phase starts the check mark's growth; later updates of a
            // finished file leave its start time alone.
            if (items[i].phase == SceneExporter::Phase::done && shown.item.phase != SceneExporter::Phase::done && panelAnimationsEnabled())
                m_doneAt[int(i)] = m_clock.elapsed();
            shown = { items[i], isCurrent, outcome };
            viewport()->update(rowRect(int(i)));
        }
    }
    const bool working = std::any_of(m_rows.begin(), m_rows.end(), [](const ExportFileRow& row) { return row.isWorking(); });
    // An idle list runs no timer. With animations off it never starts, and the rows change only
    // through showItems().
    if ((working || !m_doneAt.empty()) && !m_ticker.isActive() && panelAnimationsEnabled())
        m_ticker.start();

    // The scroll comes after any relayout, because it needs the new row positions and scroll
    // range.
    if (currentID && currentID != m_currentID && m_shown)
        scrollToCentre(*currentIndex);
    m_currentID = currentID;
    m_shown = true;
}

void ExportFileList::relayout()
{
    m_sections = sections([this] {
        std::vector<ExportSession::Item> items;
        items.reserve(m_rows.size());
        for (const ExportFileRow& row : m_rows)
            items.push_back(row.item);
        return items;
    }());
    m_rowTop.assign(m_rows.size(), 0);
    m_headerTop.clear();
    // For one mode with two files, the header is at 4 and the rows are at 26 and 53. The next
    // section starts at 80; without one, the content height is 84.
    int y = verticalPadding;
    for (const Section& section : m_sections) {
        m_headerTop.push_back(section.modeName ? y : -1);
        if (section.modeName)
            y += headerHeight;
        for (int i = section.first; i < section.first + section.count; ++i) {
            m_rowTop[std::size_t(i)] = y;
            y += ExportFileRow::height;
        }
    }
    m_contentHeight = y + verticalPadding;
    updateScrollRange();
}

void ExportFileList::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    // Content shorter than the viewport gives the range 0 to 0, which also hides the bar.
    bar->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(ExportFileRow::height);
}

QRect ExportFileList::rowRect(int index) const
{
    if (index < 0 || std::size_t(index) >= m_rowTop.size())
        return {};
    return QRect(0, m_rowTop[std::size_t(index)] - verticalScrollBar()->value(), viewport()->width(), ExportFileRow::height);
}

std::vector<std::string> ExportFileList::headerTitles() const
{
    std::vector<std::string> titles;
    for (const Section& section : m_sections) {
        if (section.modeName)
            titles.push_back(*section.modeName);
    }
    return titles;
}

void ExportFileList::scrollToCentre(int index)
{
    QScrollBar* bar = verticalScrollBar();
    // A row at 296 in a 200 px viewport gives 296 + 13 - 100 = 209, which puts its middle at the
    // viewport's middle. Rows near either end are held to the scroll range.
    const int target = std::clamp(m_rowTop[std::size_t(index)] + ExportFileRow::height / 2 - viewport()->height() / 2, bar->minimum(), bar->maximum());
    // An earlier scroll still under way would otherwise keep moving the bar after a direct jump to
    // the target.
    m_scrollAnimation->stop();
    if (!panelAnimationsEnabled() || target == bar->value()) {
        bar->setValue(target);
        return;
    }
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

int ExportFileList::rowAt(int contentY) const
{
    // Finds the last row that starts at or above contentY. With tops 26 and 53, 30 gives row 0 and
    // 10 gives -1. A position on a later header or below the content gives the row before it, so
    // callers must check the row's rectangle too.
    const auto found = std::upper_bound(m_rowTop.begin(), m_rowTop.end(), contentY);
    return int(found - m_rowTop.begin()) - 1;
}

double ExportFileList::doneScale(int index) const
{
    const auto found = m_doneAt.find(index);
    if (found == m_doneAt.end())
        return 1;
    // 50 ms after its start the mark has a scale of 0.25. A row with no entry is drawn at full
    // scale.
    return std::clamp(double(m_clock.elapsed() - found->second) / checkAppearMs, 0.00001, 1.0);
}

void ExportFileList::tick()
{
    const qint64 now = m_clock.elapsed();
    std::erase_if(m_doneAt, [&](const auto& entry) {
        // The strip is repainted even for an entry that is about to be removed, so the last frame
        // shows the mark at full size. The symbol ends 26 px from the left, well within the 40 px.
        viewport()->update(rowRect(entry.first).intersected(QRect(0, 0, 40, INT_MAX)));
        return now - entry.second > checkAppearMs;
    });
    bool working = false;
    const int top = verticalScrollBar()->value();
    // Only rows in view are repainted, starting from the one that covers the viewport's top edge.
    for (int i = std::max(0, rowAt(top)); i < rowCount() && m_rowTop[std::size_t(i)] < top + viewport()->height(); ++i) {
        if (m_rows[std::size_t(i)].isWorking())
            viewport()->update(rowRect(i).intersected(QRect(0, 0, 40, INT_MAX)));
    }
    // All rows count here, not just the visible ones, so a spinner scrolled out of view is still
    // turning when it comes back.
    for (const ExportFileRow& row : m_rows)
        working = working || row.isWorking();
    if (!working && m_doneAt.empty())
        m_ticker.stop();
}

void ExportFileList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = WindowTheme::colors();
    const QRect dirty = event->rect();
    const int offset = verticalScrollBar()->value();
    // 240 ms into a turn gives 0.25. At one tick every 80 ms, a turn takes 12 steps.
    const double spinnerTurn = double(m_clock.elapsed() % spinnerTurnMs) / spinnerTurnMs;

    // Rows and the headers between them.
    const int firstRow = std::max(0, rowAt(dirty.top() + offset - ExportFileRow::height));
    for (int i = firstRow; i < rowCount(); ++i) {
        const QRect rect = rowRect(i);
        if (rect.top() > dirty.bottom())
            break;
        if (!rect.intersects(dirty))
            continue;
        m_rows[std::size_t(i)].paint(painter, rect, colors, spinnerTurn, doneScale(i));
        ++m_paintedRows;
    }
    // Headers are painted after the rows and fill their own background, so rows scrolling beneath
    // a pinned header are covered.
    const QFont headerFont = textStyleFont(TextStyle::caption, QFont::DemiBold);
    auto paintHeader = [&](const Section& section, int top) {
        const QRect rect(0, top, viewport()->width(), headerHeight);
        if (!rect.intersects(dirty))
            return;
        painter.fillRect(rect, colors.windowBackground);
        painter.setFont(headerFont);
        painter.setPen(colors.secondaryLabel);
        painter.drawText(rect.adjusted(10, 4, -10, -4), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(headerFont).elidedText(QString::fromStdString(*section.modeName), Qt::ElideMiddle, rect.width() - 20));
    };
    // The header of the section at the top stays pinned there until the next header pushes it up.
    std::optional<std::size_t> pinned;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        if (m_headerTop[s] < 0)
            continue;
        const int first = m_sections[s].first, last = first + m_sections[s].count - 1;
        const int sectionBottom = m_rowTop[std::size_t(last)] + ExportFileRow::height;
        // Sections do not overlap, so at most one can contain the top edge. It is painted last,
        // above the other headers.
        if (m_headerTop[s] <= offset && sectionBottom > offset)
            pinned = s;
        else
            paintHeader(m_sections[s], m_headerTop[s] - offset);
    }
    if (pinned) {
        const Section& section = m_sections[*pinned];
        // When only 10 px of the section remain, the header's top is min(0, 10 - 22) = -12, so it
        // slides out together with its last row.
        const int sectionBottom = m_rowTop[std::size_t(section.first + section.count - 1)] + ExportFileRow::height - offset;
        paintHeader(section, std::min(0, sectionBottom - headerHeight));
    }
}

void ExportFileList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void ExportFileList::scrollContentsBy(int, int)
{
    // The whole viewport is repainted instead of shifting its pixels, because a pinned header does
    // not move with the content.
    viewport()->update();
}

bool ExportFileList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = rowAt(help->pos().y() + verticalScrollBar()->value());
        // rowAt() also answers for headers and for the space below the rows, so the rectangle
        // decides whether the pointer is really on a row.
        if (index >= 0 && rowRect(index).contains(help->pos()))
            QToolTip::showText(help->globalPos(), plainTooltip(QString::fromStdString(m_rows[std::size_t(index)].item.path)), viewport(), rowRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace tolvo
