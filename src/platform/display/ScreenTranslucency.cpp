/*
 * Decides whether see-through windows blend. A test answer wins, a platform without an X11
 * connection counts as blending, and on X the server is asked for a compositing manager. Nothing
 * is cached, so without a test answer a call on X asks again and notices a manager that started or
 * stopped.
 */
#include "platform/display/ScreenTranslucency.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace tolvo {

namespace {

std::optional<bool> testAnswer;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// A compositing manager owns the selection "_NET_WM_CM_S" + the X screen number while it runs.
bool compositingManagerRuns(xcb_connection_t* connection)
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // With a null name xcb reads DISPLAY: ":0.1" gives screen 1 and so the selection
    // "_NET_WM_CM_S1".
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    // The 1 means only if it exists: no atom means nobody can own the selection.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

bool screenShowsTranslucency()
{
    if (testAnswer)
        return *testAnswer;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    return compositingManagerRuns(x11->connection());
}

void setScreenTranslucencyForTesting(std::optional<bool> answer)
{
    testAnswer = answer;
}

} // namespace tolvo
