#pragma once

#include <QDBusVariant>
#include <QObject>
#include <optional>

namespace tolvo {

enum class Appearance { light, dark };

// The desktop's light or dark appearance, followed live. TOLVO_APPEARANCE=dark|light forces one;
// otherwise the desktop portal's colour-scheme setting decides, and without a portal answer the
// lightness of the platform palette's window colour.
class AppearanceMonitor : public QObject {
    Q_OBJECT

public:
    static AppearanceMonitor& shared();

    Appearance appearance() const { return m_appearance; }
    // Forces an appearance (tools and tests); nothing returns to following the desktop.
    void force(Appearance appearance);

signals:
    void appearanceChanged(tolvo::Appearance appearance);

private:
    AppearanceMonitor();
    void update(Appearance appearance);
    void readPortal();
    Q_SLOT void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

    Appearance m_appearance = Appearance::light;
    std::optional<Appearance> m_portal;
    bool m_forced = false;
    // What the platform palette said before our own palette replaced it.
    Appearance m_platform = Appearance::light;
};

// 1 = dark, 2 = light in the portal's setting; anything else states no preference.
std::optional<Appearance> appearanceFromPortalValue(unsigned value);

} // namespace tolvo
