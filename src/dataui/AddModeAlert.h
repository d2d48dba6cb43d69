#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class QWidget;

namespace tolvo {

class MockupDocument;

std::string addModeAlertMessage(const MockupDocument& document);

// The "New Mode" prompt of a host view: a name field, "Copy of <active mode>" (also Return; a long
// name cut short as in the menus of modes, whole in its tooltip), "Empty" and "Cancel". Either add
// button adds the mode, named "Mode" when left blank, and shows it; the host learns when the
// prompt has closed.
class AddModeAlert : public QObject {
public:
    AddModeAlert(MockupDocument& document, QWidget* host);

    // Opens the prompt window-modal over the host's window; nothing while it is open.
    void present();
    bool isPresented() const { return m_presented; }
    // Run when the prompt closes, however it closes.
    std::function<void()> onClosed;

private:
    void answered(int button, const QString& text);

    MockupDocument& m_document;
    QPointer<QWidget> m_host;
    bool m_presented = false;
};

} // namespace tolvo
