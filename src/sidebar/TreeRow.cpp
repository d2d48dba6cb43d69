/*
 * Draws one outline row and turns mouse, menu and accessibility input into calls to its owner. The
 * setters store what the row shows, and layoutChildren places the chevron, the trailing controls
 * and the rename field from the same measures that painting uses. A rename enters through
 * beginRename, which lays a line edit over the title and watches the application's events, and
 * leaves through commitRename or cancelRename, which meet in endRename. m_renaming guards that
 * path, because ending a rename moves the focus and so calls back into it.
 */
#include "sidebar/TreeRow.h"

#include "ui/OneLineLabel.h"
#include "ui/OneLineName.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/ShapedText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace tolvo {

namespace {

// A row reads as one button named by its title, selected while the row is, with the named
// action "Rename" beside the press that selects it.
class TreeRowAccessible : public QAccessibleWidget {
public:
    explicit TreeRowAccessible(TreeRow* row)
        : QAccessibleWidget(row, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return row()->accessibleSummary();
        return QAccessibleWidget::text(t);
    }

    // The four child queries must agree, or a client could reach by position a child that the
    // count denies. The folding is worked out on each call, so the field becomes reachable as soon
    // as a rename starts.
    int childCount() const override { return foldsChildren() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override { return foldsChildren() ? nullptr : QAccessibleWidget::child(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return foldsChildren() ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override { return foldsChildren() ? nullptr : QAccessibleWidget::childAt(x, y); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isSelected();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction(), renameActionName() } + QAccessibleWidget::actionNames();
    }

    QString localizedActionName(const QString& name) const override
    {
        if (name == renameActionName())
            return localizedText("Rename");
        return QAccessibleWidget::localizedActionName(name);
    }

    void doAction(const QString& name) override
    {
        // A disabled row drops every action, including those the base class would have handled.
        if (!row()->isEnabled())
            return;
        if (name == pressAction()) {
            if (row()->onSelect)
                row()->onSelect();
        } else if (name == renameActionName()) {
            row()->startRename();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

    // This is the fixed key that doAction compares; the text for the user comes from
    // localizedActionName, so translating the key here would mix the two.
    static QString renameActionName() { return QStringLiteral("Rename"); }

private:
    TreeRow* row() const { return static_cast<TreeRow*>(widget()); }
    bool foldsChildren() const { return row()->combinesAccessibleChildren() && !row()->isRenaming(); }
};

QAccessibleInterface* treeRowAccessibleFactory(const QString&, QObject* object)
{
    // Qt offers the factory all kinds of objects. The cast also accepts classes derived from
    // TreeRow, and null leaves other objects to other factories.
    if (auto* row = qobject_cast<TreeRow*>(object))
        return new TreeRowAccessible(row);
    return nullptr;
}

void installTreeRowAccessibility()
{
    // The static initializer runs once, however many rows are built, so the factory isn't
    // registered again for each one.
    static const bool installed = [] {
        QAccessible::installFactory(treeRowAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

bool isOnDropTargetRow(const QWidget* control)
{
    // The walk starts at the control itself and stops at the nearest row, which alone decides the
    // answer.
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (auto* row = qobject_cast<const TreeRow*>(w))
            return row->isDropTarget();
    }
    return false;
}

TreeChevronButton::TreeChevronButton(QWidget* parent)
    : PanelButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(localizedText("Expand"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onPress)
            onPress();
    });
}

void TreeChevronButton::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    setAccessibleName(localizedText(expanded ? "Collapse" : "Expand"));
    const double target = expanded ? 90 : 0;
    // Without animation the angle jumps to its end. A turn still running has to be stopped first,
    // or its next step would overwrite the angle set here.
    if (!panelAnimationsEnabled() || !isVisible()) {
        if (m_animation)
            m_animation->stop();
        m_angle = target;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(180);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_angle = value.toDouble();
            update();
        });
    }
    m_animation->stop();
    // Starting from the drawn angle keeps a reversal smooth: a chevron collapsed while at 40
    // degrees turns from 40 back to 0 instead of jumping to 90 first.
    m_animation->setStartValue(m_angle);
    m_animation->setEndValue(target);
    m_animation->start();
}

void TreeChevronButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre makes the glyph turn in place, since the box reaches 7
    // points to each side of it.
    painter.translate(QRectF(rect()).center());
    painter.rotate(m_angle);
    const QRectF box(-7, -7, 14, 14);
    // The caption-2 style in bold: a 10-point glyph drawn heavier.
    const ThemeColors& c = WindowTheme::colors();
    paintSymbol(painter, box, QStringLiteral("chevron.right"), isOnDropTargetRow(this) ? c.accentText : c.secondaryLabel, 10);
}

TreeRow::TreeRow(QWidget* parent)
    : QWidget(parent)
    , m_chevron(new TreeChevronButton(this))
{
    installTreeRowAccessibility();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // The same 26 as TreeMetrics::rowHeight, whose half splits a row for drops, so the two must
    // change together.
    setFixedHeight(26);
    setMinimumWidth(80);
    m_chevron->hide();
    // A press only asks for the opposite state. m_expanded and the chevron stay as they are until
    // the owner answers with setExpanded.
    m_chevron->onPress = [this] {
        if (onExpandedChange)
            onExpandedChange(!m_expanded);
    };
}

TreeRow::~TreeRow() = default;

// An open rename field isn't touched, so a title that changes meanwhile leaves the typed text
// alone.
void TreeRow::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    setAccessibleName(title);
    update();
}

