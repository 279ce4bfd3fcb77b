// The toast with a two-line notice, moved over the page so the screenshot holds it.
#include "gallery/gallery.h"
#include "ui/frmpopmsg.h"
#include "ui/modtrans.h"

namespace {

void Build(gallery::PageHost& host)
{
    HWND page = host.window();
    host.afterShow([page] {
        ui::modTrans::ShowPopMsg(L"Alpha is online.\r\nCheck your buddy list.");
        HWND toast = ui::frmPopMsg::instance().hWnd();
        RECT box;
        GetWindowRect(toast, &box);
        POINT origin{20, 20};
        ClientToScreen(page, &origin);
        SetWindowPos(toast, HWND_TOPMOST, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    });
}

gallery::Page page(L"toast", L"the toast with a two-line notice", 340, 150, Build);

} // namespace
