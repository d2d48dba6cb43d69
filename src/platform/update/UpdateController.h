#pragma once

#include <functional>
#include <memory>

namespace tolvo {

// The software-update mechanism: whether a check the user starts can begin now, and starting
// one. Main thread only.
class UpdateController {
public:
    virtual ~UpdateController() = default;

    virtual bool canCheckForUpdates() const = 0;
    virtual void checkForUpdates() = 0;
    // Called on the main thread whenever `canCheckForUpdates` may have changed.
    void setCanCheckChanged(std::function<void()> handler) { m_canCheckChanged = std::move(handler); }

    // The platform's: on Linux the system's package manager updates the application, so a check
    // can never start here.
    static std::unique_ptr<UpdateController> platform();

protected:
    void canCheckChanged()
    {
        if (m_canCheckChanged)
            m_canCheckChanged();
    }

private:
    std::function<void()> m_canCheckChanged;
};

} // namespace tolvo
