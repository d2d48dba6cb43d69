#pragma once

#include <QPointer>
#include <QPushButton>

class QDialog;

namespace tolvo {

// A dialog's push buttons follow one rule. Return presses the button that shows the focus ring
// (Qt's "auto default" buttons, reached by the keyboard); while the keys are elsewhere (a field, a
// list, a check box, a button they reached without the keyboard) Return presses the dialog's
// default button, which is drawn filled with the accent colour whichever button has the keys.
// The ring goes outside a button, clear of its face.

// Makes `button`, which already sits in its dialog, the dialog's default button.
void makeDialogDefault(QPushButton* button);
// Whether `widget` is a default button drawn as such.
bool isDialogDefault(const QWidget* widget);

// A sheet's default button, made before it is placed: it becomes its dialog's default once it
// is in one.
class DefaultPushButton : public QPushButton {
    Q_OBJECT

public:
    explicit DefaultPushButton(const QString& text, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QDialog> m_dialog;
};

} // namespace tolvo
