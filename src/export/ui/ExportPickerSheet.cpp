/*
 * Lets the user tick scenes, and modes if there are any, and reports the choice or a cancel
 * through callbacks. The two ID sets hold the choice; the check boxes only mirror them, so the
 * scene rows can be rebuilt at any time without losing it. A model binding runs refreshScenes(),
 * which rebuilds the rows when a scene's ID, name, visibility or position differs from the last
 * build. Each change of the choice ends in updateFooter(), which derives the summary, the export
 * button's state and the select buttons' texts. The sheet does not close itself: its owner does
 * that when called back.
 */
#include "export/ui/ExportPickerSheet.h"

#include "export/ui/ExportListBox.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/localized/Localized.h"
#include "ui/DefaultPushButton.h"
#include "ui/ForegroundColor.h"
#include "ui/ModelBinding.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/SymbolView.h"
#include "ui/TabOrder.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tolvo {

namespace {

constexpr int modesColumnWidth = 170;
constexpr int listHeight = 260;


// A one-line text that loses its middle when it does not fit.
class MiddleElidedLabel : public QWidget {
public:
    explicit MiddleElidedLabel(QString text, QWidget* parent = nullptr) : QWidget(parent), m_text(std::move(text))
    {
        // An ignored width lets the layout make the label narrower than its text. The tooltip
        // keeps the full name within reach.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(plainTooltip(m_text));
    }
    QSize sizeHint() const override { return { fontMetrics().horizontalAdvance(m_text), fontMetrics().height() }; }
    QSize minimumSizeHint() const override { return { 0, fontMetrics().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // The text is shortened at paint time, so it follows each change of width.
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(m_text, Qt::ElideMiddle, width()));
    }

private:
    QString m_text;
};

// A check box with a scene's position (none for a mode), its name and, for a hidden scene, the
// crossed-out eye; a click anywhere on the row toggles it.
class SceneChoiceRow : public QWidget {
public:
    SceneChoiceRow(std::optional<int> position, const QString& name, bool hidden, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        // The widgets are made without a parent; adding them to the row's layout makes the row
        // their owner.
        box = new QCheckBox;
        box->setAccessibleName(name);
        layout->addWidget(box);
        // A mode row has no number and a visible scene has no eye, so code that uses these
        // pointers must test them for null.
        if (position) {
            number = new QLabel(QString::fromStdString(formattedCount(*position)));
            number->setMinimumWidth(18);
            number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(number);
        }
        label = new MiddleElidedLabel(name);
        layout->addWidget(label, 1);
        if (hidden) {
            eye = new SymbolView("eye.slash", 14, 16, [](const ThemeColors& colors) { return colors.tertiaryLabel; });
            eye->setToolTip(localizedText("Hidden scene"));
            layout->addWidget(eye);
        }
    }

    QCheckBox* box;
    QLabel* number = nullptr;
    MiddleElidedLabel* label;
    SymbolView* eye = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Clicking the box, instead of setting its state, gives the same toggled signal as a click
        // on the box itself. A press that is dragged off the row before its release does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            box->click();
    }
};

