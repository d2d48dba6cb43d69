#pragma once

#include "platform/observation/Observable.h"

namespace tolvo {

class UserDefaults;

// The application's one set of canvas toggles, kept in the user defaults so that every window and
// every later launch sees them. Each is read once when the preferences are made (a missing key or
// anything but a boolean reads as the toggle's default) and written on every assignment, also one
// that does not change it; observers hear only of real changes. Main thread only.
class CanvasPreferences : public Observable {
public:
    // The shared preferences over the standard user defaults, made on first use.
    static CanvasPreferences& shared();

    explicit CanvasPreferences(UserDefaults& defaults);

    bool isSnappingEnabled() const { return m_isSnappingEnabled.get(); }
    bool showsSmartGuides() const { return m_showsSmartGuides.get(); }
    bool showsRulers() const { return m_showsRulers.get(); }
    bool showsGuides() const { return m_showsGuides.get(); }

    void setSnappingEnabled(bool enabled);
    void setShowsSmartGuides(bool shows);
    void setShowsRulers(bool shows);
    void setShowsGuides(bool shows);

    UserDefaults& defaults() const { return m_defaults; }

private:
    void store(Observed<bool>& toggle, const char* key, bool value);

    UserDefaults& m_defaults;
    Observed<bool> m_isSnappingEnabled;
    Observed<bool> m_showsSmartGuides;
    Observed<bool> m_showsRulers;
    Observed<bool> m_showsGuides;
};

} // namespace tolvo
