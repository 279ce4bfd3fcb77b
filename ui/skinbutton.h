// Slatework_Button: a small button drawn from a skin of four stacked frames (normal,
// hover, pressed, hit mask), or flat with 3-D edges without one. It polls the pointer
// while hovered and shows hover and pressed looks only while its window is active.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/properties.h"
#include "platform/controls/ticks.h"

namespace ui {

class Slatework_Button {
public:
    using MouseHandler = std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)>;
    using KeyHandler = std::function<void(std::int16_t& KeyCode, std::int16_t& Shift)>;
    struct Events {
        std::function<void()> Click;
        std::function<void()> DblClick;
        KeyHandler KeyDown;
        std::function<void(std::int16_t& KeyAscii)> KeyPress;
        KeyHandler KeyUp;
        MouseHandler MouseDown;
        MouseHandler MouseMove;
        MouseHandler MouseUp;
        std::function<void()> MouseExit; // declared; never raised
    };

    Slatework_Button();
    ~Slatework_Button();
    Slatework_Button(const Slatework_Button&) = delete;
    Slatework_Button& operator=(const Slatework_Button&) = delete;

    // Creates the control on `parent` and loads its stored properties; `picture` is the
    // skin the stored "Picture" names (not owned; may be null). A font not stored is the
    // host's (the parent window's font).
    bool create(HWND parent, int x, int y, int width, int height, const controls::PropertyBag& stored, HBITMAP picture);
    void writeProperties(controls::PropertyBag& bag) const;

    Events events;
    controls::PropertyChangeSink* changes = nullptr;

    void AboutBox() {}
    const std::wstring& Caption() const { return caption_; }
    void Caption(const std::wstring& text);
    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled);
    int Align() const { return align_; }
    void Align(int align);
    std::uint32_t BackColor() const { return backColor_; }
    void BackColor(std::uint32_t color);
    std::uint32_t ForeColor() const { return foreColor_; }
    void ForeColor(std::uint32_t color);
    const controls::FontDesc& Font() const { return font_; }
    void Font(const controls::FontDesc& font);
    const std::wstring& AccessKey() const { return accessKey_; }
    void AccessKey(const std::wstring& keys);
    std::int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(std::int16_t pointer);
    HBITMAP Picture() const { return picture_; }
    // Pictures are stored by name: `name` is what "Picture" keeps for this skin.
    void Picture(HBITMAP picture, std::wstring name = {});
    // The cursor shown over the button while MousePointer is 99 (custom); not owned.
    // Cursors are stored by name: `name` is what "MouseIcon" keeps for it.
    HCURSOR MouseIcon() const { return mouseIconCursor_; }
    const std::wstring& MouseIconName() const { return mouseIcon_; }
    void MouseIcon(HCURSOR cursor, std::wstring name = {});
    HWND hWnd() const { return window_; }
    // The colour of a pixel of the button's persistent image.
    COLORREF Point(int x, int y) const { return surfaceDc_ ? GetPixel(surfaceDc_, x, y) : CLR_INVALID; }

    // The look last painted: 0 normal, 1 hover, 2 pressed.
    int state() const { return state_; }
    bool polling() const { return timer1_ && timer1_->running(); }

    void DrawNormal() { drawLook(0); }
    void DrawHover() { drawLook(1); }
    void DrawPressed() { drawLook(2); }
    void Timer1_Timer();

    // The holding window's access-key routing: the enabled, visible skinned button on
    // `holder` whose access keys hold `key` (either case) raises Click. True when one did.
    static bool RouteAccessKey(HWND holder, wchar_t key);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void drawLook(int look);
    void drawCaption(const RECT& box);
    void clearAndRepaint();
    bool IsParentActive();
    bool maskTest(int x, int y) const;
    void startPoll();
    void changed(const wchar_t* key);
    void prepareSkin();
    void releaseSkin();
    void resizeSurface();
    SIZE surfaceSize() const;

    HWND window_ = nullptr;
    std::unique_ptr<controls::Ticker> timer1_;
    std::wstring caption_ = L"Command";
    int align_ = 5;
    std::uint32_t backColor_ = 0xE0E0E0;
    std::uint32_t foreColor_ = 0; // black
    controls::FontDesc hostFont_;
    controls::FontDesc font_;
    bool enabled_ = true;
    std::wstring accessKey_;
    std::int16_t mousePointer_ = 0;
    std::wstring mouseIcon_;
    HCURSOR mouseIconCursor_ = nullptr;
    bool inParentTest_ = false; // IsParentActive is letting messages run
    HBITMAP picture_ = nullptr;
    std::wstring pictureName_;
    bool hasPicture_ = false;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    int state_ = 0;
    bool pressed_ = false;
    bool doubleClicked_ = false; // the release that ends a double-click is no click
    bool onMask_ = false;
    RECT captionRect_{};
    // The skin, selected once into a memory device context for the frame copies.
    HDC skinDc_ = nullptr;
    HGDIOBJ skinDisplaced_ = nullptr;
    // The persistent image painting draws into; WM_PAINT only shows it.
    HDC surfaceDc_ = nullptr;
    HBITMAP surfaceBitmap_ = nullptr;
    HGDIOBJ surfaceDisplaced_ = nullptr;
    HFONT hfont_ = nullptr;
};

} // namespace ui
