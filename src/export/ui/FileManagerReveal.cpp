/*
 * Asks the file manager over D-Bus to select the targets, and opens the folder when it cannot be
 * asked or answers with an error.
 */
#include "export/ui/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace tolvo {

namespace {

void openFolder(const std::filesystem::path& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

} // namespace

void revealInFileManager(const std::vector<std::filesystem::path>& targets, const std::filesystem::path& folder)
{
    QStringList uris;
    for (const std::filesystem::path& target : targets)
        uris << QUrl::fromLocalFile(QString::fromStdString(target.string())).toString(QUrl::FullyEncoded);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || uris.isEmpty()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << uris << QString();
    // Asked without blocking: a desktop without the service answers with an error, and the folder opens instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), nullptr);
    // The call finishes after this function has returned, so the folder is captured by copy, and
    // the watcher, having no parent, has to delete itself.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, folder] {
        if (watcher->isError())
            openFolder(folder);
        watcher->deleteLater();
    });
}

} // namespace tolvo
