// The common dialogs as a user meets them: each dialog is answered from a timer while it
// runs, as a user would press Cancel or type names and press OK.
#include "ui/cdlg.h"

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>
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

bool NoPrinter()
{
    DWORD chars = 0;
    GetDefaultPrinterW(nullptr, &chars);
    return chars == 0;
}

bool Ok(HWND dialog)
{
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
}

TEST(CommonDialogs, TheColourDialogHandsBackItsColourOrMinusOne)
{
    CDLG dialogs;
    dialogs.CustomColor(2, 0x00C0FF);
    ui::ChooseColorArgs colour;
    colour.Color = 0x336699;
    colour.DisableFullOpen = true;
    static bool defineEnabled = true;
    AnswerNextDialog([](HWND dialog) {
        // "Define Custom Colors" is the button a prevented full open disables.
        if (HWND define = GetDlgItem(dialog, 0x2CF))
            defineEnabled = IsWindowEnabled(define) != FALSE;
        return Ok(dialog);
    });
    ASSERT_TRUE(dialogs.VBChooseColor(colour));
    EXPECT_EQ(colour.Color, 0x336699); // the initial colour, confirmed
    EXPECT_EQ(dialogs.APIReturn(), 1);
    EXPECT_FALSE(defineEnabled);
    EXPECT_EQ(dialogs.CustomColor(2), 0x00C0FF); // the table went in and stays

    colour.Color = 0x112233;
    AnswerNextDialog(Cancel);
    EXPECT_FALSE(dialogs.VBChooseColor(colour));
    EXPECT_EQ(colour.Color, -1);
    EXPECT_EQ(dialogs.APIReturn(), 0);
    EXPECT_EQ(dialogs.ExtendedError(), 0);
}

TEST(CommonDialogs, TheFontDialogHandsBackTheFontItWasGiven)
{
    CDLG dialogs;
    ui::ChooseFontArgs font;
    font.CurFont.Name = L"Tahoma";
    font.CurFont.Size = 12;
    font.CurFont.Bold = true;
    font.CurFont.Italic = true;
    font.CurFont.Weight = 700;
    font.Color = 0x0000FF; // a colour: the effects are offered
    AnswerNextDialog(Ok);
    ASSERT_TRUE(dialogs.VBChooseFont(font));
    EXPECT_EQ(dialogs.APIReturn(), 1);
    EXPECT_EQ(font.CurFont.Name, L"Tahoma");
    EXPECT_EQ(font.CurFont.Size, 12);
    EXPECT_TRUE(font.CurFont.Bold);
    EXPECT_TRUE(font.CurFont.Italic);
    EXPECT_FALSE(font.CurFont.Underline);
    EXPECT_EQ(font.CurFont.Weight, 700);
    EXPECT_EQ(font.Color, 0x0000FF);
    EXPECT_TRUE(font.flags & CF_EFFECTS);
    EXPECT_TRUE(font.flags & CF_SCREENFONTS);

    AnswerNextDialog(Cancel);
    font.CurFont.Name = L"Courier New";
    EXPECT_FALSE(dialogs.VBChooseFont(font));
    EXPECT_EQ(font.CurFont.Name, L"Courier New"); // left as it was
    EXPECT_EQ(dialogs.ExtendedError(), 0);
}

TEST(CommonDialogs, PrinterFontsWithoutADeviceContextTakeTheDefaultPrinters)
{
    CDLG dialogs;
    ui::ChooseFontArgs font;
    font.CurFont.Name = L"Tahoma";
    font.flags = CF_PRINTERFONTS;
    static bool shown = false;
    shown = false;
    AnswerNextDialog([](HWND dialog) {
        shown = true;
        return Cancel(dialog);
    });
    const bool confirmed = dialogs.VBChooseFont(font);
    EXPECT_FALSE(confirmed);
    if (NoPrinter()) {
        // No printer to ask: no dialog, and the reason in the extended error.
        EXPECT_FALSE(shown);
        EXPECT_EQ(dialogs.APIReturn(), 0);
        EXPECT_EQ(dialogs.ExtendedError(), PDERR_NODEFAULTPRN);
        EXPECT_EQ(font.flags, static_cast<uint32_t>(CF_PRINTERFONTS));
    } else {
        EXPECT_TRUE(shown); // the default printer's fonts, cancelled
        EXPECT_EQ(dialogs.ExtendedError(), 0);
    }
    g_answer = nullptr;
}

