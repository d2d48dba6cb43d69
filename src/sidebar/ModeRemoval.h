#pragma once

#include "data/DataMode.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

class QWidget;

namespace tolvo {

class MockupDocument;

// "The values typed in “X” and the layers customized for it will be removed."
std::string modeRemovalMessage(const DataMode& mode);

// Deleting a mode, as the bottom bar, the mode list and the mode inspector all do it: a mode
// without values or customized layers goes at once; one with either is named in a window-modal
// question ("Delete “X”?", "Delete Mode" or Cancel) first, and only "Delete Mode" removes it.
class ModeRemoval : public QObject {
public:
    ModeRemoval(MockupDocument& document, QWidget* host);

    // Nothing while a question is open.
    void remove(const DataMode& mode);
    // The mode the open question is about.
    const std::optional<DataMode>& pendingMode() const { return m_pending; }

private:
    void ask(const DataMode& mode);

    MockupDocument& m_document;
    QPointer<QWidget> m_host;
    std::optional<DataMode> m_pending;
};

} // namespace tolvo
