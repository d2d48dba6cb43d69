#include "ui/RowMotion.h"

#include "ui/PanelPainting.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPropertyAnimation>
#include <QWidget>

#include <functional>

namespace tolvo {

namespace {

const QString slideName = QString::fromLatin1(rowSlideName);
const QString fadeName = QString::fromLatin1(rowFadeName);

// The opacity a row is drawn with now: 1 unless a fade is under way.
double rowOpacity(const QWidget& row)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(row.graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// Fades `row` from `from` to `to` opacity, replacing a fade under way; `done` runs when the
// fade has run its course.
void fadeRow(QWidget& row, double from, double to, std::function<void()> done)
{
    if (auto* running = row.findChild<QPropertyAnimation*>(fadeName, Qt::FindDirectChildrenOnly)) {
        // It goes on the next turn: unnamed, it is never taken for the new one.
        running->setObjectName(QString());
        running->disconnect(&row);
        running->stop();
    }
    auto* effect = new QGraphicsOpacityEffect(&row);
    effect->setOpacity(from);
    row.setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", &row);
    fade->setObjectName(fadeName);
    fade->setDuration(springDurationMs);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->setStartValue(from);
    fade->setEndValue(to);
    QObject::connect(fade, &QAbstractAnimation::finished, &row, std::move(done));
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

bool rowGlides(const QRect& from, const QRect& to)
{
    return from.isValid() && from.size() == to.size() && from != to;
}

void slideRow(QWidget& row, const QRect& from, const QRect& to, bool animated)
{
    auto* running = row.findChild<QPropertyAnimation*>(slideName, Qt::FindDirectChildrenOnly);
    if (running)
        running->stop();
    if (!animated || !panelAnimationsEnabled() || !row.isVisible() || !rowGlides(from, to)) {
        row.setGeometry(to);
        return;
    }
    if (!running) {
        running = new QPropertyAnimation(&row, "geometry", &row);
        running->setObjectName(slideName);
        running->setDuration(springDurationMs);
        running->setEasingCurve(QEasingCurve::OutCubic);
        // The layout may have placed the list anew while the row was on its way (the list grew
        // a scroll bar, say): let it place the row once more where it now belongs.
        QObject::connect(running, &QAbstractAnimation::finished, &row, [&row] {
            if (QWidget* parent = row.parentWidget(); parent && parent->layout())
                parent->layout()->invalidate();
        });
    }
    running->setStartValue(from);
    running->setEndValue(to);
    row.setGeometry(from);
    running->start();
}

void ListRowMotion::noteRow(QWidget* row)
{
    if (row)
        m_places[row] = row->geometry();
}

void ListRowMotion::settleRows(QWidget& content, const std::vector<QWidget*>& rows, bool animated) const
{
    // Without motion the layout places the rows on its own turn.
    if (!animated || !panelAnimationsEnabled() || !content.isVisible())
        return;
    if (QLayout* layout = content.layout()) {
        // A list that grew is made as tall as its scroll area would make it on its next turn, so
        // the rows are placed now where they will stay.
        const int needed = content.hasHeightForWidth() ? content.heightForWidth(content.width()) : content.minimumSizeHint().height();
        if (needed > content.height())
            content.resize(content.width(), needed);
        layout->activate();
    }
    for (QWidget* row : rows) {
        if (!row || !row->isVisible())
            continue;
        if (const auto noted = m_places.find(row); noted != m_places.end())
            slideRow(*row, noted->second, row->geometry(), true);
        else
            fadeRow(*row, 0, 1, [row] { row->setGraphicsEffect(nullptr); });
    }
}

void retireRow(QWidget& row, bool animated)
{
    const QWidget* focus = QApplication::focusWidget();
    const bool holdsFocus = focus && (focus == &row || row.isAncestorOf(focus));
    if (!animated || !panelAnimationsEnabled() || !row.isVisible() || holdsFocus) {
        row.hide();
        row.deleteLater();
        return;
    }
    // It lies under the rows that take its place and no longer answers the pointer.
    row.setAttribute(Qt::WA_TransparentForMouseEvents);
    row.lower();
    if (auto* running = row.findChild<QPropertyAnimation*>(slideName, Qt::FindDirectChildrenOnly))
        running->stop();
    fadeRow(row, rowOpacity(row), 0, [&row] { row.deleteLater(); });
}

} // namespace tolvo