void TreeRow::setSystemImage(const QString& systemImage)
{
    if (systemImage == m_systemImage)
        return;
    m_systemImage = systemImage;
    update();
}

void TreeRow::setDepth(int depth)
{
    if (depth == m_depth)
        return;
    m_depth = depth;
    layoutChildren();
    update();
}

void TreeRow::setExpandable(bool expandable)
{
    m_expandable = expandable;
    m_chevron->setVisible(expandable);
}

void TreeRow::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_chevron->setExpanded(expanded);
}

void TreeRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (QAccessible::isActive()) {
        // The flag names which state changed, not its new value; clients read that from state(),
        // so m_selected has to be set before the event goes out.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void TreeRow::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    update();
}

void TreeRow::setDropTarget(bool dropTarget)
{
    if (dropTarget == m_dropTarget)
        return;
    m_dropTarget = dropTarget;
    update();
}

void TreeRow::setFocusRing(bool shown)
{
    if (shown == m_focusRing)
        return;
    m_focusRing = shown;
    update();
}

void TreeRow::setFlat(bool flat)
{
    m_flat = flat;
    if (flat)
        m_chevron->hide();
    layoutChildren();
    update();
}

void TreeRow::setTitleStyle(QFont::Weight weight, std::function<QColor(const ThemeColors&)> color)
{
    m_titleWeight = weight;
    m_titleColor = std::move(color);
    update();
}

void TreeRow::setTrailing(QWidget* trailing)
{
    // Passing the current widget again must stop here, as the delete below would destroy the very
    // widget being set. The pointer is a QPointer, so a control destroyed elsewhere reads as null
    // and the delete does nothing.
    if (m_trailing == trailing)
        return;
    delete m_trailing;
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        trailing->show();
    }
    layoutChildren();
}

QSize TreeRow::sizeHint() const
{
    return { 240, 26 };
}

QRect TreeRow::iconRect() const
{
    if (m_flat)
        return QRect(leadingPadding(), 0, 0, height());
    return QRect(leadingPadding() + chevronWidth + spacing, 0, iconWidth, height());
}

QRect TreeRow::titleRect() const
{
    // QRect::right() is the last pixel inside, hence the 1. At depth 2 the padding is 36, the icon
    // spans 56 to 71 and the title starts at 78; in a row 240 wide without trailing controls it
    // ends at 230, leaving 152.
    const int left = m_flat ? leadingPadding() : iconRect().right() + 1 + spacing;
    int right = width() - (m_flat ? 8 : trailingPadding);
    if (m_trailing)
        right -= m_trailing->sizeHint().width();
    right -= 4; // the least flexible space before the trailing controls
    // In a row too narrow for its controls the width stops at zero instead of turning negative.
    return QRect(left, 0, std::max(0, right - left), height());
}