QScrollArea* makeScroller(QWidget* content)
{
    auto* scroll = new QScrollArea;
    // Its check boxes take the keys, and it scrolls to the one that has them; it shows no focus
    // of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*scroll);
    // The content takes the viewport's width, so long names are shortened instead of running out
    // sideways, where no scroll bar would show.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

int ExportPickerSheet::chosenSceneCount(const MockupDocument& document, const std::unordered_set<UUID>& sceneIDs)
{
    int count = 0;
    // Counts the document's scenes and not the set's entries, as the set can still hold the ID of
    // a scene that was deleted while the sheet was open.
    for (const auto& scene : document.scenes.get())
        count += sceneIDs.contains(scene->id) ? 1 : 0;
    return count;
}

int ExportPickerSheet::fileCount(int chosenScenes, bool offersModes, int chosenModes)
{
    // Each chosen scene is exported once per chosen mode, so 3 scenes in 2 modes make 6 files. If
    // modes are offered but none is chosen, the result is 0.
    return offersModes ? chosenScenes * chosenModes : chosenScenes;
}

std::string ExportPickerSheet::fileSummary(int chosenScenes, bool offersModes, int chosenModes)
{
    if (!offersModes)
        return localized("^[%lld PNG file](inflect: true)", ShownCount(chosenScenes));
    // 3 scenes and 2 modes give the counts 6 and 2, for files and folders.
    return localized("^[%lld PNG file](inflect: true) in ^[%lld folder](inflect: true)", ShownCount(fileCount(chosenScenes, true, chosenModes)), ShownCount(chosenModes));
}

std::vector<UUID> ExportPickerSheet::chosenModes(const std::vector<DataMode>& modeChoices, const std::unordered_set<UUID>& modeIDs)
{
    std::vector<UUID> chosen;
    // Walking the offered modes gives the result their order, which the unordered set cannot, and
    // leaves out IDs that are not on offer.
    for (const DataMode& mode : modeChoices) {
        if (modeIDs.contains(mode.id))
            chosen.push_back(mode.id);
    }
    return chosen;
}

ExportPickerSheet::ExportPickerSheet(std::shared_ptr<MockupDocument> document, std::unordered_set<UUID> sceneIDs,
                                     std::vector<DataMode> modeChoices, std::unordered_set<UUID> modeIDs, OnExport onExport,
                                     std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_sceneIDs(std::move(sceneIDs))
    , m_modeChoices(std::move(modeChoices))
    , m_modeIDs(std::move(modeIDs))
    , m_onExport(std::move(onExport))
    , m_onCancel(std::move(onCancel))
{
    // Without modes the second column is not built, the sheet is narrower, and each scene counts
    // as one file.
    const bool offersModes = !m_modeChoices.empty();
    setWindowTitle(localizedText("Export"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(offersModes ? 560 : 380);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(20, 20, 20, 20);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    auto* title = new QLabel(localizedText("Export"));
    title->setFont(textStyleFont(TextStyle::title3, QFont::DemiBold));
    m_subtitle = new WrappedLabel(localizedText(offersModes ? "Pick the scenes and modes to export as PNGs. Each mode gets its own folder."
                                                      : "Pick the scenes to export as PNGs."));
    m_subtitle->setFont(textStyleFont(TextStyle::callout));
    header->addWidget(title);
    header->addWidget(m_subtitle);
    layout->addLayout(header);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(16);
    m_sceneList = new QWidget;
    m_sceneLayout = new QVBoxLayout(m_sceneList);
    m_sceneLayout->setContentsMargins(10, 10, 10, 10);
    m_sceneLayout->setSpacing(6);
    // The stretch keeps a short list at the top. It must stay the last item, because
    // refreshScenes() inserts rows before it and removes everything but it.
    m_sceneLayout->addStretch(1);
    // makeColumn() creates the select button and hands it back through its reference parameter.
    lists->addWidget(makeColumn("Scenes", m_sceneSelect, m_sceneList, listHeight), 1, Qt::AlignTop);
    if (offersModes) {
        auto* modeList = new QWidget;
        auto* modeLayout = new QVBoxLayout(modeList);
        modeLayout->setContentsMargins(10, 10, 10, 10);
        modeLayout->setSpacing(6);
        // Mode rows are built just once, from the sheet's own list. m_modeBoxes gets one box per
        // mode in the same order, and toggleAllModes() relies on the matching indexes.
        for (const DataMode& mode : m_modeChoices) {
            auto* row = new SceneChoiceRow(std::nullopt, QString::fromStdString(mode.name), false);
            QCheckBox* box = row->box;
            // The state is set before the signal is connected. The other way round, a ticked mode
            // would call updateFooter() before the summary and buttons exist.
            box->setChecked(m_modeIDs.contains(mode.id));
            // The ID is captured by value, so the handler does not depend on the loop variable.
            connect(box, &QCheckBox::toggled, this, [this, id = mode.id](bool on) {
                if (on)
                    m_modeIDs.insert(id);
                else
                    m_modeIDs.erase(id);
                updateFooter();
            });
            modeLayout->addWidget(row);
            m_modeBoxes.push_back(box);
        }
        modeLayout->addStretch(1);
        QWidget* column = makeColumn("Modes", m_modeSelect, modeList, listHeight);
        column->setFixedWidth(modesColumnWidth);
        lists->addWidget(column, 0, Qt::AlignTop);
    }
    layout->addLayout(lists);

    auto* footer = new QHBoxLayout;
    m_summary = new QLabel;
    m_summary->setFont(textStyleFont(TextStyle::callout));
    footer->addWidget(m_summary);
    footer->addStretch(1);
    m_cancel = new QPushButton(mnemonicSafe(localizedText("Cancel")));
    m_choose = new DefaultPushButton(mnemonicSafe(localizedText("Choose Folder…")));
    // A click presses a button without giving it the keys, so Return stays with the default.
    for (QPushButton* button : { m_cancel, m_choose }) {
        button->setFocusPolicy(Qt::TabFocus);
        footer->addWidget(button);
    }
    layout->addLayout(footer);

    connect(m_cancel, &QPushButton::clicked, this, &ExportPickerSheet::reject);
    // Passes the scene IDs as a set and the modes in list order. Nothing here closes the sheet.
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (m_onExport)
            m_onExport(m_sceneIDs, chosenModes(m_modeChoices, m_modeIDs));
    });
    // The select buttons come from makeColumn(), so they can only be connected once the columns
    // are built.
    if (m_sceneSelect)
        connect(m_sceneSelect, &QPushButton::clicked, this, &ExportPickerSheet::toggleAllScenes);
    if (m_modeSelect)
        connect(m_modeSelect, &QPushButton::clicked, this, &ExportPickerSheet::toggleAllModes);

    // Colours are applied after all the controls exist, since this walks the labels, links,
    // scrollers and scene rows.
    applyColors();
    // Renames, additions and deletions, by an assistant for instance, show while the sheet is open.
    ModelBinding::bind(this, [this] { refreshScenes(); });
    // The keys start on the first scene, where Return chooses the folder and no button waits for
    // a key (Qt would give them to the default button, which a choice of no scene disables,
    // handing them on to the next button).
    if (const std::vector<QCheckBox*> boxes = sceneBoxes(); !boxes.empty())
        boxes.front()->setFocus();
}

// Builds a titled column with a select button above a scrolling list of the given height. The
// caller owns the returned widget until it is put in a layout; selectButton is overwritten with a
// new button that belongs to the column.
QWidget* ExportPickerSheet::makeColumn(const char* titleKey, QPushButton*& selectButton, QWidget* list, int height)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(localizedText(titleKey));
    title->setFont(textStyleFont(TextStyle::headline));
    header->addWidget(title);
    header->addStretch(1);
    selectButton = new QPushButton;
    selectButton->setFocusPolicy(Qt::TabFocus);
    selectButton->setFlat(true);
    selectButton->setCursor(Qt::PointingHandCursor);
    selectButton->setFont(textStyleFont(TextStyle::callout));
    header->addWidget(selectButton);
    layout->addLayout(header);
    QScrollArea* scroller = makeScroller(list);
    // The scrollers are remembered so that applyColors() can restyle their bars when the theme
    // changes.
    m_scrollers.push_back(scroller);
    layout->addWidget(new ExportListBox(scroller, height));
    return column;
}

std::vector<QCheckBox*> ExportPickerSheet::sceneBoxes() const
{
    std::vector<QCheckBox*> boxes;
    for (int i = 0; i < m_sceneLayout->count(); ++i) {
        // The stretch at the end has no widget, so the cast gives null and the item is skipped.
        // The boxes come out in the order of the rows.
        if (auto* row = dynamic_cast<SceneChoiceRow*>(m_sceneLayout->itemAt(i)->widget()))
            boxes.push_back(row->box);
    }
    return boxes;
}

std::vector<QWidget*> ExportPickerSheet::hiddenMarks() const
{
    std::vector<QWidget*> marks;
    for (int i = 0; i < m_sceneLayout->count(); ++i) {
        if (auto* row = dynamic_cast<SceneChoiceRow*>(m_sceneLayout->itemAt(i)->widget()); row && row->eye)
            marks.push_back(row->eye);
    }
    return marks;
}

void ExportPickerSheet::refreshScenes()
{
    // Holds just what a row displays, in document order. Comparing it with the last build shows
    // whether the rows are out of date, so an unrelated change does not destroy the row that has
    // the keyboard focus.
    std::vector<std::tuple<UUID, std::string, bool>> scenes;
    for (const auto& scene : m_document->scenes.get())
        scenes.emplace_back(scene->id, scene->name.get(), scene->isVisible.get());
    if (scenes != m_builtScenes) {
        // Takes rows from the front until only the stretch is left.
        while (m_sceneLayout->count() > 1) {
            QLayoutItem* item = m_sceneLayout->takeAt(0);
            // takeAt() only detaches the item, and deleting a layout item does not delete its
            // widget, so both are deleted here.
            delete item->widget();
            delete item;
        }
        const ThemeColors& colors = WindowTheme::colors();
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const auto& [id, name, visible] = scenes[i];
            // Positions are shown from 1, while indexes start at 0.
            auto* row = new SceneChoiceRow(int(i) + 1, QString::fromStdString(name), !visible);
            setForegroundColor(row->number, colors.tertiaryLabel);
            // The choice is read back from the set, so a renamed or moved scene stays ticked. This
            // precedes the connection, so restoring a tick does not count as a change by the user.
            row->box->setChecked(m_sceneIDs.contains(id));
            // The ID is copied into the handler, because the binding refers to a local vector that
            // is gone when the box is toggled.
            connect(row->box, &QCheckBox::toggled, this, [this, id = id](bool on) {
                if (on)
                    m_sceneIDs.insert(id);
                else
                    m_sceneIDs.erase(id);
                updateFooter();
            });
            // Inserting at the row's own index keeps document order and leaves the stretch last.
            m_sceneLayout->insertWidget(int(i), row);
        }
        // The list is moved only after the loop, which still reads names and IDs from it.
        m_builtScenes = std::move(scenes);
        // Rows made after the sheet's other controls are reached by Tab where they stand.
        orderTabStopsAsLaidOut(this);
    }
    // The footer is refreshed even when the rows were kept, as its counts are taken from the
    // document and not from the rows.
    updateFooter();
}

