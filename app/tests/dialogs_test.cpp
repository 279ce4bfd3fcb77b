// The context menu, the file dialogs and the picture loader: what they hand the system
// (through the seams) and what they make of its answers, plus one real dialog each, closed
// from a timer (the real menu has a program of its own: realmenu_test.cpp).
#include "app/filedialog.h"
#include "app/picture.h"
#include "app/popupmenu.h"
#include "app/tests/hostwindow.h"
#include "app/tests/testpictures.h"
#include "base/apperror.h"
#include "platform/controls/msgbox.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace app;

namespace {

// The items of a built menu as the chooser sees them.
struct MenuItem {
    UINT id;
    bool separator;
    std::wstring text;
};

// Reads each item by position: its identifier, whether it is a separator, and its caption. cch is
// 127, one less than the buffer, which leaves room for the closing NUL.
std::vector<MenuItem> ItemsOf(HMENU menu)
{
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 127;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({info.wID, (info.fType & MFT_SEPARATOR) != 0, text});
    }
    return items;
}

// Identifiers are the 1-based positions with separators counted, so "Third" after a separator is
// 3. A caption made only of spaces and dashes becomes a separator. An answer of 0, or one naming
// no item such as 9, makes Popup return 0.
TEST(PopupMenu, ItemsKeepTheirNumbersAroundSeparatorsAndTheChoiceComesBack)
{
    HostWindow host;
    struct Case {
        std::vector<std::wstring> captions;
        int chosen; // what the user picks (an identifier), 0 = dismissed
        int32_t expected;
    };
    const Case cases[] = {
        {{L"Find Buddy Online", L"Query This Server"}, 2, 2},
        {{L"Find Buddy Online", L"Query This Server"}, 0, 0},
        {{L"Add Player to Buddy List"}, 1, 1},
        {{L"First", L" - ", L"Third"}, 3, 3},
        {{L"First", L"-"}, 9, 0}, // an answer that names no item
    };
    for (const Case& c : cases) {
        std::vector<MenuItem> seen;
        HWND owner = nullptr;
        ScopedMenuChooser chooser([&](HMENU menu, HWND menuOwner, POINT) {
            seen = ItemsOf(menu);
            owner = menuOwner;
            return c.chosen;
        });
        EXPECT_EQ(cPopupMenu(host.hwnd()).Popup(c.captions), c.expected);
        EXPECT_EQ(owner, host.hwnd());
        ASSERT_EQ(seen.size(), c.captions.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].id, i + 1);
            // The test's rule for a separator: the caption holds nothing but spaces and dashes, as
            // " - " and "-" do.
            const bool separator = c.captions[i].find_first_not_of(L" -") == std::wstring::npos;
            EXPECT_EQ(seen[i].separator, separator) << i;
            if (!separator) {
                EXPECT_EQ(seen[i].text, c.captions[i]);
            }
        }
    }
}

// The desktop window belongs to no window of this thread, so Popup makes an owner window on the
// calling thread. That window is destroyed before Popup returns.
TEST(PopupMenu, WithoutAHostOfThisThreadTheMenuGetsAWindowOfItsOwn)
{
    HWND owner = nullptr;
    DWORD ownerThread = 0;
    ScopedMenuChooser chooser([&](HMENU, HWND menuOwner, POINT) {
        owner = menuOwner;
        ownerThread = GetWindowThreadProcessId(menuOwner, nullptr);
        return 1;
    });
    EXPECT_EQ(cPopupMenu(GetDesktopWindow()).Popup({L"One"}), 1);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(owner, GetDesktopWindow());
    EXPECT_EQ(ownerThread, GetCurrentThreadId());
    EXPECT_FALSE(IsWindow(owner)); // gone with the menu
}

// ---------------------------------------------------------------- file dialog

struct SeenDialog {
    bool save = false;
    DWORD structSize = 0;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    std::wstring file;
    DWORD maxFile = 0;
    std::wstring filter; // NULs shown as "|", up to the double NUL
    std::wstring title;
    std::wstring defaultExt;
    std::wstring initialFolder;
    DWORD flags = 0;
};

// Copies what the record holds when the dialog would open, including whether the owner is disabled
// at that moment. The filter is walked as NUL-separated strings up to the empty one and joined
// with "|". Comparing it with the "|" text given to FileDialog shows the bars were turned into
// NULs.
SeenDialog See(const OPENFILENAMEW& record, bool save)
{
    SeenDialog seen;
    seen.save = save;
    seen.structSize = record.lStructSize;
    seen.owner = record.hwndOwner;
    seen.ownerEnabled = IsWindowEnabled(record.hwndOwner) != FALSE;
    seen.file = record.lpstrFile;
    seen.maxFile = record.nMaxFile;
    for (const wchar_t* p = record.lpstrFilter; p && *p; p += wcslen(p) + 1)
        seen.filter += std::wstring(seen.filter.empty() ? L"" : L"|") + p;
    seen.title = record.lpstrTitle ? record.lpstrTitle : L"";
    seen.defaultExt = record.lpstrDefExt ? record.lpstrDefExt : L"";
    seen.initialFolder = record.lpstrInitialDir ? record.lpstrInitialDir : L"";
    seen.flags = record.Flags;
    return seen;
}