void TreeRow::layoutChildren()
{
    m_chevron->setGeometry(leadingPadding(), 0, chevronWidth, height());
    if (m_trailing) {
        const QSize size = m_trailing->sizeHint();
        m_trailing->setGeometry(width() - (m_flat ? 8 : trailingPadding) - size.width(), (height() - size.height()) / 2, size.width(), size.height());
    }
    if (m_field) {
        const QRect title = titleRect();
        // The field is 20 high in a 26-high row and starts 2 pixels left of the title.
        m_field->setGeometry(title.adjusted(-2, 3, 0, -3));
    }
    // The title is cut to the room the trailing controls leave.
    update();
}

void TreeRow::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

bool TreeRow::event(QEvent* event)
{
    // Trailing controls that grew or shrank (a badge came or went, a count got longer) ask their
    // row for a new layout.
    if (event->type() == QEvent::LayoutRequest)
        layoutChildren();
    return QWidget::event(event);
}

void TreeRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    const QRectF box = rect();
    if (m_selected)
        painter.fillPath(continuousRoundedRect(box, cornerRadius), withOpacity(c.accent, 0.18));
    else if (m_hovered)
        painter.fillPath(continuousRoundedRect(box, cornerRadius), c.quaternaryFill);

    // A drop target is filled with the accent, as a folder under a dragged file is, so it never
    // reads as the keyboard's focus ring.
    if (m_dropTarget)
        painter.fillPath(continuousRoundedRect(box, cornerRadius), c.accent);

    // The saved state limits the dimming to the icon and title; the fills above and the focus ring
    // below keep full strength.
    painter.save();
    painter.setOpacity(m_dimmed ? dimmedOpacity : 1.0);
    if (!m_flat)
        paintSymbol(painter, iconRect(), m_systemImage, m_dropTarget ? c.accentText : m_selected ? c.accent : c.secondaryLabel, 14);
    // The field's background is transparent, so a title painted during a rename would show through
    // behind the typed text.
    if (!m_renaming) {
        const QRect title = titleRect();
        painter.setFont(textStyleFont(TextStyle::body, m_titleWeight));
        painter.setPen(m_dropTarget ? c.accentText : m_titleColor ? m_titleColor(c) : c.label);
        const QString shown = elidedText(painter.font(), m_title, title.width(), Qt::ElideRight);
        drawTextLine(painter, title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter.restore();

    if (m_focusRing)
        paintFocusRing(painter, box.adjusted(1, 1, -1, -1), cornerRadius);
}

void TreeRow::setHovered(bool hovered)
{
    // Repeated enter or leave events end here, so the owner hears only of real changes.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
    if (onHoverChanged)
        onHoverChanged(hovered);
}

void TreeRow::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void TreeRow::leaveEvent(QEvent*)
{
    setHovered(false);
}

void TreeRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragStarted = false;
    m_pressPosition = event->position().toPoint();
}

void TreeRow::mouseMoveEvent(QMouseEvent* event)
{
    // m_dragStarted lets one press report at most one drag, and a rename in progress blocks
    // dragging.
    if (!m_pressed || m_dragStarted || m_renaming || !(event->buttons() & Qt::LeftButton))
        return;
    // The distance is the sum of both axes: 6 right and 4 down count as 10.
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragStarted = true;
    if (onDragStart)
        onDragStart();
}

void TreeRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Read before the flags are cleared. A press that became a drag, or one released outside the
    // row, doesn't select.
    const bool click = m_pressed && !m_dragStarted;
    m_pressed = false;
    m_dragStarted = false;
    if (click && rect().contains(event->position().toPoint()) && onSelect)
        onSelect();
}

void TreeRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double click: the release that follows selects again, as a click.
    m_pressed = true;
    m_dragStarted = false;
    beginRename(false);
}

void TreeRow::contextMenuEvent(QContextMenuEvent* event)
{
    openContextMenu(event->pos());
}

QMenu* TreeRow::openContextMenu(QPoint pos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The rename runs on a later pass of the event loop, by which time the row may be gone; the
    // QPointer then reads as null.
    QPointer<TreeRow> self(this);
    // Started once the menu has closed and given the focus back.
    menu->addAction(localizedText("Rename"), this, [self] {
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->startRename();
        });
    });
    // The local menu hides the callback member of the same name, so this-> is needed to reach the
    // owner's function.
    if (this->menu)
        this->menu(*menu);
    // popup() returns at once, so the caller receives a menu that is still open and must not keep
    // the pointer past its closing.
    menu->popup(mapToGlobal(pos));
    return menu;
}

