// The gallery: a program (not shipped) that shows one page of controls or windows and
// writes a screenshot of it, for looking at what was built.
//
// Adding a page: put one .cpp file in gallery/pages/ (picked up by the build) with
//
//   #include "gallery/gallery.h"
//   static gallery::Page page(L"mypage", L"What it shows", 640, 200, [](gallery::PageHost& host) {
//       // create child windows of host.window(); keep objects alive with host.keep(...)
//   });
//
// Run: gallery.exe (lists pages) or gallery.exe PAGE OUTPUT.bmp; tools/gallery-shot.sh PAGE
// OUTPUT.png runs it inside a Wine session and converts to PNG.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gallery {

class PageHost {
public:
    explicit PageHost(HWND window) : window_(window) {}
    HWND window() const { return window_; }
    // Keeps an object alive while the page is shown (destroyed before the window goes).
    template <typename T>
    T& keep(std::unique_ptr<T> object)
    {
        T& ref = *object;
        kept_.push_back(std::shared_ptr<void>(std::move(object)));
        return ref;
    }
    // Runs after the page was shown and painted, before the screenshot (e.g. to put
    // controls into a hover or pressed state).
    void afterShow(std::function<void()> step) { afterShow_.push_back(std::move(step)); }
    void runAfterShow()
    {
        for (auto& step : afterShow_)
            step();
    }
    void release() { kept_.clear(); }

private:
    HWND window_;
    std::vector<std::shared_ptr<void>> kept_;
    std::vector<std::function<void()>> afterShow_;
};

struct PageInfo {
    std::wstring name;
    std::wstring description;
    int width;  // client size in pixels
    int height;
    std::function<void(PageHost&)> build;
};

std::vector<PageInfo>& Pages();

// Registers a page at start-up.
struct Page {
    Page(std::wstring name, std::wstring description, int width, int height, std::function<void(PageHost&)> build)
    {
        Pages().push_back({std::move(name), std::move(description), width, height, std::move(build)});
    }
};

} // namespace gallery
