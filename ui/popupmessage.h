// Slatework_PopupMessage: the toast's body. Three skin strips and a wrapping caption, and a
// 10 ms timer that fades the holding window in or out through its layered alpha and
// unloads it when a fade-out ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/properties.h"
#include "platform/controls/ticks.h"

namespace ui {

class Slatework_PopupMessage {
public:
    using MouseHandler = std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)>;
    struct Events {
        std::function<void()> Click;
        MouseHandler MouseDown;
        MouseHandler MouseMove;
        MouseHandler MouseLeave;
        MouseHandler MouseUp;
    };

    // The part of the body a mouse event reached.
    enum class Part { None, Top, Middle, Down, Caption };

    Slatework_PopupMessage();
    ~Slatework_PopupMessage();
    Slatework_PopupMessage(const Slatework_PopupMessage&) = delete;
    Slatework_PopupMessage& operator=(const Slatework_PopupMessage&) = delete;

    // Creates the control on `holder` at (x, y) pixels and loads its stored properties.
    // `unloadHolder` is how the control unloads its holding window when a fade-out ends.
    bool create(HWND holder, int x, int y, const controls::PropertyBag& stored, std::function<void()> unloadHolder);
    void writeProperties(controls::PropertyBag& bag) const;

    Events events;
    controls::PropertyChangeSink* changes = nullptr;

    void MouseOut(std::int16_t& Button, std::int16_t& Shift, float& x, float& y);
    const std::wstring& Caption() const { return caption_; }
    void Caption(const std::wstring& text);
    int TransparencyDirection() const { return direction_; }
    void TransparencyDirection(int step);
    int TransparencyLevel() const { return level_; }
    void TransparencyLevel(int level);
    void MakeVisible();
    void MakeInVisible();
    void Povecaj(float Height1);

    HWND hWnd() const { return window_; }
    int width() const { return kWidthPx; }
    int height() const { return topHeight_ + middleHeight_ + downHeight_; }
    // Part boxes in pixels within the control.
    RECT partRect(Part part) const;
    Part partAt(POINT point) const;

    void Timer1_Timer();

private:
    static constexpr int kWidthPx = 329;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc);
    void mouse(UINT message, WPARAM wParam, LPARAM lParam);
    void changed(const wchar_t* key);
    void layout();

    HWND window_ = nullptr;
    HWND holder_ = nullptr;
    std::function<void()> unloadHolder_;
    std::unique_ptr<controls::Ticker> timer1_;
    std::wstring caption_;
    std::int16_t level_ = 0;
    std::int16_t direction_ = 0;
    int topHeight_ = 8, middleHeight_ = 63, downHeight_ = 3;
    int middleTop_ = 8, downTop_ = 71;
    int captionTop_ = 26, captionHeight_ = 41;
    Part captured_ = Part::None;
    HBITMAP top_ = nullptr, middle_ = nullptr, down_ = nullptr;
    HFONT font_ = nullptr;
};

} // namespace ui
