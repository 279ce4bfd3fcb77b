// frmColors: the theme editor. The user picks one of the five theme slots, mixes a colour
// from the spectrum, the swatches or typed values, and "Colorize" paints it onto the main
// window through the slot's applier and stores it. "dark text" and "light text" recolour
// the main window's labels without storing anything.
#pragma once

#include "imagebutton/rbbuttons.h"
#include "ui/themelogic.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>

namespace ui {

// What the editor needs of the main window and of the settings.
class ThemeHost {
public:
    virtual ~ThemeHost() = default;
    // Runs the slot's applier with a colour text.
    virtual void applyThemeColour(theme::Slot slot, const std::wstring& colourText) = 0;
    // Stores the slot's colour text under "Colors".
    virtual void storeThemeColour(theme::Slot slot, const std::wstring& colourText) = 0;
    // The slot's colour as the main window shows it now.
    virtual uint32_t shownThemeColour(theme::Slot slot) = 0;
    // The text colour of the main window's labels lblText(1) to lblText(47).
    virtual void setLabelTextColour(uint32_t colour) = 0;
    virtual void showNotice(const std::wstring& text) = 0;
};

class frmColors {
public:
    static constexpr wchar_t kCaption[] = L"Color Options";
    static constexpr wchar_t kNothingSelected[] = L"Select something to colorize first!";
    static constexpr uint32_t kBackColour = 0xE0E0E0;

    explicit frmColors(ThemeHost& host);
    ~frmColors();
    frmColors(const frmColors&) = delete;
    frmColors& operator=(const frmColors&) = delete;

    // Shows the window, not modal; creates it first when needed.
    void Show();
    HWND hwnd() const { return hwnd_; }

    // Public refreshers.
    void GetHEXValue();
    void GetLongValue();
    void GetRGBValue();

    // The controls and regions, for tests and the gallery (client pixels).
    using Field = theme::ColourFields::Field;
    HWND field(Field f) const { return fields_[static_cast<size_t>(f)]; }
    HWND lstColor() const { return lstColor_; }
    HWND command2() const { return command2_; }
    HWND command3() const { return command3_; }
    HWND closeButton() const { return close_; }
    imagebutton::rbButtons_H* cmdColorize() const { return cmdColorize_.get(); }
    uint32_t CurColor() const { return model_.colour(); }
    static RECT PickerRect();
    static RECT SwatchRect(int row, int column);
    static RECT ViewAsRect();
    uint32_t viewAsColour() const { return viewAsColour_; }

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool create();
    void showFields();
    void paint(HDC dc);
    void invalidatePreview();

    void lstColor_Click();
    void cmdColorize_Click();
    void Command2_Click();
    void Command3_Click();
    void ViewAs_Click();
    void MiniPicker_MouseDown(int index);
    void Picker_MouseDown(int x, int y);
    void field_Change(Field f);

    ThemeHost& host_;
    HWND hwnd_ = nullptr;
    HWND lstColor_ = nullptr;
    std::array<HWND, 5> fields_{};
    HWND command2_ = nullptr;
    HWND command3_ = nullptr;
    HWND close_ = nullptr;
    HWND chkAuto_ = nullptr;
    std::unique_ptr<imagebutton::rbButtons_H> cmdColorize_;
    std::array<std::unique_ptr<imagebutton::rbButtons_H>, 5> decorations_;
    theme::ColourFields model_;
    bool showing_ = false; // the fields are being written from the model
    uint32_t viewAsColour_ = 0;
    HFONT font_ = nullptr;
    HBRUSH backBrush_ = nullptr;
    HBITMAP spectrum_ = nullptr;
};

} // namespace ui
