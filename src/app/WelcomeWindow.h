#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace tolvo {

class DocumentController;
class RecentProjectsList;

// The application's home screen: its icon, name and version, "Open…", "New Project" and the
// not yet available "Presets", and the recent projects. It has no title bar; it is moved by its
// background and closed by its own button or Escape.
class WelcomeWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 560;

    explicit WelcomeWindow(DocumentController& documents, QWidget* parent = nullptr);

    // Rebuilds the list from the recent projects that still exist, keeping a selection that is
    // still listed.
    void refreshRecents();

    RecentProjectsList* recentList() const { return m_list; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* newProjectButton() const { return m_new; }
    QPushButton* presetsButton() const { return m_presets; }
    QToolButton* closeButton() const { return m_close; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DocumentController& m_documents;
    RecentProjectsList* m_list;
    QPushButton* m_open;
    QPushButton* m_new;
    QPushButton* m_presets;
    QToolButton* m_close;
};

} // namespace tolvo
