// gallery.exe [PAGE OUTPUT.bmp]: shows a page and writes a screenshot of its window.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gallery/gallery.h"

namespace gallery {
std::vector<PageInfo>& Pages()
{
    static std::vector<PageInfo> pages;
    return pages;
}
} // namespace gallery

namespace {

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

void Pump(DWORD milliseconds)
{
    const DWORD until = GetTickCount() + milliseconds;
    MSG msg;
    while (static_cast<LONG>(until - GetTickCount()) > 0) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// The window's client area as it is on the screen, as a 24-bit BMP file.
bool SaveClientBitmap(HWND window, const std::wstring& path)
{
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int w = client.right, h = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const DWORD stride = ((w * 3) + 3) & ~3u;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + stride * h;
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
    out.write(static_cast<const char*>(bits), stride * h);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out.good();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::wprintf(L"usage: gallery PAGE OUTPUT.bmp\npages:\n");
        for (const auto& page : gallery::Pages())
            std::wprintf(L"  %ls - %ls\n", page.name.c_str(), page.description.c_str());
        return argc == 1 ? 0 : 2;
    }
    const gallery::PageInfo* page = nullptr;
    for (const auto& p : gallery::Pages()) {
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
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowW(L"TorvaneGallery", (L"Gallery - " + page->name).c_str(), style, 20, 20,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, wc.hInstance,
                                nullptr);
    gallery::PageHost host(window);
    page->build(host);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    Pump(400);
    host.runAfterShow();
    Pump(400);
    const bool saved = SaveClientBitmap(window, argv[2]);
    host.release();
    DestroyWindow(window);
    if (!saved) {
        std::fwprintf(stderr, L"could not write %ls\n", argv[2]);
        return 1;
    }
    return 0;
}
