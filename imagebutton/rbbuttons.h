// rbButtons_H: the owner-drawn image button used for nearly every button of the windows.
//
// One object owns one child window of class "rbButtons_H". The host keeps the object;
// destroying the object destroys the window, and a window destroyed with its parent
// first releases everything the button holds (hover timer, option group entry, window
// properties, GDI objects) so the object can then be dropped at leisure.
//
// Sizes and positions are pixels. Stored settings are read from and written to a
// controls::PropertyBag (see rblogic.h for the keys).
#pragma once

#include <windows.h>
#include <ole2.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "imagebutton/rblogic.h"
#include "platform/controls/properties.h"
#include "platform/controls/site.h"
#include "platform/controls/ticks.h"

namespace imagebutton {

// Events a host may handle (the hosts of this program handle Click only).
struct rbEvents {
    std::function<void(int button, int shift, int x, int y)> MouseDown, MouseUp, MouseMove;
    std::function<void(int keyCode, int shift)> KeyDown, KeyUp;
    std::function<void(int keyAscii)> KeyPress;
    std::function<void(bool onButton)> MouseOnButton;
    std::function<void()> Click;
    std::function<void(int button)> DoubleClick;

    // OLE drag and drop, forwarded from the button's window; a host answers through the
    // arguments passed by reference. The window takes drops once the thread has
    // initialised OLE; an effect left unanswered (no OLEDragOver / OLEDragDrop handler) is
    // DROPEFFECT_NONE. State: 0 entering, 1 leaving, 2 over. Buttons and Shift as for the
    // mouse events; X and Y client pixels.
    std::function<void(long& effect)> OLECompleteDrag;
    std::function<void(IDataObject* data, long& effect, int& button, int& shift, float& x, float& y)> OLEDragDrop;
    std::function<void(IDataObject* data, long& effect, int& button, int& shift, float& x, float& y, int& state)>
        OLEDragOver;
    std::function<void(long& effect, bool& defaultCursors)> OLEGiveFeedback;
    std::function<void(IDataObject* data, int& dataFormat)> OLESetData;
    std::function<void(IDataObject* data, long& allowedEffects)> OLEStartDrag;
};

// State bits of stateFlags.
enum : uint16_t {
    kFocusLook = 1,
    kPressed = 2,
    kCursorOver = 4,
    kShifted = 0x400,
};

constexpr UINT_PTR kHoverTimerId = 237;
constexpr unsigned kHoverPeriodMs = 50;
extern const wchar_t kClassName[]; // "rbButtons_H"
// Window properties of a hovered button's own window: the button object (no reference
// counted for it) and the hover timer's identifier, read back by RbTimerProc.
inline constexpr wchar_t kPropClassId[] = L"rb_ClassID";
inline constexpr wchar_t kPropTimerId[] = L"rb_TimerID";

// modRbTimer: the hover timer's call-back. It takes the button and the timer identifier
// from the window properties of the window it is called for and lets that button check
// the cursor; a window without them (or not one of this module's buttons) is left alone.
void CALLBACK RbTimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);

// The four by-reference arguments a style renderer gets from the repaint.
struct RenderArgs {
    std::array<POINT, 16> edgePoints{};
    std::array<long, 13> edgeColours{}; // 1..12 used; negative: segment not drawn
    int frameKind = 0;
    int paintResult = 0;
};

// A picture a button shows: a bitmap (held as a DIB section, so its pixels can be read) or
// an icon. Buttons share it; the last holder frees it. `reference` is what the stored
// settings keep for it ("Image", "mIcon"): the name of a resource of the program's module
// ("#101" for a numbered one); empty for a picture made in code, which is not stored.
class rbPicture {
public:
    // Takes ownership. A bitmap that is not a DIB section is copied into one.
    static std::shared_ptr<const rbPicture> FromBitmap(HBITMAP bitmap, std::wstring reference = {});
    static std::shared_ptr<const rbPicture> FromIcon(HICON icon, std::wstring reference = {});
    // A bitmap or, failing that, an icon resource of `module`; nullptr when neither loads.
    static std::shared_ptr<const rbPicture> FromResource(HMODULE module, const std::wstring& reference);
    ~rbPicture();
    rbPicture(const rbPicture&) = delete;
    rbPicture& operator=(const rbPicture&) = delete;

