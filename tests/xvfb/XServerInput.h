#pragma once

#include <QPoint>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include <dlfcn.h>

namespace tolvo::test {

// The X server's own pointer and keyboard, driven through its XTEST extension, so that a drag
// runs through the platform's drag loop and keys through its shortcut handling as a person's
// do. The libraries are looked up when the test runs; without them the input is not ready.
class XServerInput {
public:
    XServerInput()
    {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_x11 || !m_xtst)
            return;
        const auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(m_x11, "XOpenDisplay"));
        m_closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(m_x11, "XCloseDisplay"));
        m_flush = reinterpret_cast<int (*)(void*)>(dlsym(m_x11, "XFlush"));
        m_motion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(m_xtst, "XTestFakeMotionEvent"));
        m_button = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(m_xtst, "XTestFakeButtonEvent"));
        m_key = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(m_xtst, "XTestFakeKeyEvent"));
        m_keycode = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(m_x11, "XKeysymToKeycode"));
        if (openDisplay && m_closeDisplay && m_flush && m_motion && m_button && m_key && m_keycode)
            m_display = openDisplay(nullptr);
    }
    ~XServerInput()
    {
        if (m_display)
            m_closeDisplay(m_display);
        if (m_xtst)
            dlclose(m_xtst);
        if (m_x11)
            dlclose(m_x11);
    }
    XServerInput(const XServerInput&) = delete;
    XServerInput& operator=(const XServerInput&) = delete;

    bool isReady() const { return m_display; }
    void moveTo(QPoint global)
    {
        m_motion(m_display, -1, global.x(), global.y(), 0);
        m_flush(m_display);
    }
    // Presses or lets go of a button: 1 the left, 2 the middle.
    void setPressed(bool pressed, unsigned button = 1)
    {
        m_button(m_display, button, pressed ? 1 : 0, 0);
        m_flush(m_display);
    }

    // Presses the keys (X keysyms) in order and releases them in reverse.
    void pressKeys(std::initializer_list<unsigned long> keysyms)
    {
        for (unsigned long keysym : keysyms)
            m_key(m_display, m_keycode(m_display, keysym), 1, 0);
        for (auto keysym = std::rbegin(keysyms); keysym != std::rend(keysyms); ++keysym)
            m_key(m_display, m_keycode(m_display, *keysym), 0, 0);
        m_flush(m_display);
    }
    // Types lower-case letters, whose keysyms are their own codes.
    void typeLetters(std::string_view letters)
    {
        for (const char letter : letters)
            pressKeys({ static_cast<unsigned long>(letter) });
    }
    static constexpr unsigned long controlKey = 0xffe3, returnKey = 0xff0d, tabKey = 0xff09, downKey = 0xff54, zKey = 0x7a;

private:
    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    void* m_display = nullptr;
    int (*m_closeDisplay)(void*) = nullptr;
    int (*m_flush)(void*) = nullptr;
    int (*m_motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*m_button)(void*, unsigned, int, unsigned long) = nullptr;
    int (*m_key)(void*, unsigned, int, unsigned long) = nullptr;
    unsigned char (*m_keycode)(void*, unsigned long) = nullptr;
};

// Steps run one per tick of a timer, so that they go on inside the drag's own event loop.
inline void runPointerSteps(std::vector<std::function<void()>> steps)
{
    auto* timer = new QTimer;
    timer->setInterval(40);
    auto remaining = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, remaining] {
        if (remaining->empty()) {
            timer->deleteLater();
            return;
        }
        const std::function<void()> step = remaining->front();
        remaining->erase(remaining->begin());
        step();
    });
    timer->start();
}


} // namespace tolvo::test
