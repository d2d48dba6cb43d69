#include "ui/Appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace tolvo {

namespace {

constexpr auto portalService = "org.freedesktop.portal.Desktop";
constexpr auto portalPath = "/org/freedesktop/portal/desktop";
constexpr auto settingsInterface = "org.freedesktop.portal.Settings";
constexpr auto appearanceGroup = "org.freedesktop.appearance";
constexpr auto colorSchemeKey = "color-scheme";

std::optional<Appearance> forcedByEnvironment()
{
    const QByteArray value = qgetenv("TOLVO_APPEARANCE").trimmed().toLower();
    if (value == "dark")
        return Appearance::dark;
    if (value == "light")
        return Appearance::light;
    return std::nullopt;
}

Appearance fromPlatformPalette()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5 ? Appearance::dark : Appearance::light;
}

// The portal wraps the value in one or two variants depending on the method.
unsigned unwrapUInt(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value.toUInt();
}

} // namespace

std::optional<Appearance> appearanceFromPortalValue(unsigned value)
{
    if (value == 1)
        return Appearance::dark;
    if (value == 2)
        return Appearance::light;
    return std::nullopt;
}

AppearanceMonitor& AppearanceMonitor::shared()
{
    static AppearanceMonitor* monitor = new AppearanceMonitor;
    return *monitor;
}

AppearanceMonitor::AppearanceMonitor()
{
    if (auto forced = forcedByEnvironment()) {
        m_forced = true;
        m_appearance = *forced;
        return;
    }
    m_platform = fromPlatformPalette();
    readPortal();
    m_appearance = m_portal.value_or(m_platform);
}

void AppearanceMonitor::readPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(portalService, portalPath, settingsInterface, "SettingChanged", this,
        SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, "Read");
    call << QString(appearanceGroup) << QString(colorSchemeKey);
    // A short wait: without a portal the bus answers at once, and start-up must not hang on it.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        m_portal = appearanceFromPortalValue(unwrapUInt(reply.arguments().first()));
}

void AppearanceMonitor::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != appearanceGroup || key != colorSchemeKey || m_forced)
        return;
    m_portal = appearanceFromPortalValue(unwrapUInt(value.variant()));
    update(m_portal.value_or(m_platform));
}

void AppearanceMonitor::force(Appearance appearance)
{
    m_forced = true;
    update(appearance);
}

void AppearanceMonitor::update(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    emit appearanceChanged(appearance);
}

} // namespace tolvo
