/*
 * Asks the X server two questions in turn: which atom stands for the compositing manager's
 * selection, then which window owns it. FALSE is stored before either, so each early S_OK return
 * already carries its answer.
 */
#include <platform/qt/Dwm.h>

#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

HRESULT DwmIsCompositionEnabled(BOOL* enabled)
{
    if (!enabled)
        return E_POINTER;
    *enabled = FALSE;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return S_OK;
    // The program's windows live on the display's first screen.
    const std::string name = "_NET_WM_CM_S0";
    // The 1 is only_if_exists: the server answers XCB_ATOM_NONE for an unknown name instead of
    // creating the atom.
    const xcb_intern_atom_cookie_t atom_cookie = xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str());
    // The caller must free xcb replies with std::free. With no error pointer passed, a failed
    // request shows only as a null reply.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atom_cookie, nullptr), &std::free);
    // An atom nobody interned yet means nobody ever owned the selection.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return S_OK;
    const xcb_get_selection_owner_cookie_t owner_cookie = xcb_get_selection_owner(connection, atom->atom);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, owner_cookie, nullptr), &std::free);
    *enabled = owner && owner->owner != XCB_WINDOW_NONE ? TRUE : FALSE;
    return S_OK;
}
