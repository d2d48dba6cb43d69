#pragma once

#include "ui/PanelPainting.h"

#include <QAnimationDriver>

namespace tolvo::test {

// Panel animations switched on and driven by hand while it lives: nothing moves until
// `advanceBy`, so a test sees the same frames however busy the machine is. (The animation system
// restarts its driver whenever animations start after a pause; only the moments between its stop
// and that restart still pass in real time.)
class ManualAnimations : public QAnimationDriver {
public:
    ManualAnimations()
        : m_wereEnabled(panelAnimationsEnabled())
    {
        setPanelAnimationsEnabled(true);
        install();
    }
    ~ManualAnimations() override
    {
        uninstall();
        setPanelAnimationsEnabled(m_wereEnabled);
    }

    void advanceBy(int ms)
    {
        m_elapsed += ms;
        advance();
    }
    // Time since the animation system last started the driver, as the platform's driver counts.
    qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    bool m_wereEnabled;
    qint64 m_elapsed = 0;
};

} // namespace tolvo::test
