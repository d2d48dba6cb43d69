#include "ui/PanelField.h"

#include "ui/PanelFieldFace.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace tolvo {

PanelField::PanelField(std::string_view labelKey, QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    m_caption = new QLabel(localizedText(labelKey), this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(textStyleFont(TextStyle::caption, QFont::Medium));
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    m_face = new PanelFieldFace(this);
    m_face->setAccessibleName(m_caption->text());
    stack->addWidget(m_caption);
    stack->addWidget(m_face);
}

void PanelField::setValue(const QString& value)
{
    m_face->setValue(value);
}

void PanelField::setSystemImage(const QString& systemImage)
{
    m_face->setSystemImage(systemImage);
}

PanelMenuField::PanelMenuField(std::string_view labelKey, QWidget* parent)
    : PanelField(labelKey, parent)
{
    connect(face(), &QAbstractButton::clicked, this, [this] { openMenu(); });
    face()->installEventFilter(this);
}

void PanelMenuField::setDetail(const QString& detail)
{
    face()->setDetail(detail);
}

void PanelMenuField::setFieldEnabled(bool enabled)
{
    // Only the face dims; the caption stays fully visible.
    face()->setEnabled(enabled);
}

QMenu* PanelMenuField::openMenu()
{
    if (!face()->isEnabled())
        return nullptr;
    if (m_menu)
        m_menu->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_builder)
        m_builder(*menu);
    m_menu = menu;
    menu->setMinimumWidth(face()->width());
    menu->popup(face()->mapToGlobal(QPoint(0, face()->height() + 2)));
    return menu;
}

QMenu* PanelMenuField::openedMenu() const
{
    return m_menu;
}

bool PanelMenuField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == face() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
        if (altDown || key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openMenu();
            return true;
        }
    }
    return PanelField::eventFilter(watched, event);
}

PanelButtonField::PanelButtonField(std::string_view labelKey, std::function<void()> action, QWidget* parent)
    : PanelField(labelKey, parent)
{
    face()->setShowsChevron(true);
    connect(face(), &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QAction* addPanelMenuItem(QMenu& menu, const QString& title, std::function<void()> action, const QString& systemImage)
{
    QAction* item = menu.addAction(mnemonicSafe(title));
    if (!systemImage.isEmpty())
        item->setIcon(tintedSymbolIcon(systemImage, WindowTheme::colors().label, 16));
    QObject::connect(item, &QAction::triggered, &menu, [action = std::move(action)] {
        if (action)
            action();
    });
    return item;
}

} // namespace tolvo
