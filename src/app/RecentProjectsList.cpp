#include "app/RecentProjectsList.h"

#include "platform/localized/Localized.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QContextMenuEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvo {

namespace {

constexpr int inset = 8;

// Shows the package selected in its folder, through the desktop's file manager.
void showInFileManager(const std::filesystem::path& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList { QUrl::fromLocalFile(QString::fromStdString(path.string())).toString() } << QString();
    QDBusConnection::sessionBus().send(call);
}

} // namespace

class RecentProjectsList::Rows : public QWidget {
public:
    explicit Rows(RecentProjectsList* list)
        : QWidget(list)
        , m_list(list)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    int rowAt(const QPoint& point) const
    {
        for (int index = 0; index < static_cast<int>(m_list->m_projects.size()); ++index) {
            if (m_list->rowRect(index).contains(point))
                return index;
        }
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& colors = WindowTheme::colors();
        const QString home = QDir::homePath();
        const auto& projects = m_list->m_projects;
        const QFont nameFont = textStyleFont(TextStyle::title3);
        const QFont folderFont = textStyleFont(TextStyle::callout);
        QFileIconProvider icons;
        for (int index = 0; index < static_cast<int>(projects.size()); ++index) {
            const QRect row = m_list->rowRect(index);
            const bool selected = m_list->m_selection == projects[index].url;
            if (selected) {
                QPainterPath shape;
                shape.addRoundedRect(row, 10, 10);
                painter.fillPath(shape, colors.accent);
            }
            const QString path = QString::fromStdString(projects[index].url.string());
            icons.icon(QFileInfo(path)).paint(&painter, QRect(row.left() + 14, row.center().y() - 18, 36, 36));
            const int textLeft = row.left() + 14 + 36 + 14;
            const int textWidth = row.right() - 14 - textLeft;
            const QFontMetrics nameMetrics(nameFont);
            const QFontMetrics folderMetrics(folderFont);
            const int textTop = row.center().y() - (nameMetrics.height() + 2 + folderMetrics.height()) / 2;
            painter.setFont(nameFont);
            painter.setPen(selected ? QColor(Qt::white) : colors.label);
            painter.drawText(QRect(textLeft, textTop, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                nameMetrics.elidedText(QString::fromStdString(projects[index].name()), Qt::ElideRight, textWidth));
            painter.setFont(folderFont);
            painter.setPen(selected ? withOpacity(Qt::white, 0.8) : colors.secondaryLabel);
            painter.drawText(QRect(textLeft, textTop + nameMetrics.height() + 2, textWidth, folderMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                folderMetrics.elidedText(QString::fromStdString(projects[index].displayPath(home.toStdString())), Qt::ElideMiddle, textWidth));
            const bool last = index + 1 == static_cast<int>(projects.size());
            if (!last && !selected && m_list->m_selection != projects[index + 1].url) {
                painter.setPen(QPen(colors.separator, 1));
                painter.drawLine(QPointF(row.left() + 64, row.bottom() + 0.5), QPointF(row.right() - 14, row.bottom() + 0.5));
            }
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_list->setFocus(Qt::MouseFocusReason);
        if (const int index = rowAt(event->position().toPoint()); index >= 0)
            m_list->setSelection(m_list->m_projects[index].url);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (const int index = rowAt(event->position().toPoint()); index >= 0)
            emit m_list->openRequested(m_list->m_projects[index].url);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        const int index = rowAt(event->pos());
        if (index < 0)
            return;
        const std::filesystem::path url = m_list->m_projects[index].url;
        QMenu menu;
        menu.addAction(QString::fromStdString(localized("Open")), m_list, [list = m_list, url] { emit list->openRequested(url); });
        menu.addAction(QString::fromStdString(localized("Show in File Manager")), [url] { showInFileManager(url); });
        menu.exec(event->globalPos());
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            if (const int index = rowAt(help->pos()); index >= 0)
                QToolTip::showText(help->globalPos(), plainTooltip(QString::fromStdString(m_list->m_projects[index].url.string())), this,
                    m_list->rowRect(index));
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    RecentProjectsList* m_list;
};

RecentProjectsList::RecentProjectsList(QWidget* parent)
    : QFrame(parent)
    , m_scroll(new QScrollArea(this))
    , m_rows(new Rows(this))
    , m_empty(new QLabel(QString::fromStdString(localized("No Recent Projects")), this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QString::fromStdString(localized("Recent Projects")));
    m_scroll->setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*m_scroll);
    m_scroll->setWidget(m_rows);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows->setAutoFillBackground(false);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(textStyleFont(TextStyle::title3));
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    layout->addWidget(m_empty);
    setProjects({});
}

QWidget* RecentProjectsList::rowsWidget() const { return m_rows; }

QRect RecentProjectsList::rowRect(int index) const
{
    return QRect(inset, inset + index * rowHeight, m_rows->width() - 2 * inset, rowHeight);
}

void RecentProjectsList::setProjects(std::vector<RecentProject> projects)
{
    m_projects = std::move(projects);
    const bool empty = m_projects.empty();
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    const int count = static_cast<int>(m_projects.size());
    m_rows->setMinimumHeight(count * rowHeight + 2 * inset);
    setFixedHeight(empty ? 120 : std::min(count * rowHeight + 2 * inset, maxHeight));
    m_rows->update();
}

void RecentProjectsList::setSelection(std::optional<std::filesystem::path> selection)
{
    if (m_selection == selection)
        return;
    m_selection = std::move(selection);
    for (int index = 0; index < static_cast<int>(m_projects.size()); ++index) {
        if (m_projects[index].url == m_selection)
            m_scroll->ensureVisible(0, rowRect(index).center().y(), 0, rowHeight / 2 + inset);
    }
    m_rows->update();
    emit selectionChanged();
}

void RecentProjectsList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selection) {
            emit openRequested(*m_selection);
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (auto moved = moveSelection(m_projects, m_selection, event->key() == Qt::Key_Down ? 1 : -1)) {
            setSelection(std::move(moved));
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

void RecentProjectsList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 18, 18);
    painter.fillPath(shape, WindowTheme::colors().quinaryFill);
}

} // namespace tolvo
