#include "app/program.h"

#include "app/frmMain.h"
#include "app/frmsplash.h"
#include "app/instance.h"
#include "app/services.h"
#include "app/startup.h"
#include "core/forms.h"
#include "core/listfiles.h"

#include <windows.h>

namespace app {

void PumpUntilFormsUnloaded(unsigned milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!core::LoadedForms().empty()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

int RunProgram(int showCommand)
{
    // Before anything is shown or written.
    const InstanceLock instance;
    if (instance.otherCopyRunning()) {
        ShowPopMsg(kAlreadyRunning);
        PumpUntilFormsUnloaded(kSecondCopyMilliseconds);
        return 0;
    }

    // What a save cut short left behind; a copy saving now (another session's) keeps its own.
    core::RemoveLeftoverSaveFiles(core::AppFolder());

    frmMain& main = frmMain::Instance();
    main.setQuitOnClose(true);
    // The start raises several notices at once (a list that could not be read, the link
    // handler's registration, a link's own): each is seen for its full time, in turn.
    NoticesTakeTurns(true);
    // Last of the start-up, once the window is on the screen: the halo:// link handling.
    frmSplash splash(main, showCommand, [&main] {
        InitUrlProtocol(main);
        NoticesTakeTurns(false);
    });
    splash.Form_Load();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (main.Loaded() && IsDialogMessageW(main.hwnd(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The toast on screen fades out; the notices still waiting are not shown any more.
    DropWaitingNotices();
    main.Form_Terminate();
    PumpUntilFormsUnloaded(kUnloadGraceMilliseconds);
    return 0;
}

} // namespace app
