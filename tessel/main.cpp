// Tessel.exe: the map file installer, a program of its own beside the browser.
#include <windows.h>

#include "tessel/frmtessel.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    tessel::frmTessel form;
    form.quitOnClose = true;
    form.Show(showCommand);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
