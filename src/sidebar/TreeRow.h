#pragma once

#include "ui/PanelButton.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QMenu;
class QMouseEvent;
class QVariantAnimation;

namespace tolvo {

class TreeChevronButton;
struct ThemeColors;

// The one row of the sidebar's outline: a disclosure chevron, an icon, a title that can be
// renamed in place, and the owner's trailing controls. It owns no model data: what it shows comes
// in through its setters and what it does goes out through its callbacks. A click selects, a
// double click or the menu's "Rename" renames; the row never takes the keyboard focus itself, so
// a click leaves the keys where they were. A rename is committed by Return, by the field losing
// the keyboard, and by any click in the window outside the field; Escape cancels it.
class TreeRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int chevronWidth = 14;
    static constexpr int iconWidth = 16;
    static constexpr int spacing = 6;
    static constexpr int trailingPadding = 6;
    static constexpr double cornerRadius = 6;
    static constexpr double dimmedOpacity = 0.45;

    explicit TreeRow(QWidget* parent = nullptr);
    ~TreeRow() override;

    void setTitle(const QString& title);
    void setSystemImage(const QString& systemImage);
    void setDepth(int depth);
    // Whether the row has a chevron; the owner keeps the expansion and hears of changes through
    // `onExpandedChange`.
    void setExpandable(bool expandable);
    void setExpanded(bool expanded);
    void setSelected(bool selected);
    void setDimmed(bool dimmed);
    void setDropTarget(bool dropTarget);
    // The owner's trailing controls (taken over), laid out at the row's end.
    void setTrailing(QWidget* trailing);
    // Lays the trailing controls out again after their size changed.
    void relayout() { layoutChildren(); }
    // The keyboard's current row of a focused outline is ringed.
    void setFocusRing(bool shown);
    bool showsFocusRing() const { return m_focusRing; }
    // Where the keyboard goes when a rename ends while the field has it (the row's list); without
    // one, nothing in the window keeps it.
    void setFocusReturn(QWidget* target) { m_focusReturn = target; }
    // A row of a flat list: no chevron or icon, 8 points of padding at both ends.
    void setFlat(bool flat);
    // The title's weight and colour role; regular body text in the label colour unless set.
    void setTitleStyle(QFont::Weight weight, std::function<QColor(const ThemeColors&)> color);

    QString title() const { return m_title; }
    QString systemImage() const { return m_systemImage; }
    int depth() const { return m_depth; }
    bool isExpandable() const { return m_expandable; }
    bool isExpanded() const { return m_expanded; }
    bool isSelected() const { return m_selected; }
    bool isDimmed() const { return m_dimmed; }
    bool isDropTarget() const { return m_dropTarget; }
    bool isHovered() const { return m_hovered; }
    bool isRenaming() const { return m_renaming; }
    int leadingPadding() const { return m_flat ? 8 : 4 + 16 * m_depth; }
    QWidget* trailing() const { return m_trailing; }
    TreeChevronButton* chevron() const { return m_chevron; }
    QLineEdit* renameField() const { return m_field; }
    // Where the icon and the title are drawn.
    QRect iconRect() const;
    QRect titleRect() const;

    // Starts a rename: selects the row, fills the field with the title and focuses it. When it
    // ends, the keys go back to the focus return as they came to the rename: showing their ring
    // only when the keyboard had brought them to where the rename was asked for.
    void startRename();
    // Opens the context menu ("Rename", then the owner's items) at `pos`; returns it (it deletes
    // itself when closed).
    QMenu* openContextMenu(QPoint pos);

    QSize sizeHint() const override;

    // What assistive technology reads for the row: its title unless the owner's row says more.
    virtual QString accessibleSummary() const { return m_title; }
    // Whether the row reads as one element whose parts are folded into its summary; while
    // renaming it holds its parts, so the field can be reached.
    virtual bool combinesAccessibleChildren() const { return false; }

    std::function<void()> onSelect;
    // Once per committed rename, with the text exactly as typed.
    std::function<void(const QString&)> onRename;
    std::function<void(bool)> onExpandedChange;
    std::function<void(bool)> onHoverChanged;
    // Adds the owner's items to the context menu, after "Rename".
    std::function<void(QMenu&)> menu;
    // The pointer was pressed on the row and moved far enough to start dragging it.
    std::function<void()> onDragStart;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pointer is over the row: the hover fill, and the owner hears of it.
    void setHovered(bool hovered);
    void layoutChildren();
    void beginRename(bool byKeyboard);
    void commitRename();
    void cancelRename();
    void endRename();
    bool isOutsideField(const QMouseEvent& press) const;

    QString m_title;
    QString m_systemImage;
    int m_depth = 0;
    bool m_expandable = false;
    bool m_expanded = false;
    bool m_selected = false;
    bool m_dimmed = false;
    bool m_dropTarget = false;
    bool m_hovered = false;
    bool m_renaming = false;
    bool m_renameByKeyboard = false;
    bool m_focusRing = false;
    bool m_flat = false;
    QFont::Weight m_titleWeight = QFont::Normal;
    std::function<QColor(const ThemeColors&)> m_titleColor;
    bool m_pressed = false;
    bool m_dragStarted = false;
    QPoint m_pressPosition;
    TreeChevronButton* m_chevron;
    QLineEdit* m_field = nullptr;
    QPointer<QWidget> m_trailing;
    QPointer<QWidget> m_focusReturn;
};

// Whether a control lies in a row drawn as a drop target, on the accent fill.
bool isOnDropTargetRow(const QWidget* control);

// The disclosure chevron of a row: a quarter turn clockwise while expanded.
class TreeChevronButton : public PanelButton {
    Q_OBJECT

public:
    explicit TreeChevronButton(QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    // The drawn turn in degrees (animated between 0 and 90).
    double angle() const { return m_angle; }

    std::function<void()> onPress;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded = false;
    double m_angle = 0;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace tolvo