void ExportPickerSheet::updateFooter()
{
    const bool offersModes = !m_modeChoices.empty();
    const int scenes = chosenSceneCount(*m_document, m_sceneIDs);
    const int modes = int(chosenModes(m_modeChoices, m_modeIDs).size());
    m_summary->setText(QString::fromStdString(fileSummary(scenes, offersModes, modes)));
    // The button needs at least one file: with modes on offer, that takes both a scene and a mode.
    m_choose->setEnabled(fileCount(scenes, offersModes, modes) > 0);
    const bool allScenes = m_sceneIDs.size() == m_document->scenes.peek().size();
    m_sceneSelect->setText(mnemonicSafe(localizedText(allScenes ? "Select None" : "Select All")));
    if (m_modeSelect)
        m_modeSelect->setText(mnemonicSafe(localizedText(m_modeIDs.size() == m_modeChoices.size() ? "Select None" : "Select All")));
}

void ExportPickerSheet::toggleAllScenes()
{
    const bool all = m_sceneIDs.size() == m_document->scenes.peek().size();
    m_sceneIDs.clear();
    if (!all) {
        for (const auto& scene : m_document->scenes.peek())
            m_sceneIDs.insert(scene->id);
    }
    // The set is already final here, and the boxes are only brought into line with it.
    const std::vector<QCheckBox*> boxes = sceneBoxes();
    // Box i belongs to entry i of m_builtScenes, as both follow the order of the last build.
    for (std::size_t i = 0; i < boxes.size() && i < m_builtScenes.size(); ++i) {
        // With its signals on, each box would edit the set again and refresh the footer. Blocking
        // them leaves a single refresh at the end.
        const QSignalBlocker block(boxes[i]);
        boxes[i]->setChecked(m_sceneIDs.contains(std::get<0>(m_builtScenes[i])));
    }
    updateFooter();
}

