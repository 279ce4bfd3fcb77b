// The common dialogs as a user meets them: each dialog is answered from a timer while it
// runs, as a user would press Cancel or type names and press OK.
#include "ui/cdlg.h"

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using ui::CDLG;

std::function<bool(HWND)> g_answer; // returns true once it has answered
HWND g_dialog = nullptr;

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM)
{
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(hwnd)) {
        g_dialog = hwnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR id, DWORD)
{
    g_dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
    if (g_dialog && g_answer && g_answer(g_dialog)) {
        KillTimer(nullptr, id);
        g_answer = nullptr;
    }
}

// Answers the next dialog of this thread with `answer`, checking every 100 ms.
void AnswerNextDialog(std::function<bool(HWND)> answer)
{
    g_answer = std::move(answer);
    SetTimer(nullptr, 0, 100, Answer);
}

bool Cancel(HWND dialog)
{
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return true;
}

TEST(CommonDialogs, CustomColoursStartAsTheSystemColoursAndKeepToSixteen)
{
    CDLG dialogs;
    EXPECT_EQ(dialogs.CustomColor(0), static_cast<int32_t>(GetSysColor(0)));
    EXPECT_EQ(dialogs.CustomColor(15), static_cast<int32_t>(GetSysColor(15)));
    EXPECT_EQ(dialogs.CustomColor(16), -1);
    EXPECT_EQ(dialogs.CustomColor(-1), -1);
    dialogs.CustomColor(16, 0x123456);
    EXPECT_EQ(dialogs.CustomColor(16), -1);
    dialogs.CustomColor(3, 0x123456);
    EXPECT_EQ(dialogs.CustomColor(3), 0x123456);
}

TEST(CommonDialogs, CancelledOpenAndSaveEmptyTheirResults)
{
    CDLG dialogs;
    ui::OpenFileArgs open;
    open.Filename = L"start.map";
    open.FileTitle = L"start";
    open.Filter = L"Maps|*.map|All|*.*";
    open.FilterIndex = 2;
    open.flags = 0x4;
    open.FileMustExist = false;
    AnswerNextDialog(Cancel);
    EXPECT_FALSE(dialogs.VBGetOpenFileName(open));
    EXPECT_EQ(open.Filename, L"");
    EXPECT_EQ(open.FileTitle, L"");
    EXPECT_EQ(open.Filter, L"");
    EXPECT_EQ(open.FilterIndex, -1);
    EXPECT_EQ(open.flags, 0u);
    EXPECT_EQ(dialogs.APIReturn(), 0);
    EXPECT_EQ(dialogs.ExtendedError(), 0); // cancelled, not failed

    ui::SaveFileArgs save;
    save.Filename = L"servers.htm";
    save.Filter = L"Pages:*.htm";
    save.FilterIndex = 1;
    AnswerNextDialog(Cancel);
    EXPECT_FALSE(dialogs.VBGetSaveFileName(save));
    EXPECT_EQ(save.Filename, L"");
    EXPECT_EQ(save.FilterIndex, 0);
    EXPECT_EQ(save.flags, 0u);

    // A given name longer than the usual buffer fits the buffer made for it.
    open = {};
    open.Filename = std::wstring(12000, L'a');
    open.FileMustExist = false;
    AnswerNextDialog(Cancel);
    EXPECT_FALSE(dialogs.VBGetOpenFileName(open));
}

TEST(CommonDialogs, AConfirmedMultipleChoiceComesBackAsTheFolderAndTheNames)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder =
        std::filesystem::path(temp) / (L"torvane-cdlg-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    for (const wchar_t* name : {L"a.map", L"b.map"})
        std::ofstream(folder / name) << "map";

    CDLG dialogs;
    ui::OpenFileArgs open;
    open.MultiSelect = true;
    open.InitDir = folder.wstring();
    open.Filter = L"Maps|*.map";
    AnswerNextDialog([](HWND dialog) {
        // The file name box: a combo box in the explorer-style dialog, an edit otherwise.
        const int boxes[] = {0x47C, 0x480};
        bool typed = false;
        for (int id : boxes)
            if (GetDlgItem(dialog, id))
                typed = SetDlgItemTextW(dialog, id, L"\"a.map\" \"b.map\"") || typed;
        if (!typed)
            return false;
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    const bool confirmed = dialogs.VBGetOpenFileName(open);
    SetCurrentDirectoryW(temp); // the dialog may have moved it into the folder
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    SetCurrentDirectoryW(before);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(dialogs.APIReturn(), 1);
    EXPECT_EQ(open.Filename, folder.wstring() + L"|a.map|b.map");
    EXPECT_EQ(open.FilterIndex, 1);
    EXPECT_EQ(open.Filter, L"Maps|*.map");
}

TEST(CommonDialogs, PrintingWithoutAPrinterFailsWithTheExtendedError)
{
    DWORD needed = 0, printers = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &printers);
    if (needed != 0)
        GTEST_SKIP() << "this machine has a printer";
    CDLG dialogs;
    ui::PrintArgs print;
    print.PreventWarning = true;
    static bool shown = false;
    AnswerNextDialog([](HWND dialog) {
        shown = true;
        return Cancel(dialog);
    });
    EXPECT_FALSE(dialogs.VBPrintDlg(print));
    EXPECT_EQ(print.hDC, nullptr);
    if (!shown) // Windows: no dialog, the reason in the extended error
        EXPECT_NE(dialogs.ExtendedError(), 0);
    else // Wine 8 shows its dialog without a printer; cancelling it is no failure
        EXPECT_EQ(dialogs.ExtendedError(), 0);
}

} // namespace
