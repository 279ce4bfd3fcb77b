// PellowLabel: a captioned panel. A light-blue title strip carries the caption in dark-blue
// bold text, a thin line runs under the strip, a rounded frame outlines the body and a
// small logo sits at its top left; the control's background fills the rest.
#pragma once

#include "platform/controls/properties.h"
#include "ui/pellowlogic.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace ui {

class PellowLabel {
public:
    static constexpr wchar_t kDefaultCaption[] = L"Torvane";
    static constexpr uint32_t kDefaultBackColor = 0x800000;
    static constexpr uint32_t kDefaultForeColor = 0x800000;

    PellowLabel() = default;
    ~PellowLabel();
    PellowLabel(const PellowLabel&) = delete;
    PellowLabel& operator=(const PellowLabel&) = delete;

    // Creates the control on `parent` (position and size in pixels) and reads its stored
    // properties.
    bool create(HWND parent, int x, int y, int width, int height, const controls::PropertyBag& stored);
    void readProperties(const controls::PropertyBag& bag);
    void writeProperties(controls::PropertyBag& bag) const;

    controls::PropertyChangeSink* changes = nullptr;

    const std::wstring& Caption() const { return caption_; }
    void Caption(const std::wstring& text);
    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t colour);
    uint32_t ForeColor() const { return foreColor_; }
    void ForeColor(uint32_t colour);
    // Another name for the caption's colour.
    uint32_t LabelColor() const { return foreColor_; }
    void LabelColor(uint32_t colour);

    HWND hWnd() const { return window_; }
    const PellowLayout& layout() const { return layout_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void UserControl_Resize();
    void paint(HDC dc);
    void changed(const wchar_t* key);
    void repaint();

    HWND window_ = nullptr;
    PellowLayout layout_;
    std::wstring caption_ = kDefaultCaption;
    uint32_t backColor_ = kDefaultBackColor;
    uint32_t foreColor_ = kDefaultForeColor;
    HFONT font_ = nullptr;
};

} // namespace ui