    HBITMAP bitmap() const { return bitmap_; }
    HICON icon() const { return icon_; }
    const std::wstring& reference() const { return reference_; }

private:
    rbPicture() = default;
    HBITMAP bitmap_ = nullptr;
    HICON icon_ = nullptr;
    std::wstring reference_;
};
using PictureRef = std::shared_ptr<const rbPicture>;

class rbButtons_H;
using StyleRenderer = void (*)(rbButtons_H& button, RenderArgs& args);

class rbButtons_H {
public:
    // A new button placed on a container (no stored settings yet).
    static std::unique_ptr<rbButtons_H> CreateNew(const controls::Ambient& ambient, const RECT& bounds, int id = 0,
                                                  controls::PropertyChangeSink* sink = nullptr);
    // A button loaded from its stored settings.
    static std::unique_ptr<rbButtons_H> CreateFromSettings(const controls::Ambient& ambient, const RECT& bounds,
                                                           const controls::PropertyBag& settings, int id = 0,
                                                           controls::PropertyChangeSink* sink = nullptr);
    ~rbButtons_H();
    rbButtons_H(const rbButtons_H&) = delete;
    rbButtons_H& operator=(const rbButtons_H&) = delete;

    // The button behind one of our windows (nullptr for any other window).
    static rbButtons_H* FromWindow(HWND window);

    rbEvents events;

    void WriteProperties(controls::PropertyBag& bag) const;

    // Properties (setters ignore values out of range, as the stored form allows).
    long ButtonStyle() const { return s_.buttonStyle; }
    void ButtonStyle(long v);
    long Mode() const { return s_.mode; }
    void Mode(long v);
    const std::wstring& Caption() const { return s_.caption; }
    void Caption(const std::wstring& v);
    long CaptionAlign() const { return s_.captionAlign; }
    void CaptionAlign(long v);
    long CaptionStyle() const { return s_.captionStyle; }
    void CaptionStyle(long v);
    long CustomClick() const { return s_.customClick; }
    void CustomClick(long v);
    long ButtonShape() const { return s_.buttonShape; }
    void ButtonShape(long v);
    long PictureAlign() const { return s_.pictureAlign; }
    void PictureAlign(long v);
    bool Enabled() const;
    void Enabled(bool v);
    bool ShowFocusRect() const { return s_.showFocusRect; }
    void ShowFocusRect(bool v);
    bool Value() const { return s_.value; }
    void Value(bool v);
    long PictureSize() const { return (s_.imageSize == 0 ? 16 : s_.imageSize) / 8 - 2; }
    void PictureSize(long v);
    long MousePointer() const { return mousePointer_; }
    void MousePointer(long v);
    const PictureRef& Picture() const { return s_.picture; }
    void Picture(PictureRef v);
    // An icon or cursor shown over the button (MousePointer becomes 99, custom); a bitmap is
    // refused.
    const PictureRef& MouseIcon() const { return mouseIcon_; }
    void MouseIcon(PictureRef v);
    const controls::FontDesc& Font() const { return font_; }
    void Font(const controls::FontDesc& v);
    long FontStyle() const;
    void FontStyle(long v);
    uint32_t ForeColor() const { return foreColor_; }
    void ForeColor(uint32_t v);
    uint32_t BackColor() const { return s_.buttonBackColor; }
    void BackColor(uint32_t v);
    uint32_t GradientColor() const { return s_.gradientColor; }
    void GradientColor(uint32_t v);
    long GradientMode() const { return s_.gradientMode; }
    void GradientMode(long v);
    bool ResetDefaultColors() const { return false; }
    void ResetDefaultColors(bool v);
    long HoverColorLocks() const { return s_.hoverColorLocks; }
    void HoverColorLocks(long v);
    uint32_t HoverForeColor() const { return s_.hoverForeColor; }
    void HoverForeColor(uint32_t v);
    uint32_t HoverBackColor() const { return s_.hoverBackColor; }
    void HoverBackColor(uint32_t v);
    HWND hWnd() const { return window_; }
    HDC hDC() const;
    void Refresh();
    void DelayDrawing(bool delay);
    // A picture the host paints itself (an icon of its image list) in the picture slot of
    // `size` pixels; an empty painter removes it. Not stored with the settings. Drawn as an
    // icon is (never prepared; a grey silhouette while disabled); a stored Picture wins.
    using PicturePainter = std::function<void(HDC dc, const RECT& slot)>;
    void HostPicture(PicturePainter painter, int size = 16);

