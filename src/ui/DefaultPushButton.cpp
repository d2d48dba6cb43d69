#include "ui/DefaultPushButton.h"

#include "ui/WindowFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

namespace tolvo {

namespace {

constexpr char dialogDefaultProperty[] = "dialogDefault";

// The default button of `dialog` that Return presses, if it shows and is one of its own.
QPushButton* shownDialogDefault(QDialog* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (isDialogDefault(button) && button->window() == dialog && button->isVisible())
            return button;
    }
    return nullptr;
}

// Qt lets Return press whatever button has the keys, however it got them: a click, or the window
// handing them to its first control when it opened. Only a button that shows the ring takes
// Return; on any other, Return presses the dialog's default button, as it does in a field.
class UnringedButtonReturn : public QObject {
public:
    static void ensureInstalled()
    {
        static QPointer<UnringedButtonReturn> filter;
        if (!filter && qApp) {
            filter = new UnringedButtonReturn(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->hasFocus() || showsKeyboardFocus(button))
            return false;
        auto* dialog = qobject_cast<QDialog*>(button->window());
        QPushButton* fallback = dialog ? shownDialogDefault(dialog) : nullptr;
        if (!fallback || fallback == button)
            return false;
        if (fallback->isEnabled() && !key->isAutoRepeat())
            fallback->click();
        return true;
    }

private:
    using QObject::QObject;
};

} // namespace

void makeDialogDefault(QPushButton* button)
{
    UnringedButtonReturn::ensureInstalled();
    button->setProperty(dialogDefaultProperty, true);
    button->setAutoDefault(true);
    // Qt remembers a dialog's default only when it is set inside the dialog; a focused button is
    // the default while it has the keys, and this one again once they leave the buttons.
    button->setDefault(false);
    button->setDefault(true);
    button->update();
}

bool isDialogDefault(const QWidget* widget)
{
    return widget && widget->property(dialogDefaultProperty).toBool();
}

DefaultPushButton::DefaultPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    UnringedButtonReturn::ensureInstalled();
    setProperty(dialogDefaultProperty, true);
    setAutoDefault(true);
}

bool DefaultPushButton::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(window());
        if (dialog && dialog != m_dialog) {
            m_dialog = dialog;
            makeDialogDefault(this);
        }
    }
    return QPushButton::event(event);
}

} // namespace tolvo
