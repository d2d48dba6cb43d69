/*
 * Shows the font families in a searchable list and reports the picked one through a callback.
 * Typed text goes to search, which builds rows with rowsFor, hands them to the model and chooses a
 * current row. Arrow keys caught in the search field move that row, and Return or a click ends in
 * pickRow. Two selections exist side by side: m_selection is the family in use, drawn with a
 * checkmark, while the list's own selection is the row the keyboard stands on. Recent families are
 * read from the user defaults in the constructor and written by pickRow.
 */
#include "inspector/FontFamilyPicker.h"

#include "inspector/FontFamilyList.h"
#include "model/FontStyle.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/text/FontManager.h"
#include "platform/localized/Localized.h"
#include "ui/PanelPainting.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/PanelTextField.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QAbstractListModel>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tolvo {

namespace {

constexpr int familyRowHeight = 28;  // 15 px type, 5 px above and below
constexpr int headerRowHeight = 26;  // caption type, 8 px above and 2 below
constexpr int emptyRowHeight = 34;
constexpr int familyPreviewSize = 15;

} // namespace

QString systemFontTitle()
{
    return localizedText("System Font");
}

QFont fontFamilyPreviewFont(const std::optional<std::string>& family)
{
    QFont font = textStyleFont(TextStyle::body);
    // A family whose glyphs do not spell its own name (symbols, pictures, another script) is
    // named in the interface font.
    if (family && FontManager::familyCanDraw(*family, *family))
        font.setFamilies({ QString::fromStdString(*family) });
    // Replaces the text style's size, so that previews in different typefaces share one size and
    // suit the fixed row height.
    font.setPixelSize(familyPreviewSize);
    return font;
}

// The rows of the list as one flat model; each row's kind decides how it is drawn.
class FontFamilyListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A model reset makes the view drop its selection and current index, which is why search sets
    // the current row again afterwards.
    void setRows(std::vector<FontFamilyPicker::Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<FontFamilyPicker::Row>& rows() const { return m_rows; }
    const FontFamilyPicker::Row& row(int index) const { return m_rows[std::size_t(index)]; }
    // Tells rows that stand for a choice from headings and the no-match message. The flags, the
    // arrow keys and pickRow all rely on it.
    static bool isPickable(const FontFamilyPicker::Row& row)
    {
        return row.kind == FontFamilyPicker::Row::Kind::system || row.kind == FontFamilyPicker::Row::Kind::family;
    }

    // A flat list: a valid parent is itself a row, and rows have no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_rows.size()))
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row(index.row()).title;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Without flags the view neither selects a heading nor reports a click on it.
        if (!index.isValid() || !isPickable(row(index.row())))
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    std::vector<FontFamilyPicker::Row> m_rows;
};

