#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListView;

namespace tolvo {

class FontFamilyListModel;
class PanelTextField;

// The family popover's content: a search field (focused on opening) over a list of the system
// font, the recently picked families and all installed families, each drawn in its own typeface.
// Up and Down move through the list from the search field and Return picks. A pick of a family
// puts it first in the recent list ("recentFontFamilies") before `onPick` is called.
class FontFamilyPicker : public QWidget {
public:
    using Family = std::optional<std::string>; // none: the system font

    struct Row {
        enum class Kind { system, header, family, empty };
        Kind kind;
        QString title;
        Family family;
        friend bool operator==(const Row&, const Row&) = default;
    };

    FontFamilyPicker(Family selection, std::function<void(const Family&)> onPick, QWidget* parent = nullptr);
    ~FontFamilyPicker() override;

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    const std::vector<Row>& rows() const;
    // The row Return picks, or -1.
    int currentRow() const;
    // Picks the row as a click on it would; headers and the empty text pick nothing.
    void pickRow(int row);

    // The rows for a query as typed, the recent families and all installed families.
    static std::vector<Row> rowsFor(const QString& query, const std::vector<std::string>& recent,
        const std::vector<std::string>& families);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void search(const QString& query);
    void moveCurrent(int step);
    void setCurrent(int row);

    Family m_selection;
    std::function<void(const Family&)> m_onPick;
    std::vector<std::string> m_recent;
    std::vector<std::string> m_families;
    PanelTextField* m_searchField;
    QLineEdit* m_search;
    QListView* m_list;
    FontFamilyListModel* m_model;
};

// The title of the system font's row and of the family field while it is in effect.
QString systemFontTitle();

// The font a row names its family in, 15 px: the family's own when it can draw its name, else
// the interface font (as for the system font, none).
QFont fontFamilyPreviewFont(const std::optional<std::string>& family);

} // namespace tolvo
