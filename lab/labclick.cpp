// labclick: drives a window from outside as a user would, for the demo and tests.
//
//   labclick.exe --window TITLE | --window-prefix TEXT [--timeout S] STEP...
//   (--window-prefix: the first visible top-level window whose title starts with TEXT)
//   steps, run in order:
//     --press CAPTION     click the child control whose text is CAPTION ('&' ignored)
//     --wait-rows N       wait until the window's largest list holds at least N rows
//     --select-row N      select row N (1-based) of that list, as the arrow keys would
//                         (a window without list views: its largest list box)
//     --pause MS          wait MS milliseconds
// Exit code 0 when every step worked, 1 when a step failed (said on stderr), 2 on a bad
// command line.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring StripAmpersands(const std::wstring& text)
{
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[512];
    const int length = GetWindowTextW(window, text, 512);
    return std::wstring(text, length > 0 ? length : 0);
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct PrefixSearch {
    const std::wstring* prefix;
    HWND found;
};

BOOL CALLBACK MatchPrefix(HWND window, LPARAM search)
{
    auto* s = reinterpret_cast<PrefixSearch*>(search);
    if (IsWindowVisible(window) && WindowText(window).rfind(*s->prefix, 0) == 0) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopWindow(const std::wstring& title, bool prefix, DWORD timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (prefix) {
            PrefixSearch search{&title, nullptr};
            EnumWindows(MatchPrefix, reinterpret_cast<LPARAM>(&search));
            if (search.found)
                return search.found;
        } else if (HWND window = FindWindowW(nullptr, title.c_str()))
            return window;
        if (GetTickCount64() >= end)
            return nullptr;
        Sleep(100);
    }
}

HWND FindByCaption(HWND top, const std::wstring& caption)
{
    const std::wstring wanted = StripAmpersands(caption);
    for (HWND child : Children(top))
        if (IsWindowVisible(child) && StripAmpersands(WindowText(child)) == wanted)
            return child;
    return nullptr;
}

bool IsListBox(HWND list)
{
    wchar_t cls[64];
    GetClassNameW(list, cls, 64);
    return _wcsicmp(cls, L"LISTBOX") == 0;
}

LRESULT RowCount(HWND list)
{
    return SendMessageW(list, IsListBox(list) ? LB_GETCOUNT : LVM_GETITEMCOUNT, 0, 0);
}

// The visible list view with the most rows; a window without list views: its list box with
// the most rows.
HWND LargestList(HWND top)
{
    HWND best = nullptr;
    LRESULT bestCount = -1;
    wchar_t cls[64];
    for (const wchar_t* kind : {WC_LISTVIEWW, L"LISTBOX"}) {
        for (HWND child : Children(top)) {
            GetClassNameW(child, cls, 64);
            if (_wcsicmp(cls, kind) != 0 || !IsWindowVisible(child))
                continue;
            const LRESULT count = RowCount(child);
            if (count > bestCount) {
                best = child;
                bestCount = count;
            }
        }
        if (best)
            return best;
    }
    return best;
}

bool Press(HWND top, const std::wstring& caption)
{
    HWND control = FindByCaption(top, caption);
    if (!control) {
        std::fwprintf(stderr, L"labclick: no control \"%ls\"\n", caption.c_str());
        return false;
    }
    RECT area;
    GetClientRect(control, &area);
    const LPARAM centre = MAKELPARAM((area.right - area.left) / 2, (area.bottom - area.top) / 2);
    SendMessageW(control, WM_MOUSEMOVE, 0, centre);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageW(control, WM_LBUTTONUP, 0, centre);
    return true;
}

bool WaitRows(HWND top, long rows, DWORD timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        HWND list = LargestList(top);
        if (list && RowCount(list) >= rows)
            return true;
        if (GetTickCount64() >= end) {
            std::fwprintf(stderr, L"labclick: fewer than %ld rows\n", rows);
            return false;
        }
        Sleep(100);
    }
}

bool SelectRow(HWND top, long row)
{
    HWND list = LargestList(top);
    if (!list || row < 1 || RowCount(list) < row) {
        std::fwprintf(stderr, L"labclick: no row %ld\n", row);
        return false;
    }
    SendMessageW(list, WM_SETFOCUS, 0, 0);
    SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(list, WM_KEYUP, VK_HOME, 0);
    for (long i = 1; i < row; ++i) {
        SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageW(list, WM_KEYUP, VK_DOWN, 0);
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring title;
    bool prefix = false;
    DWORD timeoutMs = 30000;
    int first = 1;
    for (; first + 1 < argc; first += 2) {
        const std::wstring option = argv[first];
        if (option == L"--window" || option == L"--window-prefix") {
            title = argv[first + 1];
            prefix = option == L"--window-prefix";
        }
        else if (option == L"--timeout")
            timeoutMs = static_cast<DWORD>(std::wcstoul(argv[first + 1], nullptr, 10) * 1000);
        else
            break;
    }
    if (title.empty()) {
        std::fwprintf(stderr, L"usage: labclick --window TITLE | --window-prefix TEXT [--timeout S] [--press CAPTION] [--wait-rows N] "
                              L"[--select-row N] [--pause MS] ...\n");
        return 2;
    }
    HWND top = FindTopWindow(title, prefix, timeoutMs);
    if (!top) {
        std::fwprintf(stderr, L"labclick: no window \"%ls\"\n", title.c_str());
        return 1;
    }
    for (int i = first; i < argc; i += 2) {
        const std::wstring step = argv[i];
        if (i + 1 >= argc) {
            std::fwprintf(stderr, L"labclick: %ls needs a value\n", step.c_str());
            return 2;
        }
        const std::wstring value = argv[i + 1];
        bool ok;
        if (step == L"--press")
            ok = Press(top, value);
        else if (step == L"--wait-rows")
            ok = WaitRows(top, std::wcstol(value.c_str(), nullptr, 10), timeoutMs);
        else if (step == L"--select-row")
            ok = SelectRow(top, std::wcstol(value.c_str(), nullptr, 10));
        else if (step == L"--pause") {
            Sleep(std::wcstoul(value.c_str(), nullptr, 10));
            ok = true;
        } else {
            std::fwprintf(stderr, L"labclick: unknown step %ls\n", step.c_str());
            return 2;
        }
        if (!ok)
            return 1;
    }
    return 0;
}
