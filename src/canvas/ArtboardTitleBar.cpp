/*
 * Fits a scene's name into the width it is given and sorts mouse presses on it into clicks and
 * drags. A change to the name, the lock or the available width runs fitName, which works out the
 * text to show, hides the widget when there is none and resizes it; painting then draws that
 * stored text. A press, its moves and its release share m_pressed, m_dragging and m_pressGlobal.
 * Release, a lost button, hiding and locking all finish through endDrag, which clears that state
 * before it tells the owner.
 */
#include "canvas/ArtboardTitleBar.h"

#include "platform/text/Graphemes.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvo {

namespace {

// The title's width for the whole name: the lock and the text, with a point to spare for the
// text's antialiased edge.
int naturalTitleWidth(const QString& name, bool locked, const QFontMetricsF& metrics)
{
    double width = metrics.horizontalAdvance(name);
    if (locked)
        width += ArtboardTitleBar::lockSize + ArtboardTitleBar::spacing;
    // Rounded up, then one more: a name measuring 40.2 on a locked title comes to 55.2 with the
    // lock and its gap, so the result is 57.
    return int(std::ceil(width)) + 1;
}

// The title reads as a button named after the scene, "Locked" first while the scene is locked;
// pressing it selects the scene as a click does.
class TitleAccessible : public QAccessibleWidget {
public:
    explicit TitleAccessible(ArtboardTitleBar* bar)
        : QAccessibleWidget(bar, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return bar()->accessibleTitle();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        // The press carries no modifiers, so it is a plain click; click() itself refuses while the
        // scene is locked.
        if (name == pressAction())
            bar()->click({});
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the factory below makes this interface only for an object that
    // qobject_cast found to be a title bar.
    ArtboardTitleBar* bar() const { return static_cast<ArtboardTitleBar*>(widget()); }
};

// Qt offers every kind of object to an installed factory; returning null leaves the others to the
// remaining factories.
QAccessibleInterface* titleAccessibleFactory(const QString&, QObject* object)
{
    if (auto* bar = qobject_cast<ArtboardTitleBar*>(object))
        return new TitleAccessible(bar);
    return nullptr;
}

} // namespace

std::optional<QString> artboardTitleText(const QString& name, bool locked, int width, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // An empty name still needs 1 point, or 16 with the lock, so at such a width it counts as
    // shown in full, not as having no room.
    if (width >= naturalTitleWidth(name, locked, metrics))
        return name;
    // The same allowances as in naturalTitleWidth, taken off again: a locked title 60 points wide
    // leaves 60 - 1 - 15 = 44 for the text.
    const double room = width - 1 - (locked ? ArtboardTitleBar::lockSize + ArtboardTitleBar::spacing : 0);
    if (room <= 0)
        return std::nullopt;
    const QString cut = closedUpEllipsis(name, metrics.elidedText(name, Qt::ElideRight, room));
    // Only the ellipsis, or not even that: nothing of the name is left to read.
    if (cut.size() <= 1)
        return std::nullopt;
    return cut;
}

ArtboardPartWidths artboardTitleWidths(const QString& name, bool locked, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const int whole = naturalTitleWidth(name, locked, metrics);
    // Cutting at a grapheme boundary keeps a character made of several UTF-16 units whole. With
    // fewer than two boundaries the first part is empty.
    const std::vector<std::size_t> boundaries = graphemeBoundaries(name.toStdU16String());
    const QString first = name.left(boundaries.size() > 1 ? qsizetype(boundaries[1]) : 0);
    // The cut is Qt's, which rounds its own way: the least is found by trying the points near the
    // width the first character and "…" measure.
    int least = std::min(whole, naturalTitleWidth(first + QStringLiteral("…"), locked, metrics));
    // An estimate of 30 tries 28 and 29 first and takes the narrower one that shows something.
    for (int width = std::max(1, least - 2); width < least; ++width) {
        if (artboardTitleText(name, locked, width, font)) {
            least = width;
            break;
        }
    }
    // If the estimate itself is too narrow, it grows a point at a time. The search ends at the
    // whole name's width at the latest, where nothing needs cutting.
    while (least < whole && !artboardTitleText(name, locked, least, font))
        ++least;
    return { whole, least };
}

QFont ArtboardTitleBar::titleFont()
{
    return textStyleFont(TextStyle::callout, QFont::Medium);
}

ArtboardTitleBar::ArtboardTitleBar(QWidget* parent)
    : QWidget(parent)
{
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first title and not again for each one.
    static const bool accessible = [] {
        QAccessible::installFactory(titleAccessibleFactory);
        return true;
    }();
    (void)accessible;
    setFocusPolicy(Qt::NoFocus);
    updateHelp();
}

QString ArtboardTitleBar::accessibleTitle() const
{
    return m_locked ? localizedText("Locked") + QStringLiteral(", ") + m_name : m_name;
}

void ArtboardTitleBar::click(Qt::KeyboardModifiers modifiers)
{
    if (!m_locked && onClick)
        onClick(modifiers);
}

// Override cursors are a stack shared by the whole application, so one pushed by an unfinished
// drag would outlast the widget. Only the cursor is undone here; onDragEnded is not called.
ArtboardTitleBar::~ArtboardTitleBar()
{
    if (m_dragging)
        QApplication::restoreOverrideCursor();
}

void ArtboardTitleBar::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    announceName();
    fitName();
}