// A clock that moves on by `step` milliseconds each time it is read.
DialogClock SteppingClock(uint32_t step)
{
    // The first read gives 1000 + step, and each later read adds step again. Two reads around one
    // dialog therefore differ by exactly `step`, which sets how long the dialog seems to have been
    // open.
    return [now = uint32_t{1000}, step]() mutable { return now += step; };
}

// Lengths 0, 12 and 260 all reach the dialog unchanged. nMaxFile is 261, the longest name plus its
// NUL. The owner is disabled while the dialog is open and enabled again afterwards, and no message
// box appears.
TEST(FileDialog, NamesUpTo260CharactersReachTheDialogWithRoomForTheirEnd)
{
    HostWindow host;
    controls::RecordedMessageBoxes boxes;
    for (size_t length : {size_t{0}, size_t{12}, size_t{260}}) {
        // Length 12 gives eight 'a' and ".htm"; length 0 gives an empty name.
        const std::wstring name = length ? std::wstring(length - 4, L'a') + L".htm" : L"";
        std::vector<SeenDialog> seen;
        ScopedDialogProvider provider(
            [&](OPENFILENAMEW& record, bool save) {
                seen.push_back(See(record, save));
                wcscpy(record.lpstrFile, L"C:\\chosen\\list.html");
                return TRUE;
            },
            SteppingClock(100));
        const std::wstring chosen = FileDialog(host.hwnd(), true, L"Save As ...",
                                               L"HTML Favorites (.HTML) Files|*.html|All Files [*.*]|*.*", name,
                                               L"*.html", L"C:\\lists");
        EXPECT_EQ(chosen, L"C:\\chosen\\list.html");
        ASSERT_EQ(seen.size(), 1u) << length;
        const SeenDialog& d = seen[0];
        EXPECT_TRUE(d.save);
        EXPECT_EQ(d.structSize, sizeof(OPENFILENAMEW));
        EXPECT_EQ(d.owner, host.hwnd());
        EXPECT_FALSE(d.ownerEnabled);
        EXPECT_EQ(d.file, name);
        EXPECT_EQ(d.maxFile, 261u);
        EXPECT_EQ(d.filter, L"HTML Favorites (.HTML) Files|*.html|All Files [*.*]|*.*");
        EXPECT_EQ(d.title, L"Save As ...");
        EXPECT_EQ(d.defaultExt, L"*.html");
        EXPECT_EQ(d.initialFolder, L"C:\\lists");
        EXPECT_EQ(d.flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT));
        EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// One character over the 260 limit is refused before any dialog. The provider is never called, a
// single exclamation box is shown and the owner stays enabled.
TEST(FileDialog, A261CharacterNameIsRefusedWithAMessageAndNoDialog)
{
    HostWindow host;
    controls::RecordedMessageBoxes boxes;
    int calls = 0;
    ScopedDialogProvider provider([&](OPENFILENAMEW&, bool) { return ++calls, TRUE; }, SteppingClock(100));
    EXPECT_EQ(FileDialog(host.hwnd(), false, L"Open", L"All|*.*", std::wstring(261, L'x'), L"", L""), L"");
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, L"Pfad Length Overflow");
    EXPECT_EQ(boxes.shown[0].title, L"Torvane X - FileDialog Function");
    EXPECT_EQ(boxes.shown[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
}

// The provider writes a name and then answers FALSE. The result is empty whatever the buffer
// holds, and the owner is enabled again.
TEST(FileDialog, CancelGivesEmptyTextAndTheOwnerBack)
{
    HostWindow host;
    std::vector<SeenDialog> seen;
    ScopedDialogProvider provider(
        [&](OPENFILENAMEW& record, bool save) {
            seen.push_back(See(record, save));
            wcscpy(record.lpstrFile, L"C:\\typed but cancelled.bmp");
            return FALSE;
        },
        SteppingClock(100));
    EXPECT_EQ(FileDialog(host.hwnd(), false, L"Load Background Picture", L"All Suported Types|*.bmp; *.jpg", L"",
                         L"", L""),
              L"");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].save);
    EXPECT_FALSE(seen[0].ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
}

// A dialog open for less than 20 ms is shown a second time with an empty name, and the second
// answer counts. With steps of 5 and 19 there are two shows; with 20 and 400 there is one, and its
// FALSE gives empty text.
TEST(FileDialog, ADialogThatClosesAtOnceIsShownOnceMoreWithAnEmptyName)
{
    HostWindow host;
    struct Case {
        uint32_t millisecondsOpen;
        size_t shown;
    };
    for (const Case& c : {Case{5, 2}, Case{19, 2}, Case{20, 1}, Case{400, 1}}) {
        std::vector<SeenDialog> seen;
        ScopedDialogProvider provider(
            [&](OPENFILENAMEW& record, bool save) {
                seen.push_back(See(record, save));
                // The first answer is lost in the retry; the second one counts.
                if (seen.size() == 1)
                    return FALSE;
                wcscpy(record.lpstrFile, L"C:\\second.gif");
                return TRUE;
            },
            SteppingClock(c.millisecondsOpen));
        const std::wstring chosen = FileDialog(host.hwnd(), false, L"t", L"All|*.*", L"first.gif", L"", L"");
        ASSERT_EQ(seen.size(), c.shown) << c.millisecondsOpen;
        EXPECT_EQ(seen[0].file, L"first.gif");
        if (c.shown == 2) {
            EXPECT_EQ(seen[1].file, L"");
            EXPECT_EQ(chosen, L"C:\\second.gif");
        } else {
            EXPECT_EQ(chosen, L"");
        }
    }
}

// The real dialog: closed from a timer, as often as it opens.
int g_dialogsClosed = 0;
// Set by the timer callback while the dialog is up, since after the dialog closes the owner is
// enabled again.
bool g_ownerDisabledWhileOpen = false;
HWND g_dialogOwner = nullptr;

// A thread timer is dispatched by whatever message loop the thread runs, here the dialog's own. A
// tick with no shown dialog of the standard class "#32770" does nothing and waits for the next
// one. Each dialog found is counted and sent IDCANCEL.
void CALLBACK CancelOpenDialog(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND dialog = FindShownThreadWindow(L"#32770");
    if (!dialog)
        return;
    g_ownerDisabledWhileOpen = !IsWindowEnabled(g_dialogOwner);
    ++g_dialogsClosed;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST(FileDialog, TheSystemDialogOpensOwnedAndCancelsToEmptyText)
{
    HostWindow host;
    g_dialogOwner = host.hwnd();
    g_dialogsClosed = 0;
    // A 300 ms period keeps each real dialog open well past the 20 ms below which FileDialog shows
    // it again. The count is still checked with at least 1, in case it opens more than once.
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, CancelOpenDialog);
    testsupport::ScratchFolder folder;
    const std::wstring chosen =
        FileDialog(host.hwnd(), false, L"Load Background Picture", L"All Suported Types|*.bmp; *.jpg; *.jpeg; *.gif",
                   L"", L"", folder.path());
    KillTimer(nullptr, timer);
    EXPECT_EQ(chosen, L"");
    EXPECT_GE(g_dialogsClosed, 1);
    EXPECT_TRUE(g_ownerDisabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
}

// ---------------------------------------------------------------- pictures

TEST(PictureLoader, BitmapsJpegsAndGifsLoadAsBitmapsOfTheirSize)
{
    // The same 6 by 4 picture stored as a bitmap, as a JPEG under both .jpg and .jpeg, and as a
    // GIF. Each must load as a bitmap of that size.
    testsupport::ScratchFolder folder;
    struct Case {
        const wchar_t* name;
        const unsigned char* bytes;
        unsigned size;
    };
    const Case cases[] = {{L"sky.bmp", sky_bmp, sky_bmp_len},
                          {L"sky.jpg", sky_jpg, sky_jpg_len},
                          {L"sky.jpeg", sky_jpg, sky_jpg_len},
                          {L"sky.gif", sky_gif, sky_gif_len}};
    for (const Case& c : cases) {
        const std::wstring path = folder.file(c.name);
        std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(c.bytes), c.size);
        const Bitmap picture = LoadPicture(path);
        ASSERT_TRUE(picture) << c.size;
        BITMAP info{};
        ASSERT_NE(GetObjectW(picture.get(), sizeof(info), &info), 0);
        EXPECT_EQ(info.bmWidth, 6);
        EXPECT_EQ(info.bmHeight, 4);
    }
}

// A file that is no picture, an empty file and a missing file each throw base::AppError. The first
// two must carry one number and the missing file another; "loaded" is reported if nothing is
// thrown.
TEST(PictureLoader, AFileThatIsNoPictureOrIsMissingRaisesItsError)
{
    testsupport::ScratchFolder folder;
    std::ofstream(folder.file(L"notes.jpg").c_str(), std::ios::binary) << "this is not a picture\r\n";
    std::ofstream(folder.file(L"empty.bmp").c_str(), std::ios::binary);
    struct Case {
        std::wstring path;
        long number;
    };
    const Case cases[] = {{folder.file(L"notes.jpg"), 481},
                          {folder.file(L"empty.bmp"), 481},
                          {folder.file(L"missing.gif"), 53}};
    for (const Case& c : cases) {
        try {
            LoadPicture(c.path);
            ADD_FAILURE() << "loaded";
        } catch (const base::AppError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

} // namespace
