// Small window pieces of the main window: container panels (picture boxes) with their
// decorative shapes, the command button array, timers.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "core/rgb.h"
#include "imagebutton/rbbuttons.h"
#include "platform/controls/ticks.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A decorative frame drawn by its panel (the shape control of the form).
struct Shape {
    HWND owner = nullptr;
    RECT pixels{};
    COLORREF fill = RGB(224, 224, 224);
    COLORREF border = RGB(0, 0, 0);
    bool filled = false;
    bool visible = true;
};

// A picture box used as a container: paints its back colour and its shapes, colours its
// labels, and passes its children's notifications to the top-level window.
class Panel {
public:
    static void RegisterClass();
    // The panel behind one of our panel windows (nullptr for any other window).
    static Panel* FromWindow(HWND window);
    void create(HWND parent, const wchar_t* name, COLORREF back, bool visible = true);
    HWND hwnd = nullptr;
    COLORREF backColor() const { return back_; }
    void setBackColor(COLORREF color);
    void addShape(Shape* shape) { shapes_.push_back(shape); }
    // A picture drawn at the top left (the "on"/"off" switches, the icon box).
    void setPicture(HIMAGELIST images, int index);
    int picture() const { return picture_; }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    void paint(HDC dc) const;
    // The filled, shown shape that holds the whole control, if any.
    const Shape* boxAround(HWND control) const;
    HBRUSH boxBrush(COLORREF fill);
    COLORREF back_ = RGB(0, 0, 64);
    HBRUSH brush_ = nullptr;
    HBRUSH boxBrush_ = nullptr; // the fill of the last box a label was painted in
    COLORREF boxColour_ = CLR_INVALID;
    std::vector<Shape*> shapes_;
    HIMAGELIST pictureList_ = nullptr;
    int picture_ = -1;
};

inline COLORREF ToColorRef(core::Rgb colour) { return RGB(colour.r, colour.g, colour.b); }

// Colours a static, check box or edit takes from its parent: stored on the control, its
// brush freed with the control.
void SetControlColors(HWND control, COLORREF text, COLORREF back);
// One of the two; the other stays as it is (a control without a back colour of its own
// shows its parent's).
void SetControlForeColor(HWND control, COLORREF text);
void SetControlBackColor(HWND control, COLORREF back);
std::optional<COLORREF> ControlForeColor(HWND control);
std::optional<COLORREF> ControlBackColor(HWND control);
// Answers WM_CTLCOLOR* for a control with stored colours; nullptr when it has no back
// colour of its own. `parentBack` and `parentBrush` serve one with only a text colour.
HBRUSH ControlColorBrush(HWND control, HDC dc, COLORREF parentBack = CLR_INVALID, HBRUSH parentBrush = nullptr);

// A tool-tip window for hints over the main window's controls, on top and shown even while
// its owner is inactive; nullptr when it cannot be made. Its owner destroys it.
HWND CreateHintWindow(HWND owner);
// The hint `text` over `control`, a child of `owner` (the text is not copied: it must outlive
// the hint).
void AddControlHint(HWND hints, HWND owner, HWND control, const wchar_t* text);

// The text of a list box's selected line; nothing when no line is selected.
std::optional<std::wstring> SelectedListText(HWND list);

// Window-provided properties of a control (the image button has no Visible of its own).
bool Visible(const imagebutton::rbButtons_H& button);
void Visible(imagebutton::rbButtons_H& button, bool visible);

// A control array of image buttons, told apart by their index.
template <size_t N>
class ButtonArray {
public:
    imagebutton::rbButtons_H& operator[](size_t index) const { return *items_.at(index); }
    static constexpr size_t size() { return N; }
    void set(size_t index, std::unique_ptr<imagebutton::rbButtons_H> button) { items_.at(index) = std::move(button); }
    bool loaded(size_t index) const { return index < N && items_[index] != nullptr; }
    void clear()
    {
        for (auto& item : items_)
            item.reset();
    }

private:
    std::array<std::unique_ptr<imagebutton::rbButtons_H>, N> items_;
};

// A form timer: its handler runs every Interval milliseconds while Enabled and the interval is
// above 0. Ticks come from controls::Ticks(), so tests drive them by hand.
class FormTimer {
public:
    FormTimer() = default;
    FormTimer(const FormTimer&) = delete;
    FormTimer& operator=(const FormTimer&) = delete;
    void attach(std::function<void()> onTimer, int interval, bool enabled);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int Interval() const { return interval_; }
    void setInterval(int milliseconds);
    // True while ticks arrive (enabled with an interval).
    bool ticking() const { return ticker_ && ticker_->running(); }
    void detach();

private:
    void apply();
    std::function<void()> onTimer_;
    std::unique_ptr<controls::Ticker> ticker_;
    int interval_ = 0;
    bool enabled_ = false;
};

} // namespace app
