// Torvane X: the server browser.
#include "app/frmMain.h"
#include "app/links.h"

#include <windows.h>
#include <ole2.h>

namespace {

int Run(int show)
{
    app::frmMain& main = app::frmMain::Instance();
    main.setQuitOnClose(true);
    if (!main.Load())
        return 1;
    main.Show(show);
    // Last of the start-up: the halo:// handler's registration and the link we were started with.
    if (app::Links* links = main.feature<app::Links>())
        links->InitUrlProtocol(GetCommandLineW());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(main.hwnd(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    // Drops on the favourites list reach it through OLE.
    const bool ole = SUCCEEDED(OleInitialize(nullptr));
    const int result = Run(show);
    if (ole)
        OleUninitialize();
    return result;
}
