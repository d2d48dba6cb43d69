#include "app/ShortcutsWindow.h"

#include "platform/localized/Localized.h"
#include "ui/AppShortcuts.h"
#include "ui/EqualCellGrid.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelTextField.h"
#include "ui/ShortcutCatalog.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvo {

namespace {

// A row's key caps, each on a small card, then its gesture.
class ShortcutKeys : public QWidget {
public:
    explicit ShortcutKeys(const Shortcut& shortcut, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_shortcut(shortcut)
    {
        m_capFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFont callout = textStyleFont(TextStyle::callout);
        if (callout.pointSizeF() > 0)
            m_capFont.setPointSizeF(callout.pointSizeF());
        else
            m_capFont.setPixelSize(callout.pixelSize());
        setFont(textStyleFont(TextStyle::callout));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        int width = 0;
        for (const QString& cap : m_shortcut.keys)
            width += capWidth(cap) + 3;
        if (!m_shortcut.keys.empty() && m_shortcut.gesture.isEmpty())
            width -= 3;
        if (!m_shortcut.gesture.isEmpty())
            width += fontMetrics().horizontalAdvance(m_shortcut.gesture);
        return { width, std::max(QFontMetrics(m_capFont).height() + 2, fontMetrics().height()) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& colors = WindowTheme::colors();
        int x = 0;
        const int capHeight = QFontMetrics(m_capFont).height() + 2;
        const int top = (height() - capHeight) / 2;
        for (const QString& cap : m_shortcut.keys) {
            const QRectF box(x + 0.25, top + 0.25, capWidth(cap) - 0.5, capHeight - 0.5);
            QPainterPath shape;
            shape.addRoundedRect(box, 5, 5);
            painter.fillPath(shape, colors.cardBackground);
            painter.setPen(QPen(colors.separator, 0.5));
            painter.drawPath(shape);
            painter.setPen(colors.label);
            painter.setFont(m_capFont);
            painter.drawText(box, Qt::AlignCenter, cap);
            x += capWidth(cap) + 3;
        }
        if (!m_shortcut.gesture.isEmpty()) {
            painter.setFont(font());
            painter.setPen(colors.secondaryLabel);
            painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_shortcut.gesture);
        }
    }

private:
    int capWidth(const QString& cap) const { return std::max(14, QFontMetrics(m_capFont).horizontalAdvance(cap)) + 10; }

    Shortcut m_shortcut;
    QFont m_capFont;
};

// One titled card of rows.
class ShortcutSectionCard : public QWidget {
public:
    explicit ShortcutSectionCard(const ShortcutSection& section, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(section.title);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(8);
        layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(6);
        auto* icon = new QLabel(this);
        icon->setPixmap(symbolPixmap(section.symbol, 16, WindowTheme::colors().label, devicePixelRatioF()));
        auto* title = new QLabel(section.title, this);
        title->setTextFormat(Qt::PlainText);
        title->setFont(textStyleFont(TextStyle::body, QFont::DemiBold));
        heading->addWidget(icon);
        heading->addWidget(title, 1);
        layout->addLayout(heading);
        layout->addSpacing(2);
        for (const Shortcut& shortcut : section.shortcuts) {
            auto* row = new QHBoxLayout;
            row->setSpacing(12);
            auto* label = new WrappedLabel(shortcut.title, this);
            label->setTextFormat(Qt::PlainText);
            label->setFont(textStyleFont(TextStyle::callout));
            row->addWidget(label, 1);
            row->addWidget(new ShortcutKeys(shortcut, this), 0, Qt::AlignTop);
            layout->addLayout(row);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& colors = WindowTheme::colors();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, colors.quinaryFill);
        painter.setPen(QPen(withOpacity(colors.separator, 0.6), 1));
        painter.drawPath(shape);
    }
};

} // namespace

ShortcutsWindow::ShortcutsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_searchField(new PanelTextField(this))
    , m_search(m_searchField->lineEdit())
    , m_scroll(new QScrollArea(this))
    , m_noResults(new QWidget(this))
    , m_noResultsTitle(new QLabel(m_noResults))
{
    setObjectName("shortcuts");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(localized("Keyboard Shortcuts")));
    setMinimumSize(640, 420);
    resize(760, 640);

    m_search->setPlaceholderText(QString::fromStdString(localized("Search shortcuts")));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(QString::fromStdString(localized("Search shortcuts")));
    m_scroll->setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* noResultsLayout = new QVBoxLayout(m_noResults);
    noResultsLayout->setContentsMargins(16, 60, 16, 16);
    noResultsLayout->setSpacing(6);
    m_noResultsTitle->setTextFormat(Qt::PlainText);
    m_noResultsTitle->setAlignment(Qt::AlignCenter);
    m_noResultsTitle->setFont(textStyleFont(TextStyle::title3, QFont::DemiBold));
    auto* hint = new QLabel(QString::fromStdString(localized("Check the spelling or try a new search.")), m_noResults);
    hint->setAlignment(Qt::AlignCenter);
    hint->setForegroundRole(QPalette::PlaceholderText);
    noResultsLayout->addWidget(m_noResultsTitle);
    noResultsLayout->addWidget(hint);
    noResultsLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(6);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 16, 0);
    bar->addStretch(1);
    m_searchField->setLeadingSymbol(QStringLiteral("magnifyingglass"));
    m_searchField->setFixedWidth(240);
    bar->addWidget(m_searchField);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_noResults, 1);

    // A reference window goes as a panel does: Escape or the usual close keys, wherever the focus
    // is. Escape first empties a search that holds text, as a search field's Escape does.
    auto* closeWindow = new QAction(this);
    closeWindow->setShortcut(AppShortcuts::close);
    closeWindow->setShortcutContext(Qt::WindowShortcut);
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    addAction(closeWindow);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, this, [this] {
        if (m_search->text().isEmpty())
            close();
        else
            m_search->clear();
    });
    addAction(escape);

    connect(m_search, &QLineEdit::textChanged, this, &ShortcutsWindow::rebuild);
    rebuild();
}

void ShortcutsWindow::rebuild()
{
    const std::vector<ShortcutSection> sections = filterShortcuts(shortcutCatalog(), m_search->text());
    m_scroll->setVisible(!sections.empty());
    m_noResults->setVisible(sections.empty());
    m_noResultsTitle->setText(QString::fromStdString(localized("No Results for “%@”", m_search->text().trimmed().toStdString())));
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* grid = new EqualCellGrid(2, 12, content);
    grid->setContentsMargins(16, 16, 16, 16);
    for (const ShortcutSection& section : sections)
        grid->addWidget(new ShortcutSectionCard(section, content));
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
}

QStringList ShortcutsWindow::cardTitles() const
{
    QStringList titles;
    if (m_scroll->isHidden() || !m_scroll->widget())
        return titles;
    for (QObject* child : m_scroll->widget()->children()) {
        if (auto* card = qobject_cast<QWidget*>(child))
            titles.append(card->objectName());
    }
    return titles;
}

bool ShortcutsWindow::showsNoResults() const { return !m_noResults->isHidden(); }

void ShortcutsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_search->setFocus(Qt::OtherFocusReason);
}

void ShortcutsWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void ShortcutsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), WindowTheme::windowBackground());
}

} // namespace tolvo
