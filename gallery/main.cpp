// gallery.exe [PAGE OUTPUT.bmp]: shows a page and writes a screenshot of its window.
#include <windows.h>

#include <cstdio>
#include <string>

#include "gallery/gallery.h"
#include "platform/window/screenshot.h"

namespace gallery {
// The vector is a function-local static, so Page objects in other files can register during static
// initialisation. The vector is built on first use, whatever order those files are initialised in.
std::vector<PageInfo>& Pages()
{
    static std::vector<PageInfo> pages;
    return pages;
}
} // namespace gallery

namespace {

// Fills the client area with the button-face system colour and returns nonzero, so the default
// procedure does not erase it again. Every other message goes to DefWindowProcW.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(w), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::wprintf(L"usage: gallery PAGE OUTPUT.bmp\npages:\n");
        for (const auto& page : gallery::Pages())
            std::wprintf(L"  %ls - %ls\n", page.name.c_str(), page.description.c_str());
        // With no arguments the program lists the pages and exits with 0. With a single argument
        // it prints the same list but exits with 2.
        return argc == 1 ? 0 : 2;
    }
    const gallery::PageInfo* page = nullptr;
    for (const auto& p : gallery::Pages()) {
        // Names compare case-insensitively. The loop does not stop at a match, so if two pages
        // share a name, the one registered last wins.
        if (_wcsicmp(p.name.c_str(), argv[1]) == 0)
            page = &p;
    }
    if (!page) {
        std::fwprintf(stderr, L"no page %ls\n", argv[1]);
        return 2;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"TorvaneGallery";
    RegisterClassW(&wc);
    RECT frame{0, 0, page->width, page->height};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // The page's width and height are its client size. AdjustWindowRect grows the rectangle by the
    // caption and border, so the window's client area comes out exactly that size.
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowW(L"TorvaneGallery", (L"Gallery - " + page->name).c_str(), style, 20, 20,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, wc.hInstance,
                                nullptr);
    gallery::PageHost host(window);
    page->build(host);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Order matters here. The page is built, shown and pumped, then its after-show steps run, then
    // it is pumped again before the capture, so their changes are drawn.
    window::PumpFor(400);
    host.runAfterShow();
    window::PumpFor(400);
    const bool saved = window::SaveClientBitmap(window, argv[2]);
    // Kept objects are freed before DestroyWindow, and a failed write exits with 1 rather than the
    // usage code 2.
    host.release();
    DestroyWindow(window);
    if (!saved) {
        std::fwprintf(stderr, L"could not write %ls\n", argv[2]);
        return 1;
    }
    return 0;
}
