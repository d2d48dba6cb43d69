#pragma once

#include "export/ui/MCPConnectInstructions.h"
#include "platform/clock/Clock.h"

#include <QWidget>

#include <memory>

class QLabel;
class QRect;

namespace tolvo {

class CopyableCode;
class PanelMenuField;
class Popover;

// Tells the user how to connect an AI assistant to this running application: pick a client, and
// the view shows one instruction line and a snippet naming this executable, ready to copy. The
// choice is remembered across launches. It only shows text: it starts and writes nothing.
class MCPConnectView : public QWidget {
    Q_OBJECT

public:
    using Client = MCPConnectClient;

    // `executablePath` stands in for this executable's path (for pictures and tests).
    explicit MCPConnectView(QString executablePath = mcpExecutablePath(), std::shared_ptr<Clock> clock = Clock::steady(), QWidget* parent = nullptr);

    Client client() const { return m_client; }
    // Shows the client's instructions and remembers the choice at once.
    void setClient(Client client);

    PanelMenuField* clientPicker() const { return m_picker; }
    QLabel* instructionLabel() const { return m_instruction; }
    CopyableCode* snippet() const { return m_snippet; }

private:
    void refresh();

    QString m_executablePath;
    Client m_client;
    PanelMenuField* m_picker;
    QLabel* m_instruction;
    CopyableCode* m_snippet;
};

// The connection view in a popover anchored below `anchor`, or below `target` (global
// coordinates) where no control stands for it, such as the title of the menu it was chosen from.
// The popover shows `view` when given (it takes it), else a view of this executable.
Popover* showMCPConnectPopover(QWidget* anchor, MCPConnectView* view = nullptr);
Popover* showMCPConnectPopover(QWidget* parent, const QRect& target, MCPConnectView* view = nullptr);

} // namespace tolvo
