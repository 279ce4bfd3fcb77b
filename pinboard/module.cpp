// Pinboard.dll's entry points: the module's start and the one exported factory.
#include <windows.h>

#include "pinboard/control.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}

extern "C" long CreateMyFaves(HWND parent, int left, int top, int width, int height, int id,
                                     pinboard::__myFaves* sink, pinboard::_myFaves** control)
{
    return pinboard::CreateControl(parent, left, top, width, height, id, sink, control);
}
