// The browser as the program tests start it: the same run, with its settings, its colour
// theme, the game's key and the halo:// handler's classes below the settings root the test
// names in the environment, so a test never reads or writes the user's own, nor what another
// test's copies wrote. Without that name it does not start.
#include "app/program.h"
#include "core/settings.h"

#include <windows.h>
#include <ole2.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    wchar_t root[512] = {};
    const DWORD length = GetEnvironmentVariableW(L"TORVANEX_TEST_SETTINGS_ROOT", root, 512);
    if (length == 0 || length >= 512)
        return 2;
    core::SetSettingsRoot(root);
    core::SetGameKeyPath(std::wstring(root) + L"\\Game");
    const bool ole = SUCCEEDED(OleInitialize(nullptr));
    const int result = app::RunProgram(show);
    if (ole)
        OleUninitialize();
    return result;
}
