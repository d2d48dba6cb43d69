/*
 * Shows how to connect an assistant and lets the user pick which one. The choice starts from the
 * stored client; picking another in the menu goes through setClient(), which stores it and calls
 * refresh() to rewrite the picker, the instruction and the snippet together. The functions at the
 * end put the view into a popover that deletes itself on close.
 */
#include "export/ui/MCPConnectView.h"

#include "export/ui/CopyableCode.h"
#include "ui/PanelField.h"
#include "ui/PanelText.h"
#include "ui/Popover.h"
#include "ui/TextStyle.h"
#include "ui/WrappedLabel.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace tolvo {

namespace {

QLabel* wrappingLabel(const QString& text, TextStyle style, bool secondary, QWidget* parent)
{
    auto* label = new WrappedLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyleFont(style));
    // A palette role, unlike a fixed colour, follows a change of theme by itself.
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

MCPConnectView::MCPConnectView(QString executablePath, std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent)
    , m_executablePath(std::move(executablePath))
    , m_client(storedMCPConnectClient())
{
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(wrappingLabel(localizedText("Connect AI to Tolvo"), TextStyle::headline, false, this));
    header->addWidget(wrappingLabel(localizedText("Let an AI assistant edit your open projects: change texts, fill in data, make scenes and export them. Edits appear live, and Ctrl+Z undoes them."), TextStyle::callout, true, this));
    column->addLayout(header);

    m_picker = new PanelMenuField("Connect with", this);
    // The check mark is worked out from m_client each time the menu is built, so setClient() need
    // not update any menu item.
    m_picker->setMenuBuilder([this](QMenu& menu) {
        for (Client client : allMCPConnectClients) {
            QAction* item = addPanelMenuItem(menu, mnemonicSafe(mcpConnectClientLabel(client)), [this, client] { setClient(client); });
            item->setCheckable(true);
            item->setChecked(client == m_client);
        }
    });
    column->addWidget(m_picker);

    auto* instructions = new QVBoxLayout;
    instructions->setSpacing(6);
    // The label and the snippet start empty; refresh() at the end of the constructor fills them.
    m_instruction = wrappingLabel({}, TextStyle::callout, false, this);
    instructions->addWidget(m_instruction);
    m_snippet = new CopyableCode({}, std::move(clock), this);
    instructions->addWidget(m_snippet);
    column->addLayout(instructions);

    column->addWidget(wrappingLabel(localizedText("Tolvo opens by itself when the assistant needs it. Ask it to start with list_documents."), TextStyle::caption, true, this));
    refresh();
}

void MCPConnectView::setClient(Client client)
{
    // Stored even when the client is already shown: Claude Code may be showing only because
    // nothing was stored, and picking it then records the choice.
    storeMCPConnectClient(client);
    if (client == m_client)
        return;
    m_client = client;
    refresh();
}

void MCPConnectView::refresh()
{
    const MCPConnectInstructions shown = mcpConnectInstructions(m_client, m_executablePath);
    m_picker->setValue(mcpConnectClientLabel(m_client));
    m_instruction->setText(shown.text);
    m_snippet->setCode(shown.snippet);
}

namespace {

Popover* connectPopover(QWidget* parent, MCPConnectView* view)
{
    auto* popover = new Popover(parent);
    // Closing deletes the popover, so a caller must not use the returned pointer after that.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // The view pads itself.
    popover->setPadding(0);
    popover->setContent(view ? view : new MCPConnectView);
    return popover;
}

} // namespace

Popover* showMCPConnectPopover(QWidget* anchor, MCPConnectView* view)
{
    Popover* popover = connectPopover(anchor, view);
    popover->showFor(anchor, Popover::Placement::below);
    return popover;
}

Popover* showMCPConnectPopover(QWidget* parent, const QRect& target, MCPConnectView* view)
{
    Popover* popover = connectPopover(parent, view);
    // A bare rectangle belongs to no widget that could tell the screen, so the parent's screen is
    // used.
    popover->showForRect(target, parent->screen(), Popover::Placement::below);
    return popover;
}

} // namespace tolvo
