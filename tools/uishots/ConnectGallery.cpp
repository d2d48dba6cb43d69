#include "Gallery.h"

#include "export/ui/CopyableCode.h"
#include "export/ui/MCPConnectView.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/PanelIconButton.h"
#include "ui/Popover.h"

#include <QHBoxLayout>
#include <QTemporaryDir>

namespace tolvo::uishots {

namespace {

// The picker remembers its choice; the pictures keep theirs away from the user's preferences.
void useOwnDefaults()
{
    static QTemporaryDir folder;
    static const bool pointed = [] {
        UserDefaults::useFileForStandard(folder.filePath("connect-defaults.ini").toStdString());
        return true;
    }();
    (void)pointed;
}

// A strip standing in for the toolbar, with the button the popover hangs from.
QWidget* toolbarStrip()
{
    auto* strip = new QWidget;
    strip->setFixedSize(460, 560);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 8, 12, 8);
    row->addStretch(1);
    auto* anchor = new PanelIconButton("Connect AI", "link", [] {});
    anchor->setObjectName("anchor");
    row->addWidget(anchor, 0, Qt::AlignTop);
    row->addStretch(1);
    return strip;
}

Shot connectShot(const QString& name, MCPConnectClient client, const QString& path, bool copied = false)
{
    return { name, &toolbarStrip, [client, path, copied](QWidget* strip) -> QWidget* {
        // The offscreen screen at scale 2 is only 400 points tall: the strip starts above it so
        // that the tallest popover still fits below the button.
        strip->move(strip->x(), -20);
        auto* view = new MCPConnectView(path);
        view->setClient(client);
        Popover* popover = showMCPConnectPopover(strip->findChild<QWidget*>("anchor"), view);
        if (copied)
            view->snippet()->copyToPasteboard();
        return popover;
    } };
}

std::vector<Shot> connectGallery()
{
    useOwnDefaults();
    const QString installed = QStringLiteral("/usr/bin/tolvo");
    const QString unusual = QStringLiteral("/home/ana/My Apps/Ana's \"nightly\" build/tolvo");
    return {
        connectShot("connect-claude-code", MCPConnectClient::claudeCode, installed),
        connectShot("connect-claude-desktop", MCPConnectClient::claudeDesktop, installed),
        connectShot("connect-cursor", MCPConnectClient::cursor, installed),
        connectShot("connect-other", MCPConnectClient::other, installed),
        connectShot("connect-claude-code-copied", MCPConnectClient::claudeCode, installed, true),
        connectShot("connect-claude-code-quoted-path", MCPConnectClient::claudeCode, unusual),
        connectShot("connect-cursor-escaped-path", MCPConnectClient::cursor, unusual),
    };
}

const GalleryRegistration registration("connect", &connectGallery);

} // namespace

} // namespace tolvo::uishots
