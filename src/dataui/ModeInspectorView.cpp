/*
 * Shows the active mode in a scrolling column: its name, its relation to the default mode, its
 * status counts and the buttons that act on it. refresh reads everything from the document and
 * decides which rows apply, while the field and the buttons write back to the document. The
 * widgets keep little state of their own, mainly the mode and name last put in the field, so that
 * typing survives unrelated refreshes. The status rows take a count and a colour role and work out
 * their own colours.
 */
#include "dataui/ModeInspectorView.h"

#include "dataui/ModeIcon.h"
#include "dataui/ModeSummaries.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "sidebar/ModeRemoval.h"
#include "ui/Appearance.h"
#include "ui/FieldUndo.h"
#include "ui/ForegroundColor.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineName.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelSection.h"
#include "ui/PanelText.h"
#include "ui/PanelTextField.h"
#include "ui/SymbolView.h"
#include "ui/TabularLabel.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tolvo {

namespace {

// A layout gives a wrapping label the height of its size hint, which knows nothing of its width:
// the label claims the height its text needs at its width.
void fitHeightToWidth(QLabel& label)
{
    // The height is set only when it differs. Setting it can cause another layout pass and resize
    // event, and the comparison ends that round once the height fits. A result of 0 or less means
    // the label has no height to claim.
    const int needed = label.heightForWidth(label.width());
    if (needed > 0 && needed != label.minimumHeight())
        label.setMinimumHeight(needed);
}

} // namespace

ModeInspectorCounts modeInspectorCounts(const MockupDocument& document)
{
    // All three counts are taken for the same mode, the active one.
    const UUID active = document.modes->activeMode().id;
    const ModeHealth health = document.modeHealth(active);
    return { health.overflowing, health.untranslated, customizedLayerCount(document, active) };
}

std::string modeFollowsNote(const std::string& defaultName, const std::string& activeName)
{
    // The numbered places let a translation swap the two names. In English, "Light" and "Dark"
    // give "Follows the Light layout. Editing a layer here customizes it for Dark only."
    return localized("Follows the %1$@ layout. Editing a layer here customizes it for %2$@ only.", defaultName, activeName);
}

// The symbol gets a function and not a colour: it reads m_count and m_color when called, so a
// later setCount needs no new symbol. The function holds this row's pointer, which is fine as the
// layout makes the symbol the row's child.
ModeStatusRow::ModeStatusRow(std::string_view titleKey, const QString& systemImage, QWidget* parent)
    : QWidget(parent)
    , m_color([](const ThemeColors& c) { return c.secondaryLabel; })
    , m_symbol(new SymbolView(systemImage, 13, 16, [this](const ThemeColors& c) { return m_count >= 1 ? m_color(c) : c.secondaryLabel; }))
    , m_title(new QLabel(localizedText(titleKey)))
    , m_countLabel(new TabularLabel)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(textStyleFont(TextStyle::callout));
    m_countLabel->setFont(textStyleFont(TextStyle::callout, QFont::DemiBold));
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_countLabel, 0, Qt::AlignVCenter);
    // The label is given a finished colour, so it has to be worked out again when the appearance
    // changes.
    connect(&AppearanceMonitor::shared(), &AppearanceMonitor::appearanceChanged, this, [this] { applyColors(); });
}

QString ModeStatusRow::title() const { return m_title->text(); }

// The colour role is replaced on every call, even for an unchanged count; the text is written only
// when the number differs.
void ModeStatusRow::setCount(std::int64_t count, ColorRole color)
{
    m_color = std::move(color);
    if (count != m_count) {
        m_count = count;
        m_countLabel->setText(QString::fromStdString(formattedCount(count)));
    }
    applyColors();
}

QColor ModeStatusRow::countColor() const
{
    const ThemeColors& c = WindowTheme::colors();
    // Zero is shown in the secondary colour whatever the role: 3 texts that don't fit are orange,
    // 0 are not. The symbol's colour function follows the same rule, and the two must stay alike.
    return m_count >= 1 ? m_color(c) : c.secondaryLabel;
}