TEST(CommonDialogs, PageSetupMarginsGoInAndComeBackInTheirUnits)
{
    // Confirmed as they were, the margins come back as they went in, in whole numbers and
    // in single precision; without a printer the dialog fails (Wine shows it, or a notice,
    // first) and leaves them as they were. Either way the page-setup methods keep neither
    // the return value nor an extended error.
    CDLG dialogs;
    ui::PageSetupArgs<long> whole;
    whole.LeftMargin = 1;
    whole.TopMargin = 2;
    whole.RightMargin = 1;
    whole.BottomMargin = 2;
    whole.Units = 0; // inches, in thousandths
    AnswerNextDialog(Ok);
    const bool confirmed = dialogs.VBPageSetupDlg(whole);
    EXPECT_EQ(dialogs.APIReturn(), 0);
    EXPECT_EQ(dialogs.ExtendedError(), 0);
    if (NoPrinter()) {
        EXPECT_FALSE(confirmed);
    }
    EXPECT_EQ(whole.LeftMargin, 1);
    EXPECT_EQ(whole.TopMargin, 2);
    EXPECT_EQ(whole.RightMargin, 1);
    EXPECT_EQ(whole.BottomMargin, 2);

    ui::PageSetupArgs<float> single;
    single.LeftMargin = 12.5f;
    single.TopMargin = 20.25f;
    single.RightMargin = 12.5f;
    single.BottomMargin = 20.25f;
    single.Units = 1; // millimetres, in hundredths
    AnswerNextDialog(Ok);
    const bool confirmed2 = dialogs.VBPageSetupDlg2(single);
    if (NoPrinter()) {
        EXPECT_FALSE(confirmed2);
    }
    EXPECT_FLOAT_EQ(single.LeftMargin, 12.5f);
    EXPECT_FLOAT_EQ(single.TopMargin, 20.25f);
    EXPECT_FLOAT_EQ(single.BottomMargin, 20.25f);
    g_answer = nullptr; // Windows without a printer shows nothing to answer
}

TEST(CommonDialogs, FileTitleIsTheNameAfterTheFolderOrEmpty)
{
    CDLG dialogs;
    EXPECT_EQ(dialogs.VBGetFileTitle(L"C:\\Games\\Halo\\maps\\bloodgulch.map"), L"bloodgulch.map");
    EXPECT_EQ(dialogs.VBGetFileTitle(L"bloodgulch.map"), L"bloodgulch.map");
    EXPECT_EQ(dialogs.VBGetFileTitle(L"C:\\maps\\"), L""); // no name
    EXPECT_EQ(dialogs.VBGetFileTitle(L"C:\\maps\\a*b.map"), L""); // not a valid name
}

TEST(CommonDialogs, TheHookForwardsNothingWithoutAnEventSink)
{
    // No member sets a sink, so every message the hook could forward comes back 0 and
    // leaves the dialog's message result alone.
    CDLG dialogs;
    const HWND dialog = CreateWindowExW(0, L"#32770", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 7);
    for (UINT code : {CDN_FILEOK, CDN_TYPECHANGE, CDN_FOLDERCHANGE, CDN_SELCHANGE}) {
        NMHDR notice{dialog, 0, code};
        EXPECT_EQ(dialogs.DialogHook(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)), 0) << code;
    }
    EXPECT_EQ(dialogs.DialogHook(dialog, WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(dialogs.DialogHook(dialog, WM_NCDESTROY, 0, 0), 0);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_MSGRESULT), 7);
    DestroyWindow(dialog);
}

} // namespace