void TreeRow::startRename()
{
    // The focus has to be examined before beginRename moves it into the field, where its origin
    // could no longer be told.
    const QWidget* focus = QApplication::focusWidget();
    beginRename(focus && showsKeyboardFocus(focus));
}

void TreeRow::beginRename(bool byKeyboard)
{
    // Asked for again during a rename, the focus is usually in the field already, so the origin
    // noted at the first start is kept.
    if (!m_renaming)
        m_renameByKeyboard = byKeyboard;
    if (onSelect)
        onSelect();
    // The field is built at the first rename and then only hidden, so later renames reuse it with
    // its filter and connection.
    if (!m_field) {
        m_field = new QLineEdit(this);
        m_field->setFrame(false);
        // Plain: the row's own fill shows through.
        QPalette palette = m_field->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_field->setPalette(palette);
        m_field->setFont(textStyleFont(TextStyle::body));
        m_field->setPlaceholderText(localizedText("Name"));
        m_field->installEventFilter(this);
        keepNameOnOneLine(m_field);
        connect(m_field, &QLineEdit::returnPressed, this, [this] { commitRename(); });
    }
    // Refilled at every start, which also replaces text left over from a cancelled rename.
    m_field->setText(m_title);
    m_field->selectAll();
    // Presses on other widgets can only be seen from the application object. endRename removes
    // this filter, so outside a rename the row doesn't inspect the whole application's events.
    if (!m_renaming)
        qApp->installEventFilter(this);
    m_renaming = true;
    layoutChildren();
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
    update();
}

bool TreeRow::isOutsideField(const QMouseEvent& press) const
{
    // The press may have been delivered to another widget with its own local coordinates, so the
    // global position is mapped into the field. m_field must exist, which m_renaming ensures for
    // the caller.
    return !m_field->rect().contains(m_field->mapFromGlobal(press.globalPosition()).toPoint());
}

bool TreeRow::eventFilter(QObject* watched, QEvent* event)
{
    // Rows and much of the window take no focus, so a click elsewhere in the window may leave
    // the field with the keyboard: it ends the rename all the same, before the click acts.
    if (m_renaming && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // The application filter also sees objects that aren't widgets, which the cast drops.
        // Comparing windows leaves out presses in menus and other top-level windows. The press
        // isn't consumed, so it still reaches its receiver after the commit.
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (receiver && receiver->window() == window() && isOutsideField(*static_cast<QMouseEvent*>(event)))
            commitRename();
    }
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelRename();
            return true;
        }
        // A popup or another window takes the focus only for a while; the field gets it back.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Tab or a focus change made in code commits, while opening a menu or switching
            // windows leaves the rename open.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                commitRename();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TreeRow::commitRename()
{
    // When endRename takes the focus from the field, the resulting FocusOut arrives here again;
    // the cleared flag turns that second call into nothing, so onRename runs once per rename.
    if (!m_renaming)
        return;
    // The text is taken before the rename ends and handed over afterwards, so the owner's callback
    // meets a row that is no longer renaming and can set its title or start another rename.
    const QString draft = m_field->text();
    endRename();
    if (onRename)
        onRename(draft);
}

void TreeRow::cancelRename()
{
    if (!m_renaming)
        return;
    // No callback runs, so the owner never learns of the draft and m_title is painted again.
    endRename();
}

void TreeRow::endRename()
{
    // Cleared before any focus moves: the FocusOut caused below would otherwise commit, even after
    // Escape.
    m_renaming = false;
    qApp->removeEventFilter(this);
    // Hidden with the keyboard, the field would hand it on to the next control of the window.
    if (m_field->hasFocus()) {
        // The target may have been destroyed, which its QPointer shows as null, or hidden, when it
        // couldn't take the keys. The shortcut reason marks the focus as brought by the keyboard.
        if (m_focusReturn && m_focusReturn->isVisible())
            m_focusReturn->setFocus(m_renameByKeyboard ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
        else
            m_field->clearFocus();
    }
    m_field->hide();
    update();
}

} // namespace tolvo