void ModeStatusRow::applyColors()
{
    setForegroundColor(m_countLabel, countColor());
    // The symbol's colour depends on the count, so it is repainted to ask for it again.
    m_symbol->update();
}

ModeInspectorView::ModeInspectorView(MockupDocument& document, QWidget* parent)
    : QScrollArea(parent)
    , m_document(document)
    , m_modeSection(new PanelSection("Mode", QStringLiteral("globe")))
    , m_nameField(new PanelTextField)
    , m_name(m_nameField->lineEdit())
    , m_defaultRow(new QWidget)
    , m_tag(new DefaultModeTag)
    , m_defaultNote(new WrappedLabel(localizedText("The layout is designed here, and empty cells in other modes show its values.")))
    , m_followsNote(new WrappedLabel)
    , m_makeDefault(new PanelActionButton(localizedText("Make Default"), QStringLiteral("star")))
    , m_statusSection(new PanelSection("Status", QStringLiteral("checklist")))
    , m_overflow(new ModeStatusRow("Texts that don’t fit", QStringLiteral("exclamationmark.triangle")))
    , m_untranslated(new ModeStatusRow("Cells to translate", QStringLiteral("character.bubble")))
    , m_customized(new ModeStatusRow("Customized layers", QStringLiteral("arrow.triangle.branch")))
    , m_delete(new PanelActionButton(localizedText("Delete Mode"), QStringLiteral("trash")))
    , m_removal(new ModeRemoval(document, this))
{
    setObjectName("modeInspector");
    setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*this);
    // The content takes the viewport's width, so with the horizontal bar off the notes wrap
    // instead of running out of sight.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    m_name->setPlaceholderText(localizedText("Name"));
    keepNameOnOneLine(m_name);
    m_name->setAccessibleName(localizedText("Name"));
    m_name->setFont(textStyleFont(TextStyle::body));
    limitUndoToTyping(m_name);
    // Return stores the typed name; refresh shows the model's name again once the mode or its name
    // changes.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { commitName(); });
    m_nameField->showStartWhenIdle();
    m_modeSection->addRow(m_nameField);

    auto* defaultLayout = new QHBoxLayout(m_defaultRow);
    defaultLayout->setContentsMargins(0, 0, 0, 0);
    defaultLayout->setSpacing(8);
    for (QLabel* note : { m_defaultNote, m_followsNote }) {
        note->setTextFormat(Qt::PlainText);
        note->setFont(textStyleFont(TextStyle::caption));
        note->setForegroundRole(QPalette::PlaceholderText);
        note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    defaultLayout->addWidget(m_tag, 0, Qt::AlignTop);
    defaultLayout->addWidget(m_defaultNote, 1);
    // Each note wraps onto every line it needs, beside the tag too: it claims the height of its
    // width whenever that or its text changes.
    m_defaultNote->installEventFilter(this);
    m_followsNote->installEventFilter(this);
    m_modeSection->addRow(m_defaultRow);
    m_modeSection->addRow(m_followsNote);
    // The first place in the list is what makes a mode the default, so moving it to 0 is the whole
    // change. The active mode is looked up at the click, so the connection holds for whichever
    // mode is shown then.
    connect(m_makeDefault, &QAbstractButton::clicked, this, [this] { m_document.moveMode(m_document.modes->activeMode().id, 0); });
    m_modeSection->addRow(m_makeDefault);
    column->addWidget(m_modeSection);

    for (ModeStatusRow* row : { m_overflow, m_untranslated, m_customized })
        m_statusSection->addRow(row);
    column->addWidget(m_statusSection);

    m_delete->setTint(WindowTheme::colors().red);
    // The tint is a fixed colour from the current theme and must be set again with each new
    // appearance. The button is the connection's context, so the connection ends with it.
    connect(&AppearanceMonitor::shared(), &AppearanceMonitor::appearanceChanged, m_delete, [this] { m_delete->setTint(WindowTheme::colors().red); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { removeActiveMode(); });
    column->addWidget(m_delete);
    // Takes up the spare height, so the sections stay at the top of a tall panel.
    column->addStretch(1);
    setWidget(content);
    // This has to follow setWidget, which turns the content's background filling on.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Bound last, when every widget that refresh touches exists.
    ModelBinding::bind(this, [this] { refresh(); });
}

ModeInspectorView::~ModeInspectorView() = default;

bool ModeInspectorView::eventFilter(QObject* watched, QEvent* event)
{
    // The label already has its new width when the resize event arrives. The comparison with the
    // two notes comes first, which makes the cast valid.
    if (event->type() == QEvent::Resize && (watched == m_defaultNote || watched == m_followsNote))
        fitHeightToWidth(*static_cast<QLabel*>(watched));
    return QScrollArea::eventFilter(watched, event);
}

void ModeInspectorView::refresh()
{
    const DocumentModes& modes = *m_document.modes;
    const DataMode active = modes.activeMode();
    const DataMode& first = modes.modes.get().front();
    const bool isDefault = modes.isBaseModeActive();
    // What was typed is dropped when another mode shows or the name changed elsewhere; any
    // other refresh leaves the field alone.
    if (m_shownModeID != active.id || m_shownName != active.name) {
        // The model's name is remembered here and not the field's text, so typing alone never
        // looks like a change.
        m_shownModeID = active.id;
        m_shownName = active.name;
        showModelText(m_name, QString::fromStdString(active.name));
    }
    // The tag with its note and the line about following the default replace each other.
    m_defaultRow->setVisible(isDefault);
    m_followsNote->setVisible(!isDefault);
    m_makeDefault->setVisible(!isDefault);
    if (!isDefault) {
        m_followsNote->setText(QString::fromStdString(modeFollowsNote(first.name, active.name)));
        // A new text can need another height at the same width, where no resize event would come.
        // The default note's text is fixed, so the event filter is enough for it.
        fitHeightToWidth(*m_followsNote);
        m_makeDefault->setToolTip(plainTooltip(QString::fromStdString(
            localized("Design the layout in %1$@; %2$@ keeps what it shows as customized layers", active.name, first.name))));
    }
    const ModeInspectorCounts counts = modeInspectorCounts(m_document);
    m_overflow->setCount(counts.overflowing, [](const ThemeColors& c) { return c.orange; });
    // Cells to translate use the secondary colour at any count, so this row stays neutral while
    // the other two light up from 1 on.
    m_untranslated->setCount(counts.untranslated, [](const ThemeColors& c) { return c.secondaryLabel; });
    m_customized->setCount(counts.customizedLayers, [](const ThemeColors& c) { return c.accent; });
    // The default mode hides these two rows, and the row for texts that don't fit remains.
    m_untranslated->setVisible(!isDefault);
    m_customized->setVisible(!isDefault);
    // The last mode cannot be deleted; removeActiveMode checks the same limit.
    m_delete->setVisible(modes.modes.get().size() >= 2);
    m_delete->setToolTip(plainTooltip(QString::fromStdString(localized("Delete %@, its values and its customized layers", active.name))));
}

void ModeInspectorView::commitName()
{
    const UUID modeID = m_document.modes->activeMode().id;
    // If the stored name ends up unchanged, as when " Dark " is trimmed back to "Dark", refresh
    // sees no difference and would leave the typed text, so the field is written directly below.
    m_document.modes->renameMode(modeID, m_name->text().toStdString());
    // The field shows the name as it was stored: trimmed, made unique, or the old one.
    if (auto stored = m_document.modes->mode(modeID))
        m_name->setText(QString::fromStdString(stored->name));
}

void ModeInspectorView::removeActiveMode()
{
    // The check is repeated here because other code relies on the list having a first mode,
    // whatever the button shows.
    if (m_document.modes->modes.get().size() < 2)
        return;
    m_removal->remove(m_document.modes->activeMode());
}

} // namespace tolvo
