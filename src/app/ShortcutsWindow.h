#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace tolvo {

class PanelTextField;

// The reference of the editor's keys and gestures: ten cards two to a row, narrowed by a
// search field that has the focus when the window opens.
class ShortcutsWindow : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutsWindow(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    // The titles of the cards shown, in order.
    QStringList cardTitles() const;
    bool showsNoResults() const;

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    PanelTextField* m_searchField;
    QLineEdit* m_search;
    QScrollArea* m_scroll;
    QWidget* m_noResults;
    QLabel* m_noResultsTitle;
};

} // namespace tolvo
