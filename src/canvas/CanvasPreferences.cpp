/*
 * Loads four boolean toggles from a defaults store into observed fields and writes every
 * assignment back to it. The store is read only in the constructor's initialisers; after that the
 * getters answer from memory. The setters all go through store(), which updates the field first
 * and the stored value second.
 */
#include "canvas/CanvasPreferences.h"

#include "platform/defaults/UserDefaults.h"

namespace tolvo {

CanvasPreferences& CanvasPreferences::shared()
{
    static CanvasPreferences preferences(UserDefaults::standard());
    return preferences;
}

// The defaults apply only here: nothing is registered with the store.
CanvasPreferences::CanvasPreferences(UserDefaults& defaults)
    : m_defaults(defaults)
    , m_isSnappingEnabled(this, defaults.boolValue(DefaultsKey::canvasSnapping, true))
    , m_showsSmartGuides(this, defaults.boolValue(DefaultsKey::canvasSmartGuides, true))
    , m_showsRulers(this, defaults.boolValue(DefaultsKey::canvasRulers, false))
    , m_showsGuides(this, defaults.boolValue(DefaultsKey::canvasGuides, true))
{
}

void CanvasPreferences::setSnappingEnabled(bool enabled) { store(m_isSnappingEnabled, DefaultsKey::canvasSnapping, enabled); }
void CanvasPreferences::setShowsSmartGuides(bool shows) { store(m_showsSmartGuides, DefaultsKey::canvasSmartGuides, shows); }
void CanvasPreferences::setShowsRulers(bool shows) { store(m_showsRulers, DefaultsKey::canvasRulers, shows); }
void CanvasPreferences::setShowsGuides(bool shows) { store(m_showsGuides, DefaultsKey::canvasGuides, shows); }

// The key must be the one the constructor reads this field from, or a later launch would load
// another toggle's value.
void CanvasPreferences::store(Observed<bool>& toggle, const char* key, bool value)
{
    toggle.set(value);
    m_defaults.setBool(key, value);
}

} // namespace tolvo