void ExportPickerSheet::toggleAllModes()
{
    // A partial choice is filled up first: with 1 of 3 modes chosen, a press selects all 3 and the
    // next press clears them.
    const bool all = m_modeIDs.size() == m_modeChoices.size();
    m_modeIDs.clear();
    if (!all) {
        for (const DataMode& mode : m_modeChoices)
            m_modeIDs.insert(mode.id);
    }
    // Boxes and modes share their indexes from the constructor, so no search by ID is needed.
    for (std::size_t i = 0; i < m_modeBoxes.size(); ++i) {
        const QSignalBlocker block(m_modeBoxes[i]);
        m_modeBoxes[i]->setChecked(m_modeIDs.contains(m_modeChoices[i].id));
    }
    updateFooter();
}

void ExportPickerSheet::applyColors()
{
    const ThemeColors& colors = WindowTheme::colors();
    setForegroundColor(m_subtitle, colors.secondaryLabel);
    setForegroundColor(m_summary, colors.secondaryLabel);
    // The mode button is null when no modes are offered.
    for (QPushButton* link : { m_sceneSelect, m_modeSelect }) {
        if (link)
            link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 3px 6px; background: transparent; color: %1; }")
                                    .arg(colors.accent.name(QColor::HexArgb)));
    }
    // The scroll bars are restyled along with the text, as their look uses theme colours too.
    for (QScrollArea* scroller : m_scrollers)
        ExportListBox::styleScrollBar(scroller->verticalScrollBar());
    // Covers the rows that exist now; refreshScenes() colours the numbers of rows it makes later.
    for (int i = 0; i < m_sceneLayout->count(); ++i) {
        if (auto* row = dynamic_cast<SceneChoiceRow*>(m_sceneLayout->itemAt(i)->widget()); row && row->number)
            setForegroundColor(row->number, colors.tertiaryLabel);
    }
}

void ExportPickerSheet::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The colours were copied into labels and style sheets, so they do not follow a new theme
    // until they are set again.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

// Escape and the Cancel button both arrive here. The base class's reject() is not called, so the
// dialog stays open until its owner, told through m_onCancel, takes it away.
void ExportPickerSheet::reject()
{
    if (m_onCancel)
        m_onCancel();
}

void ExportPickerSheet::closeEvent(QCloseEvent* event)
{
    // The title bar's close button is Cancel; the sheet goes when its request does.
    event->ignore();
    reject();
}

} // namespace tolvo