void ArtboardTitleBar::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    // Set before endDrag, so an onDragEnded handler already finds the title locked.
    m_locked = locked;
    if (locked)
        endDrag();
    announceName();
    updateHelp();
    fitName();
}

void ArtboardTitleBar::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Selection changes only the colour, not the size, so a repaint is enough.
    update();
}

void ArtboardTitleBar::setAvailableWidth(int width)
{
    // An unset optional equals no number, so the first width given is applied even when it is 0.
    if (width == m_availableWidth)
        return;
    m_availableWidth = width;
    fitName();
}

void ArtboardTitleBar::fitName()
{
    // Until a width has been set, the whole name is shown.
    m_shownText = m_availableWidth ? artboardTitleText(m_name, m_locked, *m_availableWidth, titleFont()) : std::optional(m_name);
    // Hiding a visible title reaches hideEvent, so losing its room also ends a drag under way.
    setVisible(m_shownText.has_value());
    updateGeometry();
    resize(sizeHint());
    update();
}

ArtboardPartWidths ArtboardTitleBar::widths() const { return artboardTitleWidths(m_name, m_locked, titleFont()); }

void ArtboardTitleBar::announceName()
{
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void ArtboardTitleBar::updateHelp()
{
    setToolTip(plainTooltip(localizedText(m_locked ? "Unlock the scene in the sidebar to select or move it" : "Drag to move the scene")));
}

QSize ArtboardTitleBar::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    int width = naturalTitleWidth(m_name, m_locked, metrics);
    // The cap applies to the whole name's width, not the cut text's: a name needing 120 in a room
    // of 80 gives 80, even if the cut text is a little narrower.
    if (m_availableWidth)
        width = std::min(width, *m_availableWidth);
    return QSize(width, int(std::ceil(metrics.height())));
}

void ArtboardTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = WindowTheme::colors();
    const QColor color = m_selected ? colors.accent : colors.secondaryLabel;
    double x = 0;
    if (m_locked) {
        paintSymbol(painter, QRectF(0, (height() - lockSize) / 2.0, lockSize, lockSize), "lock.fill", color, lockSize);
        x += lockSize + spacing;
    }
    painter.setFont(titleFont());
    painter.setPen(color);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_shownText.value_or(QString()));
}

void ArtboardTitleBar::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget, so other buttons still work on what lies
    // behind the title.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A locked scene's title takes the press and does nothing with it.
    event->accept();
    if (m_locked)
        return;
    m_pressed = true;
    m_gesture.emplace();
    m_dragging = false;
    // Kept in global coordinates because the title may move under the pointer during the drag,
    // which would shift local positions.
    m_pressGlobal = event->globalPosition();
    // Moves without a button reach us only while tracking: that is how a lost release shows.
    setMouseTracking(true);
}

void ArtboardTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: finish as released.
        endDrag();
        return;
    }
    const QPointF translation = event->globalPosition() - m_pressGlobal;
    if (!m_dragging) {
        // A move of (1, 1) is about 1.41 long and still counts as a click; (2, 0) starts the drag.
        // The translation is measured from the press, so those first points are included.
        if (std::hypot(translation.x(), translation.y()) < dragThreshold)
            return;
        m_dragging = true;
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    }
    if (onDrag)
        onDrag(Size { translation.x(), translation.y() }, event->modifiers());
}

void ArtboardTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    // Read before endDrag clears it. If the gesture was already ended elsewhere, m_pressed is
    // false and the release has been dropped above, so no click follows.
    const bool clicked = !m_dragging;
    endDrag();
    if (clicked)
        click(event->modifiers());
}

void ArtboardTitleBar::endDrag()
{
    // Safe to call with nothing under way: the fields are reset and neither cursor nor callback is
    // touched. During a drag, the state is cleared before onDragEnded runs, so a handler that
    // hides the title and so comes back here does not restore the cursor twice.
    const bool wasDragging = m_dragging;
    setMouseTracking(false);
    m_pressed = false;
    m_gesture.reset();
    m_dragging = false;
    if (!wasDragging)
        return;
    QApplication::restoreOverrideCursor();
    if (onDragEnded)
        onDragEnded();
}

void ArtboardTitleBar::hideEvent(QHideEvent* event)
{
    endDrag();
    QWidget::hideEvent(event);
}

void ArtboardTitleBar::changeEvent(QEvent* event)
{
    // Colours are read from the theme at each paint, so a new palette needs no more than a
    // repaint.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

bool ArtboardTitleBar::event(QEvent* event)
{
    // Losing the mouse grab (a popup, another window) or being disabled ends the drag as a
    // release would.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate || event->type() == QEvent::EnabledChange)
        endDrag();
    return QWidget::event(event);
}

} // namespace tolvo
