#pragma once

#include "app/RecentProject.h"

#include <QFrame>

class QLabel;
class QScrollArea;

namespace tolvo {

// The welcome window's rounded panel of recent projects: one 64-point row each (icon, name,
// folder), up to six without scrolling, or "No Recent Projects". One focus stop: Return opens
// the selected project, the arrow keys move the selection.
class RecentProjectsList : public QFrame {
    Q_OBJECT

public:
    static constexpr int rowHeight = 64;
    static constexpr int maxHeight = 400;

    explicit RecentProjectsList(QWidget* parent = nullptr);

    void setProjects(std::vector<RecentProject> projects);
    const std::vector<RecentProject>& projects() const { return m_projects; }
    void setSelection(std::optional<std::filesystem::path> selection);
    const std::optional<std::filesystem::path>& selection() const { return m_selection; }

    // The row's rectangle in the rows' own space, for tests.
    QRect rowRect(int index) const;
    QWidget* rowsWidget() const;

signals:
    void selectionChanged();
    void openRequested(const std::filesystem::path& url);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Rows;
    friend class Rows;

    std::vector<RecentProject> m_projects;
    std::optional<std::filesystem::path> m_selection;
    QScrollArea* m_scroll;
    Rows* m_rows;
    QLabel* m_empty;
};

} // namespace tolvo
