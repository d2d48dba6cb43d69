#pragma once

#include "export/ExportSession.h"
#include "export/ui/ExportFileRow.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QVariantAnimation;

namespace tolvo {

// The progress sheet's list of planned files, grouped by mode under headers that stay pinned at
// the top while scrolling. It paints its rows itself, so a file's change repaints that row alone,
// and it scrolls each new current file to the middle of the list.
class ExportFileList : public QAbstractScrollArea {
public:
    // A run of consecutive files of one mode; files without a mode make a section without a header.
    struct Section {
        std::optional<std::string> modeName;
        int first = 0;
        int count = 0;
        friend bool operator==(const Section&, const Section&) = default;
    };
    static std::vector<Section> sections(const std::vector<ExportSession::Item>& items);

    static constexpr int headerHeight = 22;
    static constexpr int verticalPadding = 4;

    explicit ExportFileList(QWidget* parent = nullptr);

    // Shows the session's files as they are now; repaints only the rows that changed, and
    // scrolls to the current file when it changed to another one (not on the first call).
    void showItems(const std::vector<ExportSession::Item>& items, std::optional<int> currentIndex,
                   const std::optional<ExportSession::Outcome>& outcome);

    int rowCount() const { return int(m_rows.size()); }
    const ExportFileRow& row(int index) const { return m_rows[std::size_t(index)]; }
    // Where the row is now, in the viewport's coordinates.
    QRect rowRect(int index) const;
    // The section headers' texts, in order.
    std::vector<std::string> headerTitles() const;
    // Rows painted so far: tells tests and benchmarks how much a change repainted.
    int paintedRowCount() const { return m_paintedRows; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void updateScrollRange();
    void scrollToCentre(int index);
    void tick();
    int rowAt(int contentY) const;
    double doneScale(int index) const;

    std::vector<ExportFileRow> m_rows;
    std::vector<int> m_rowTop; // in content coordinates
    std::vector<Section> m_sections;
    std::vector<int> m_headerTop; // per section, in content coordinates; -1 without a header
    int m_contentHeight = 0;
    bool m_shown = false;
    std::optional<int> m_currentID;
    std::unordered_map<int, qint64> m_doneAt; // row → when its check mark began to appear
    QElapsedTimer m_clock;
    QTimer m_ticker;
    QVariantAnimation* m_scrollAnimation;
    int m_paintedRows = 0;
};

} // namespace tolvo
