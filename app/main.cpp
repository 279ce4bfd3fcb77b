// Torvane X: the server browser.
#include "app/program.h"

#include <windows.h>
#include <ole2.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    // Drops on the favourites list reach it through OLE.
    const bool ole = SUCCEEDED(OleInitialize(nullptr));
    const int result = app::RunProgram(show);
    if (ole)
        OleUninitialize();
    return result;
}
