// Small window pieces of the main window: container panels (picture boxes) with their
// decorative shapes, the command buttons, timers.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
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
    void create(HWND parent, const wchar_t* name, COLORREF back, bool visible = true);
    HWND hwnd = nullptr;
    COLORREF backColor() const { return back_; }
    void setBackColor(COLORREF color);
    void addShape(Shape* shape) { shapes_.push_back(shape); }
    // A picture drawn at the top left (the "on"/"off" switches, the icon box).
    void setPicture(HIMAGELIST images, int index);

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    COLORREF back_ = RGB(0, 0, 64);
    HBRUSH brush_ = nullptr;
    std::vector<Shape*> shapes_;
    HIMAGELIST pictureList_ = nullptr;
    int picture_ = -1;
};

// Colours a static, check box or edit takes from its parent: stored on the control.
void SetControlColors(HWND control, COLORREF text, COLORREF back);
// Answers WM_CTLCOLOR* for a control with stored colours; nullptr when it has none.
HBRUSH ControlColorBrush(HWND control, HDC dc);

// Stand-in for the image button until that control is on hand: an owner-drawn button
// with the pressed state, the three modes and option groups of the image button.
class MenuButton {
public:
    enum class Mode { Command = 0, Check = 1, Option = 2 };
    enum class Look { Plain, Tab };

    void create(HWND parent, int id, const std::wstring& caption, Mode mode);
    HWND hwnd = nullptr;

    bool Value() const { return value_; }
    void setValue(bool value);
    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);
    const std::wstring& Caption() const { return caption_; }
    COLORREF ForeColor() const { return fore_; }
    void setForeColor(COLORREF color);
    void setLook(Look look) { look_ = look; }
    void setPicture(HIMAGELIST images, int index)
    {
        images_ = images;
        picture_ = index;
    }
    Mode mode() const { return mode_; }
    // Buttons of one option group release each other.
    void joinGroup(std::vector<MenuButton*>* group) { group_ = group; }

    // A left click arrived: does the option rule and tells whether the click event runs.
    bool acceptClick();
    void draw(const DRAWITEMSTRUCT& item) const;

private:
    std::wstring caption_;
    Mode mode_ = Mode::Command;
    Look look_ = Look::Plain;
    bool value_ = false;
    COLORREF fore_ = RGB(247, 247, 247);
    HIMAGELIST images_ = nullptr;
    int picture_ = -1;
    std::vector<MenuButton*>* group_ = nullptr;
};

// A form timer: ticks through WM_TIMER of its owner while enabled with an interval.
class FormTimer {
public:
    void attach(HWND owner, UINT_PTR id, int interval, bool enabled);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int Interval() const { return interval_; }
    void setInterval(int milliseconds);
    UINT_PTR id() const { return id_; }

private:
    void apply();
    HWND owner_ = nullptr;
    UINT_PTR id_ = 0;
    int interval_ = 0;
    bool enabled_ = false;
};

} // namespace app
