#include "app/WelcomeWindow.h"

#include "app/DocumentController.h"
#include "app/RecentProjectsList.h"
#include "platform/localized/Localized.h"
#include "platform/process/ApplicationVersion.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace tolvo {

namespace {

// The action row's capsule buttons: a soft fill, stronger while pressed; faded text when
// disabled; no hover look.
class WelcomeButton : public QPushButton {
public:
    explicit WelcomeButton(const QString& title, QWidget* parent = nullptr)
        : QPushButton(title, parent)
    {
        setFont(textStyleFont(TextStyle::title3));
        setMinimumHeight(50);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    bool showsChevron = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& colors = WindowTheme::colors();
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, withOpacity(colors.fill, isDown() ? 1.0 : 0.6));
        const QColor text = isEnabled() ? colors.label : colors.tertiaryLabel;
        QRect label = rect().adjusted(20, 0, -20, 0);
        if (showsChevron) {
            paintSymbol(painter, QRectF(label.right() - 12, label.center().y() - 6, 12, 12), "chevron.down", text, 12);
            label.setRight(label.right() - 16);
        }
        painter.setPen(text);
        painter.setFont(font());
        painter.drawText(label, Qt::AlignCenter, fontMetrics().elidedText(this->text(), Qt::ElideRight, label.width()));
        if (hasFocus()) {
            painter.setPen(QPen(colors.focusRing, 2));
            painter.drawPath(capsule);
        }
    }
};

QLabel* centredLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    return label;
}

} // namespace

WelcomeWindow::WelcomeWindow(DocumentController& documents, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_documents(documents)
    , m_list(new RecentProjectsList(this))
{
    setObjectName("welcome");
    setWindowTitle(QString::fromStdString(localized("Welcome to Tolvo")));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 44, 40, 40);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* icon = new QLabel(this);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(QApplication::windowIcon().pixmap(128, 128));
    icon->setFixedSize(contentWidth, 128);
    layout->addWidget(icon);
    layout->addSpacing(6 + 8);
    QString name = QApplication::applicationDisplayName();
    if (name.isEmpty())
        name = "Tolvo";
    QFont titleFont = textStyleFont(TextStyle::title3);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    else
        titleFont.setPixelSize(titleFont.pixelSize() * 7 / 5);
    titleFont.setWeight(QFont::DemiBold);
    layout->addWidget(centredLabel(name, titleFont, this));
    layout->addSpacing(6);
    auto* versionLabel = centredLabel(QString::fromStdString(localized("Version %@", applicationVersion())), textStyleFont(TextStyle::title3), this);
    versionLabel->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(versionLabel);

    layout->addSpacing(24);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    m_open = new WelcomeButton(QString::fromStdString(localized("Open…")), this);
    m_new = new WelcomeButton(QString::fromStdString(localized("New Project")), this);
    auto* presets = new WelcomeButton(QString::fromStdString(localized("Presets")), this);
    presets->showsChevron = true;
    presets->setEnabled(false);
    presets->setToolTip(QString::fromStdString(localized("Presets are coming soon")));
    m_presets = presets;
    for (QPushButton* button : { m_open, m_new, m_presets })
        actions->addWidget(button, 1);
    layout->addLayout(actions);

    layout->addSpacing(20);
    layout->addWidget(m_list);
    m_list->setFixedWidth(contentWidth);

    m_close = new QToolButton(this);
    m_close->setGeometry(14, 14, 26, 26);
    m_close->setAutoRaise(true);
    m_close->setToolTip(QString::fromStdString(localized("Close")));
    m_close->setAccessibleName(QString::fromStdString(localized("Close")));
    m_close->setIcon(tintedSymbolIcon("xmark", WindowTheme::colors().secondaryLabel, 11));
    m_close->setStyleSheet("QToolButton { border: none; border-radius: 13px; background: " + WindowTheme::colors().tertiaryFill.name(QColor::HexArgb) + "; }");
    m_close->raise();

    // The shortcuts of New Project and Open… live on the shared actions, so they answer here too.
    addAction(m_documents.newAction());
    addAction(m_documents.openAction());
    connect(m_open, &QPushButton::clicked, m_documents.openAction(), &QAction::trigger);
    connect(m_new, &QPushButton::clicked, m_documents.newAction(), &QAction::trigger);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    connect(m_list, &RecentProjectsList::openRequested, this, [this](const std::filesystem::path& url) { m_documents.openDocuments({ url }); });
    connect(&m_documents, &DocumentController::openFailed, this, &WelcomeWindow::refreshRecents);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshRecents();
    });
    refreshRecents();
}

void WelcomeWindow::refreshRecents()
{
    std::vector<RecentProject> projects = loadRecentProjects();
    std::optional<std::filesystem::path> selection = repairSelection(projects, m_list->selection());
    m_list->setProjects(std::move(projects));
    m_list->setSelection(std::move(selection));
}

void WelcomeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshRecents();
}

void WelcomeWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void WelcomeWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void WelcomeWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), WindowTheme::windowBackground());
}

} // namespace tolvo
