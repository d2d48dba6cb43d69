#pragma once

#include "platform/uuid/UUID.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace tolvo {

class MockupDocument;

// The texts of the question about the document's pending request to customize layers, in the
// active mode's name: whole once in the message, cut to its start in the title, the button and the
// message's second mention. The title is empty when nothing is pending or the request's scene is
// gone.
std::string forkConfirmationTitle(const MockupDocument& document);
std::string forkConfirmationMessage(const MockupDocument& document);
std::string forkConfirmationButtonTitle(const MockupDocument& document);

// Asks, once per project window, before layers are customized for the shown mode: while the
// document has a pending request it shows a window-modal alert over `window`. "Customize for …"
// customizes the layers (and, with "Do not show this message again" ticked, stops the question
// for good); "Cancel" or closing the alert drops the request and the edit that made it.
class ForkConfirmation : public QObject {
public:
    ForkConfirmation(std::shared_ptr<MockupDocument> document, QWidget* window);

    // The state of the alert's checkbox, kept between alerts for the window's life.
    bool suppresses() const { return m_suppresses; }
    bool isPresenting() const { return m_presented.has_value(); }

private:
    void present();
    void answered(const UUID& requestID, int button, bool suppress);

    std::shared_ptr<MockupDocument> m_document;
    QPointer<QWidget> m_window;
    bool m_suppresses = false;
    // The request the alert on screen asks about.
    std::optional<UUID> m_presented;
};

} // namespace tolvo
