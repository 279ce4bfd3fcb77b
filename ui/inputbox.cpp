/*
 * Runs a modal one-line question with its own message loop. InputBox builds a captioned popup with
 * a prompt, OK, Cancel and an edit field, points the window's USERDATA at a stack InputBoxState,
 * and pumps messages until the window procedure sets done. OK copies the edit text into result;
 * Cancel, Esc, the close box and WM_QUIT leave it empty. The owner is disabled meanwhile and
 * enabled again only if it was enabled before.
 */
#include "ui/inputbox.h"

#include "platform/controls/gdi.h"
#include "ui/windowclass.h"

namespace ui {

namespace {

// Client-area size; AdjustWindowRectEx adds the caption and frame around it.
constexpr int kWidth = 360, kHeight = 150;

// This state lives on InputBox's stack. The window procedure reaches it only through USERDATA,
// which is cleared before the window is destroyed.
struct InputBoxState {
    HWND window = nullptr;
    HWND answer = nullptr;
    HFONT font = nullptr;
    std::wstring result;
    bool done = false;
};

LRESULT CALLBACK InputBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages before USERDATA is set, or after it is cleared, get default handling.
    if (!state)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The buffer has room for the terminating null and is then trimmed; "abc" reads into 4
            // characters and is resized to 3.
            const int length = GetWindowTextLengthW(state->answer);
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            GetWindowTextW(state->answer, text.data(), length + 1);
            text.resize(static_cast<size_t>(length));
            state->result = text;
            state->done = true;
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            state->result.clear();
            state->done = true;
            return 0;
        }
        break;
    // WM_CLOSE does not reach DefWindowProc, so the window is not destroyed here; InputBox
    // destroys it after the loop.
    case WM_CLOSE:
        state->result.clear();
        state->done = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::wstring InputBox(const std::wstring& prompt, const std::wstring& title, const std::wstring& defaultText, HWND owner)
{
    RegisterPlainClass(kInputBoxClass);
    InputBoxState state;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT area{};
    // The box is centred on a visible owner, otherwise on the work area.
    if (owner && IsWindowVisible(owner))
        GetWindowRect(owner, &area);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // For example, a work area from 0 to 1920 and an outer width of 366 give x = (1920 - 366) / 2
    // = 777.
    const int x = area.left + (area.right - area.left - width) / 2, y = area.top + (area.bottom - area.top - height) / 2;
    state.window = CreateWindowExW(WS_EX_DLGMODALFRAME, kInputBoxClass, title.c_str(), style, x, y, width, height,
                                   owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!state.window)
        return {};
    state.font = controls::CreateFontFor(controls::FontDesc{L"Tahoma", 8.25});
    const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD extra, int cx, int cy, int w, int h, int id,
                           DWORD exStyle = 0) {
        HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | extra, cx, cy, w, h, state.window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        return c;
    };
    child(L"STATIC", prompt.c_str(), SS_LEFT, 10, 10, 250, 80, kInputBoxPromptId);
    child(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 272, 10, 78, 24, IDOK);
    child(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 272, 40, 78, 24, IDCANCEL);
    state.answer = child(L"EDIT", defaultText.c_str(), WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 10, 112, 340, 22,
                         kInputBoxAnswerId, WS_EX_CLIENTEDGE);
    // The default text starts fully selected, so typing replaces it.
    SendMessageW(state.answer, EM_SETSEL, 0, -1);
    SetWindowLongPtrW(state.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    SetWindowLongPtrW(state.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InputBoxProc));

    // The owner's enabled state is recorded so it is restored only if the box itself disabled it.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    ShowWindow(state.window, SW_SHOW);
    SetFocus(state.answer);

    MSG msg;
    while (!state.done) {
        // Messages for every window of the thread are taken, so other windows keep working while
        // the box is up.
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is closing: leave the quit for the loops further out.
            PostQuitMessage(static_cast<int>(msg.wParam));
            state.result.clear();
            break;
        }
        // -1 is an error: the loop ends, and the result keeps whatever it already holds.
        if (got < 0)
            break;
        // Enter and Esc on the box or any of its controls are turned into OK and Cancel before
        // IsDialogMessage can see them.
        if (msg.message == WM_KEYDOWN && (msg.hwnd == state.window || IsChild(state.window, msg.hwnd))) {
            if (msg.wParam == VK_RETURN) {
                SendMessageW(state.window, WM_COMMAND, IDOK, 0);
                continue;
            }
            if (msg.wParam == VK_ESCAPE) {
                SendMessageW(state.window, WM_COMMAND, IDCANCEL, 0);
                continue;
            }
        }
        // IsDialogMessageW gives Tab navigation between the WS_TABSTOP controls.
        if (!IsDialogMessageW(state.window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The owner is enabled again before the box is destroyed, so activation can return to it.
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    // USERDATA is cleared first so that messages sent during DestroyWindow no longer reach the
    // stack state.
    SetWindowLongPtrW(state.window, GWLP_USERDATA, 0);
    DestroyWindow(state.window);
    DeleteObject(state.font);
    return state.result;
}

} // namespace ui