    // The caption's access key (upper case; 0 for none).
    wchar_t AccessKey() const { return accessKey_; }
    // The container's default and cancel buttons receive Enter and Esc (extender settings).
    bool Default() const { return isDefault_; }
    void Default(bool v) { isDefault_ = v; }
    bool Cancel() const { return isCancel_; }
    void Cancel(bool v) { isCancel_ = v; }
    // Container notices.
    void DisplayAsDefaultChanged(bool displayAsDefault);
    void ContainerBackColorChanged(uint32_t backColor);

    // The access-key press: the caption's key, or 13 / 27 routed to a default / cancel button.
    void AccessKeyPress(int keyAscii);
    // A container's routing: the enabled, visible button on `container` whose access key is
    // `key` (or the default button for VK_RETURN, the cancel button for VK_ESCAPE) gets the
    // press. True when a button took it.
    static bool RouteAccessKey(HWND container, wchar_t key);
    static bool RouteDefaultCancel(HWND container, int virtualKey);

    // Tests: what the cursor is over (defaults to WindowFromPoint at GetCursorPos).
    static void SetWindowUnderCursorProbe(std::function<HWND()> probe);
    // Tests: the screen size in pixels the gradients measure against (defaults to the screen's).
    static void SetScreenSizeProbe(std::function<SIZE()> probe);
    // GDI objects the buttons of this module hold right now.
    static long LiveGdiObjects();
    // Tests: the drop target the window registered (null while OLE is not initialised).
    IDropTarget* DropTarget() const { return dropTarget_; }

    // ---- The drawing engine, for the style renderers ----
    struct State {
        HDC bufferDC = nullptr;
        HGDIOBJ bufferOldBitmap = nullptr;
        HGDIOBJ bufferOldPen = nullptr;
        HGDIOBJ bufferOldBrush = nullptr;
        HRGN innerRegion2 = nullptr;
        HRGN innerRegion1 = nullptr;
        HGDIOBJ bufferOldFont = nullptr;
        std::wstring caption;
        long captionAlign = 2;
        long captionStyle = 0;
        long buttonStyle = 0;
        uint16_t stateFlags = 0;
        long buttonShape = 0;
        long leftInset = 0;
        long rightEdge = 0;
        RECT captionRect{};
        bool showFocusRect = true;
        uint32_t hoverBackColor = 0x8000000F;
        uint32_t hoverForeColor = 0x80000012;
        long hoverColorLocks = 0;
        long gradientMode = 0;
        uint32_t gradientColor = 0;
        long mode = 0;
        bool value = false;
        long customClick = 0;
        PictureRef picture;
        PicturePainter hostPicture;
        HBITMAP preparedImage = nullptr;
        long preparedWidth = 0, preparedHeight = 0;
        long pictureAlign = 0;
        int imageSize = 0;
        RECT imageRect{};
        long pictureWidth = 0, pictureHeight = 0;
        long pictureKind = 0; // 0 bitmap, 1 icon, 2 painted by the host
        bool delayDrawing = false;
        uint32_t buttonBackColor = 0x8000000F;
        long faceColor = 0, shadeColor = 0, hoverFaceColor = 0, selectedColor = 0;
        int lastButton = 0;
        bool hoverTracking = false;
        long containerBackColor = 0;
        bool pressedLook = false;
    };
    const State& state() const { return s_; }
    State& state() { return s_; }
    int ScaleWidth() const { return width_; }
    int ScaleHeight() const { return height_; }
    bool UserMode() const { return ambient_.userMode; } // false while the container is in design mode
    bool isDown() const { return (s_.stateFlags & (kPressed | kCursorOver)) == (kPressed | kCursorOver); }

