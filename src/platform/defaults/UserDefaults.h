#pragma once

#include <QVariant>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QSettings;

namespace tolvo {

// The keys under which the application keeps its preferences.
namespace DefaultsKey {
inline constexpr char skipsForkConfirmation[] = "skipsForkConfirmation";
inline constexpr char canvasSnapping[] = "canvas.snapping";
inline constexpr char canvasSmartGuides[] = "canvas.smartGuides";
inline constexpr char canvasRulers[] = "canvas.rulers";
inline constexpr char canvasGuides[] = "canvas.guides";
inline constexpr char recentFontFamilies[] = "recentFontFamilies";
inline constexpr char mcpConnectClient[] = "MCPConnectClient";
inline constexpr char showAppCentricOpenPanelInsteadOfUntitledFile[] = "NSShowAppCentricOpenPanelInsteadOfUntitledFile";
} // namespace DefaultsKey

// Preferences kept across launches. A read looks at the stored value, then at the registered
// defaults (which are never written), then takes the caller's fallback; a stored value of the
// wrong kind counts as absent. A change is written to the file at once. Safe to use from any thread.
class UserDefaults {
public:
    // Settings of organisation "dev.fernhollow", application "tolvo".
    static UserDefaults& standard();
    // Points the standard defaults at an INI file, so tests never share or touch the user's.
    static void useFileForStandard(const std::filesystem::path& file);

    explicit UserDefaults(const std::filesystem::path& iniFile);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    void registerDefaults(const std::map<std::string, QVariant>& values);

    // Only a real boolean or the texts "true" and "false" read as a boolean.
    bool boolValue(const std::string& key, bool fallback = false) const;
    std::string stringValue(const std::string& key, const std::string& fallback = {}) const;
    std::vector<std::string> stringListValue(const std::string& key, const std::vector<std::string>& fallback = {}) const;
    std::int64_t integerValue(const std::string& key, std::int64_t fallback = 0) const;
    bool contains(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    void setStringList(const std::string& key, const std::vector<std::string>& value);
    void setInteger(const std::string& key, std::int64_t value);
    void remove(const std::string& key);
    // Writes pending changes to disk now (they are also written in the background).
    void sync();

private:
    UserDefaults();
    template <typename T, typename Convert>
    T read(const std::string& key, const T& fallback, Convert convert) const;
    void write(const std::string& key, const QVariant& value);

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    std::map<std::string, QVariant> m_registered;
};

} // namespace tolvo