namespace {

// Draws the rows the view asks for, which are only those in sight: a family's own typeface is
// loaded when its row first scrolls into view, and kept for the picker's life.
class FontFamilyRowDelegate : public QStyledItemDelegate {
public:
    FontFamilyRowDelegate(const FontFamilyListModel& model, const FontFamilyPicker::Family& selection, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model), m_selection(selection) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        switch (m_model.row(index.row()).kind) {
        case FontFamilyPicker::Row::Kind::header: return { 100, headerRowHeight };
        case FontFamilyPicker::Row::Kind::empty: return { 100, emptyRowHeight };
        default: return { 100, familyRowHeight };
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const FontFamilyPicker::Row& row = m_model.row(index.row());
        const ThemeColors& c = WindowTheme::colors();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Half a pixel comes off the top and bottom, so the highlights of two neighbouring rows
        // stay one pixel apart.
        const QRectF bounds = QRectF(option.rect).adjusted(0, 0.5, 0, -0.5);
        switch (row.kind) {
        case FontFamilyPicker::Row::Kind::header:
            painter->setFont(textStyleFont(TextStyle::caption, QFont::DemiBold));
            painter->setPen(c.secondaryLabel);
            // Of the 26 px row 25 are left in bounds; taking 8 above and 2 below leaves 15 for the
            // caption, set closer to the rows it heads.
            painter->drawText(bounds.adjusted(6, 8, -6, -2), Qt::AlignLeading | Qt::AlignVCenter, row.title);
            break;
        case FontFamilyPicker::Row::Kind::empty:
            painter->setFont(textStyleFont(TextStyle::body));
            painter->setPen(c.secondaryLabel);
            // The message contains the typed query and can be long. Cutting in the middle keeps
            // its beginning and its end, and the 16 stands for the two margins of 8.
            painter->drawText(bounds.adjusted(8, 8, -8, -8), Qt::AlignLeading | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(row.title, Qt::ElideMiddle, int(bounds.width()) - 16));
            break;
        case FontFamilyPicker::Row::Kind::system:
        case FontFamilyPicker::Row::Kind::family: {
            // Compared by family and not by row, so a family listed under both Recent and All
            // Fonts gets the checkmark twice. The system row matches when no family is set. This
            // look takes precedence over the keyboard and hover highlight.
            const bool selected = row.family == m_selection;
            if (selected)
                paintRoundedShape(*painter, bounds, 6, withOpacity(c.accent, 0.15));
            else if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
                paintRoundedShape(*painter, bounds, 6, c.quaternaryFill);
            QRectF text = bounds.adjusted(8, 0, -8, 0);
            if (selected) {
                // In a row 260 wide the text spans 8 to 252; the mark takes 238 to 252 and the
                // title then ends at 232, which leaves a gap of 6.
                const QRectF mark(text.right() - 14, text.center().y() - 7, 14, 14);
                paintSymbol(*painter, mark, QStringLiteral("checkmark"), c.accent, 13);
                text.setRight(mark.left() - 6);
            }
            // Set before the title is shortened, because the painter's font metrics follow its
            // current font.
            painter->setFont(previewFont(row.family));
            painter->setPen(c.label);
            painter->drawText(text, Qt::AlignLeading | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(row.title, Qt::ElideRight, int(text.width())));
            break;
        }
        }
        painter->restore();
    }

private:
    // Looks the font up by family name and builds it on the first request. Later paints skip the
    // check whether the family can draw its own name.
    QFont previewFont(const FontFamilyPicker::Family& family) const
    {
        const QString name = family ? QString::fromStdString(*family) : QString();
        auto found = m_fonts.find(name);
        if (found == m_fonts.end())
            found = m_fonts.insert(name, fontFamilyPreviewFont(family));
        return *found;
    }

    // Both are references to the picker's own objects, not copies, so the picker has to outlive
    // any painting done here.
    const FontFamilyListModel& m_model;
    const FontFamilyPicker::Family& m_selection;
    // Mutable because paint is const and still fills the cache.
    mutable QHash<QString, QFont> m_fonts;
};

bool isInstalledFamily(const std::string& family)
{
    // A family counts as installed when it has at least one member.
    return !FontStyle::members(family).empty();
}

} // namespace

// The recent families are loaded once, here, and leave out those no longer installed. Later
// searches rebuild the rows from the lists held by the picker and do not read the settings again.
FontFamilyPicker::FontFamilyPicker(Family selection, std::function<void(const Family&)> onPick, QWidget* parent)
    : QWidget(parent)
    , m_selection(std::move(selection))
    , m_onPick(std::move(onPick))
    , m_recent(recentFontFamilies(UserDefaults::standard().stringValue(DefaultsKey::recentFontFamilies), isInstalledFamily))
    , m_families(FontStyle::availableFamilies())
    , m_searchField(new PanelTextField)
    , m_search(m_searchField->lineEdit())
    , m_list(new QListView)
    , m_model(new FontFamilyListModel(this))
{
    // With the popover's 12 px padding the picker fills a 300 × 420 frame.
    setFixedSize(276, 396);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_search->setPlaceholderText(localizedText("Search fonts"));
    m_search->setAccessibleName(localizedText("Search fonts"));
    m_search->setClearButtonEnabled(true);
    // Lets eventFilter see the arrow and Return keys before the line edit does.
    m_search->installEventFilter(this);
    m_searchField->setLeadingSymbol(QStringLiteral("magnifyingglass"));
    layout->addWidget(m_searchField);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new FontFamilyRowDelegate(*m_model, m_selection, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*m_list);
    // Keeps the focus in the search field when the list is clicked, so typing and the arrow keys
    // go on working.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSpacing(0);
    // Needed for hover feedback while no mouse button is down; the delegate draws it from
    // State_MouseOver.
    m_list->setMouseTracking(true);
    m_list->setAttribute(Qt::WA_Hover);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { pickRow(index.row()); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& query) { search(query); });

    // The first fill, made by hand because textChanged fires only once the text changes. It needs
    // the model and delegate to be in place.
    search(QString());
    // Giving the picker focus puts the cursor into the search field.
    setFocusProxy(m_search);
}

