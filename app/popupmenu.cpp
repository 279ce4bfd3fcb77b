/*
 * Builds a popup menu from a list of captions at the cursor position and hands it to the installed
 * chooser, or to TrackMenu when none is installed. ScopedMenuChooser swaps the single process-wide
 * chooser in and restores the previous one when it is destroyed. The owner is the host window when
 * it belongs to the calling thread; otherwise a hidden window is made for the call and destroyed
 * when it returns.
 */
#include "app/popupmenu.h"

#include "platform/window/handles.h"

#include <utility>

namespace app {

namespace {

// A function-local static gives one chooser for the process, empty until a ScopedMenuChooser
// installs one.
MenuChooser& InstalledChooser()
{
    static MenuChooser chooser;
    return chooser;
}

// Only spaces are trimmed: " - " is a separator, while "--" and an empty or all-blank caption are
// not.
bool IsSeparatorCaption(const std::wstring& caption)
{
    const size_t first = caption.find_first_not_of(L' ');
    const size_t last = caption.find_last_not_of(L' ');
    return first != std::wstring::npos && first == last && caption[first] == L'-';
}

bool BelongsToThisThread(HWND window)
{
    return window && IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

struct DestroyWindowHandle {
    void operator()(HWND window) const { DestroyWindow(window); }
};

} // namespace

// std::exchange stores the new chooser and keeps the old one in previous_, so nested scopes
// restore in reverse order.
ScopedMenuChooser::ScopedMenuChooser(MenuChooser chooser) : previous_(std::exchange(InstalledChooser(), std::move(chooser)))
{
}

ScopedMenuChooser::~ScopedMenuChooser() { InstalledChooser() = std::move(previous_); }

int TrackMenu(HMENU menu, HWND owner, POINT at)
{
    // A menu whose owner is not the foreground window does not close when the user clicks
    // elsewhere; the null message afterwards lets the owner's queue see the menu end.
    SetForegroundWindow(owner);
    const int chosen = static_cast<int>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x,
                                                         at.y, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

int32_t cPopupMenu::Popup(const std::vector<std::wstring>& captions)
{
    POINT at{};
    GetCursorPos(&at);
    winhandle::Menu menu(CreatePopupMenu());
    if (!menu)
        return 0;
    UINT_PTR id = 1;
    for (const std::wstring& caption : captions) {
        if (IsSeparatorCaption(caption))
            AppendMenuW(menu.get(), MF_SEPARATOR, id, nullptr);
        else
            AppendMenuW(menu.get(), MF_STRING, id, caption.c_str());
        ++id;
    }

    winhandle::Owned<HWND, DestroyWindowHandle> ownWindow;
    HWND owner = host_;
    if (!BelongsToThisThread(owner)) {
        ownWindow.reset(CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
        owner = ownWindow.get();
    }
    if (!owner)
        return 0;
    const MenuChooser& chooser = InstalledChooser();
    const int chosen = chooser ? chooser(menu.get(), owner, at) : TrackMenu(menu.get(), owner, at);
    // Anything outside 1..captions.size() counts as no choice: with three captions, a chooser
    // answering 5 or -1 gives 0.
    return chosen > 0 && chosen <= static_cast<int>(captions.size()) ? chosen : 0;
}

} // namespace app