    void RedrawButton();
    void BufferDC(int flag);
    void CalcLayout(int& rebuild);
    void DrawCaption(long faceColour, long& disabledColour, int pressed, int& singlePass);
    void DrawEdges(const std::array<POINT, 16>& points, const std::array<long, 13>& colours, int frameKind, long penStyle);
    void DrawFocusAndBorder(long& colour, int solid, int& aroundCaption, const std::array<POINT, 16>& points);
    void DrawRect(HDC dc, int x1, int y1, int x2, int y2, long fill, long pen = -1, int penWidth = 1, int penStyle = 0);
    void SelectTool(bool create, HDC dc, int kind, long colour, bool withPen = false, int width = 1, int style = 0);
    void SetFontAndMetrics(const std::wstring& tag);
    // Colours.
    static long TranslateSysColor(long colour);
    // ShiftColour of rblogic.h on the colour with system colours resolved.
    static long ShiftColor(long colour, int amount, bool blueScale = false, bool retry = false, bool invert = false);
    void PaintBackground(long face, int& frameKind, int& paintResult, long gradientEnd, long hoverFace);
    void FillGradient(long first, long last);
    // Shapes: the window region, leftInset, rightEdge and the inner regions; the clipping of
    // one repaint (answer 0: the window was just moved, draw nothing); the CustomClick move.
    void CreateShapeRegion();
    void FrameShape(int& answer);
    void ClickShift(int& moved);
    // Pictures.
    bool PrepareImage(int width, int height, HRGN region);
    void PictureToDC(HDC target, const RECT& targetRect, HBITMAP bitmap, const RECT& sourceRect, int& width,
                     int& height);
    void DrawImage(RECT rect);

private:
    rbButtons_H(const controls::Ambient& ambient, controls::PropertyChangeSink* sink);
    bool createWindow(const RECT& bounds, int id);
    void initNew();
    void readProperties(const controls::PropertyBag& bag);
    void resize();
    void mark(const wchar_t* key);
    void designMessage(int number, const std::wstring& detail = {});
    void releaseAll();
    HRGN pictureShapeRegion();

    // Input (mouse, keys, focus, groups, hover).
    void onMouseDown(int button, int shift, int x, int y);
    void onMouseUp(int button, int shift, int x, int y);
    void onMouseMove(int button, int shift, int x, int y);
    void onClick();
    void onDoubleClick(int button);
    void onKeyDown(int keyCode, int shift);
    void onKeyUp(int keyCode, int shift);
    void onFocus();
    void OptionToggle(int action, int* anyOn = nullptr);
    // Ends the hover (and stops timer `timerId` of the button's window) once the cursor is
    // over another window.
    void TimerCheckMouse(UINT_PTR timerId);
    friend void CALLBACK RbTimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);
    HWND windowUnderCursor() const;
    HWND container() const { return static_cast<HWND>(ambient_.container); }
    void stopHover();
    // OLE drops: the window's drop target raises these (rbole.cpp).
    friend class rbDropTarget;
    void registerDropTarget();
    void revokeDropTarget();
    DWORD oleDragOver(IDataObject* data, DWORD keys, POINTL point, DWORD effect, int state);
    DWORD oleDragDrop(IDataObject* data, DWORD keys, POINTL point, DWORD effect);

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);

    State s_;
    controls::Ambient ambient_;
    controls::PropertyChangeSink* sink_;
    HWND window_ = nullptr;
    int width_ = 0, height_ = 0;
    controls::FontDesc font_;
    HFONT captionFont_ = nullptr;
    uint32_t foreColor_ = 0x80000012;
    long mousePointer_ = 0;
    PictureRef mouseIcon_;
    std::wstring pictureReference_, mouseIconReference_; // kept for saving even when not loadable
    wchar_t accessKey_ = 0;
    bool isDefault_ = false;
    bool isCancel_ = false;
    bool inGroup_ = false;
    std::unique_ptr<controls::Ticker> hoverTicker_;
    IDropTarget* dropTarget_ = nullptr;
};

// The renderer of a style (0..7).
StyleRenderer RendererFor(long style);

} // namespace imagebutton
