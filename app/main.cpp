// Torvane X: the server browser.
#include "app/frmMain.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    app::frmMain& main = app::frmMain::Instance();
    main.setQuitOnClose(true);
    if (!main.Load())
        return 1;
    main.Show(show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(main.hwnd(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