FontFamilyPicker::~FontFamilyPicker() = default;

// Builds the rows in display order. With no query, recent {B} and families {A, B}, the result is
// System Font, Recent, B, All Fonts, A, B; the query “b” leaves just the row B.
std::vector<FontFamilyPicker::Row> FontFamilyPicker::rowsFor(const QString& query, const std::vector<std::string>& recent,
    const std::vector<std::string>& families)
{
    std::vector<Row> rows;
    // The raw query is tested, not a trimmed one: a query of spaces drops the system row and the
    // headings, yet fontFamiliesMatching still returns all families.
    if (query.isEmpty()) {
        rows.push_back({ Row::Kind::system, systemFontTitle(), std::nullopt });
        if (!recent.empty()) {
            rows.push_back({ Row::Kind::header, localizedText("Recent"), std::nullopt });
            for (const std::string& family : recent)
                rows.push_back({ Row::Kind::family, QString::fromStdString(family), family });
        }
        rows.push_back({ Row::Kind::header, localizedText("All Fonts"), std::nullopt });
    }
    const std::vector<std::string> shown = fontFamiliesMatching(families, query);
    for (const std::string& family : shown)
        rows.push_back({ Row::Kind::family, QString::fromStdString(family), family });
    if (shown.empty())
        rows.push_back({ Row::Kind::empty, QString::fromStdString(localized("No fonts match “%@”", query)), std::nullopt });
    return rows;
}

const std::vector<FontFamilyPicker::Row>& FontFamilyPicker::rows() const
{
    return m_model->rows();
}

int FontFamilyPicker::currentRow() const
{
    // Read from the selection and not from the view's current index, because setCurrent(-1) clears
    // only the selection. The result is then -1.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void FontFamilyPicker::search(const QString& query)
{
    m_model->setRows(rowsFor(query, m_recent, m_families));
    // The current row starts on the selected family while the whole list shows, else on the
    // first match.
    int current = -1;
    // The first pickable row is the fallback, also when the family in use is not in the list. With
    // an empty query the loop stops at the first match, so a family that appears twice is found
    // under Recent before All Fonts.
    for (int i = 0; i < int(rows().size()); ++i) {
        const Row& row = rows()[std::size_t(i)];
        if (!FontFamilyListModel::isPickable(row))
            continue;
        if (current < 0)
            current = i;
        if (query.isEmpty() && row.family == m_selection) {
            current = i;
            break;
        }
    }
    // Still -1 when the no-match message is the only row, which clears the selection.
    setCurrent(current);
}

void FontFamilyPicker::setCurrent(int row)
{
    if (row < 0) {
        m_list->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row);
    // Moves the current index and the selection together, so the highlight and currentRow() agree.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void FontFamilyPicker::moveCurrent(int step)
{
    const int count = int(rows().size());
    // Steps over headings: from System Font in row 0, Down skips the heading in row 1 and stops at
    // row 2. At either end no pickable row is left and the current one stays; the list does not
    // wrap around.
    for (int row = currentRow() + step; row >= 0 && row < count; row += step) {
        if (FontFamilyListModel::isPickable(rows()[std::size_t(row)])) {
            setCurrent(row);
            return;
        }
    }
}

void FontFamilyPicker::pickRow(int row)
{
    // Return with nothing selected passes -1 here, and headings are turned away as well.
    if (row < 0 || row >= int(rows().size()) || !FontFamilyListModel::isPickable(rows()[std::size_t(row)]))
        return;
    // Copied out of the model, because the callback may lead to new rows or the end of the picker
    // while the value is still needed.
    const Family family = rows()[std::size_t(row)].family;
    // Choosing the system font leaves the recent list as it is. The list is stored before the
    // callback runs, so nothing here uses the picker after it.
    if (family)
        UserDefaults::standard().setString(DefaultsKey::recentFontFamilies, recentFontFamiliesAfterPick(*family, m_recent));
    if (m_onPick)
        m_onPick(family);
}

bool FontFamilyPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Handled keys return true and do not reach the line edit. That includes Return when nothing
    // can be picked, so it has no other effect; other keys go on to normal typing.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pickRow(currentRow());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FontFamilyPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Set on each showing, so the user can type a name at once without clicking the field.
    m_search->setFocus(Qt::PopupFocusReason);
}

} // namespace tolvo
