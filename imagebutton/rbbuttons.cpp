/*
 * Builds, loads, saves and changes the image button, on top of the drawing engine declared in the
 * header. Both factories create the object with drawing delayed and then create the child window,
 * registering the class once for this module. They then fill the settings from defaults or from a
 * property bag, turn drawing back on and resize. Most setters check their range, update the shared
 * State, redo the layout or shape region, repaint through RedrawButton and report the stored key
 * to the optional PropertyChangeSink. Hover colours follow the fore, back and gradient colours
 * unless HoverColorLocks pins them, and design-time warnings appear only outside user mode.
 */
#include "imagebutton/rbbuttons.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/controls/gdi.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/units.h"

namespace imagebutton {

// The same class name is registered by other modules too, which is why FromWindow also compares
// the owning module.
const wchar_t kClassName[] = L"rbButtons_H";

// A count of live GDI objects shared by all buttons of this module; Release and the buffer DC
// teardown decrement it, and LiveGdiObjects reports it.
extern long g_engineGdi;

namespace {


// Design-time messages, by number.
const wchar_t* const kDesignMessages[] = {
    L"",
    L"When button images are aligned top/bottom center, \r\nbutton captions can only be center aligned",
    L"This property has no effect unless the Button Shape is a custom shape.",
    L"The Picture Property must be assigned first and must be a bitmap or JPEG.",
    L"Icons cannot be used for custom buttons. Only use bitmaps or JPEGs.\r\nButton was changed to Rectangular shaped.",
    L"The focus rectangle may appear on default buttons ONLY while in design mode, \r\nbut will not appear when "
    L"the form is running.",
    L"This property is not applicable for command button modes.",
    L"The picture size cannot be changed for Shaped buttons",
};
// The title used for message 8 only, whose text comes from the caller's detail instead of the
// table.
constexpr wchar_t kMouseIconTitle[] = L"Select .ico Or .cur Files Only";

// A null handle, or a failed DeleteObject, leaves the counter unchanged, so it counts only objects
// actually freed.
void Release(HGDIOBJ object)
{
    if (object && DeleteObject(object))
        --g_engineGdi;
}

std::function<HWND()>& CursorProbe()
{
    // A function-local static, so one probe serves every button of the module until it is
    // replaced.
    static std::function<HWND()> probe;
    return probe;
}

HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    // Uses the address of this function, so the result is the module that contains this code
    // rather than the process's executable. The reference count is left unchanged, so nothing
    // needs releasing.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

} // namespace

// ---------------------------------------------------------------- creation and lifetime

rbButtons_H::rbButtons_H(const controls::Ambient& ambient, controls::PropertyChangeSink* sink)
    : ambient_(ambient), sink_(sink), font_(ambient.font)
{
}

rbButtons_H::~rbButtons_H()
{
    if (window_)
        DestroyWindow(window_); // WM_NCDESTROY releases everything
}

std::unique_ptr<rbButtons_H> rbButtons_H::CreateNew(const controls::Ambient& ambient, const RECT& bounds, int id,
                                                    controls::PropertyChangeSink* sink)
{
    std::unique_ptr<rbButtons_H> button(new rbButtons_H(ambient, sink));
    // Drawing stays off while the window is created and initNew applies its defaults; initNew
    // turns it back on and resizes once.
    button->s_.delayDrawing = true;
    if (!button->createWindow(bounds, id))
        return nullptr;
    button->initNew();
    return button;
}

std::unique_ptr<rbButtons_H> rbButtons_H::CreateFromSettings(const controls::Ambient& ambient, const RECT& bounds,
                                                             const controls::PropertyBag& settings, int id,
                                                             controls::PropertyChangeSink* sink)
{
    std::unique_ptr<rbButtons_H> button(new rbButtons_H(ambient, sink));
    button->s_.delayDrawing = true;
    if (!button->createWindow(bounds, id))
        return nullptr;
    button->readProperties(settings);
    return button;
}

bool rbButtons_H::createWindow(const RECT& bounds, int id)
{
    // Registration runs once per module. An already existing class counts as success, so a second
    // module loading this code does not fail here.
    static const bool registered = [] {
        WNDCLASSW wc{};
        // Each button window keeps a device context of its own, which `hDC` hands out.
        wc.style = CS_DBLCLKS | CS_OWNDC;
        wc.lpfnWndProc = &rbButtons_H::WindowProc;
        wc.hInstance = ThisModule();
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered)
        return false;
    // The return value is not kept. Success is read from window_, so the window procedure must
    // store the handle during creation, using `this` passed as the create parameter.
    CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, bounds.left, bounds.top,
                    bounds.right - bounds.left, bounds.bottom - bounds.top, container(),
                    reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), ThisModule(), this);
    if (window_)
        registerDropTarget();
    return window_ != nullptr;
}

void rbButtons_H::initNew()
{
    s_.caption = ambient_.displayName;
    s_.captionAlign = 2;
    s_.showFocusRect = true;
    s_.hoverForeColor = 0x80000012;
    s_.hoverBackColor = 0x8000000F;
    font_ = ambient_.font;
    s_.containerBackColor = TranslateSysColor(static_cast<long>(ambient_.backColor));
    s_.buttonBackColor = 0x8000000F;
    foreColor_ = 0x80000012;
    SetFontAndMetrics(L"Font");
    SetFontAndMetrics(L"BackColor");
    // A caption without an access key gives 0.
    accessKey_ = FindAccessKey(s_.caption).value_or(0);
    SetWindowTextW(window_, CaptionWindowText(s_.caption).c_str());
    // These keys are reported to the sink because initNew set them to values taken from the
    // ambient or to fixed defaults.
    for (const wchar_t* key : {L"Caption", L"CapAlign", L"Focus", L"cFHover", L"cBHover", L"Font"})
        mark(key);
    s_.delayDrawing = false;
    resize();
}

void rbButtons_H::readProperties(const controls::PropertyBag& bag)
{
    s_.containerBackColor = TranslateSysColor(static_cast<long>(ambient_.backColor));
    s_.delayDrawing = true;
    // Drawing stays delayed across the whole load, so the setters called below do not each
    // repaint.
    const StoredSettings st = LoadSettings(bag, ambient_.font, ambient_.backColor);
    s_.caption = st.caption;
    s_.captionAlign = st.captionAlign;
    s_.buttonStyle = st.buttonStyle;
    s_.buttonShape = st.buttonShape;
    s_.gradientMode = st.gradientMode;
    s_.gradientColor = st.gradientColor;
    foreColor_ = st.foreColor;
    font_ = st.font;
    s_.showFocusRect = st.showFocusRect;
    s_.mode = st.mode;
    s_.value = st.value;
    s_.customClick = st.customClick;
    // The stored reference is kept even when FromResource yields no picture, so a later
    // WriteProperties saves it unchanged.
    pictureReference_ = st.picture;
    s_.picture = rbPicture::FromResource(GetModuleHandleW(nullptr), st.picture);
    s_.imageSize = st.imageSize;
    s_.pictureAlign = st.pictureAlign;
    s_.hoverForeColor = st.hoverForeColor;
    EnableWindow(window_, st.enabled);
    s_.buttonBackColor = st.backColor;
    s_.hoverBackColor = st.hoverBackColor;
    s_.hoverColorLocks = st.hoverColorLocks;
    s_.captionStyle = st.captionStyle;
    if (!st.mouseIcon.empty()) {
        MouseIcon(rbPicture::FromResource(GetModuleHandleW(nullptr), st.mouseIcon));
        // Assigned after MouseIcon, because MouseIcon clears the reference when the icon failed to
        // load.
        mouseIconReference_ = st.mouseIcon;
    }
    // Runs after MouseIcon, which forces the pointer to 99, so the stored pointer value has the
    // last word.
    MousePointer(st.mousePointer);

    SetFontAndMetrics(L"Picture");
    SetFontAndMetrics(L"Font");
    SetFontAndMetrics(L"BackColor");
    // Re-applying the caption sets the window text and the access key and recomputes the layout.
    Caption(s_.caption);
    // An option-mode button joins its group as it loads.
    if (s_.mode == 2)
        OptionToggle(1);
    s_.delayDrawing = false;
    resize();
}

void rbButtons_H::WriteProperties(controls::PropertyBag& bag) const
{
    StoredSettings st;
    st.caption = s_.caption;
    st.captionAlign = s_.captionAlign;
    st.buttonStyle = s_.buttonStyle;
    st.buttonShape = s_.buttonShape;
    st.font = font_;
    st.foreColor = foreColor_;
    st.hoverForeColor = s_.hoverForeColor;
    st.hoverBackColor = s_.hoverBackColor;
    st.showFocusRect = s_.showFocusRect;
    st.hoverColorLocks = s_.hoverColorLocks;
    st.gradientColor = s_.gradientColor;
    st.gradientMode = s_.gradientMode;
    st.captionStyle = s_.captionStyle;
    st.mode = s_.mode;
    st.value = s_.value;
    st.customClick = s_.customClick;
    st.pictureAlign = s_.pictureAlign;
    // The references are saved, not the loaded pictures, so a setting that could not be loaded is
    // still written back.
    st.picture = pictureReference_;
    st.imageSize = s_.imageSize;
    st.enabled = Enabled();
    st.backColor = s_.buttonBackColor;
    st.mousePointer = mousePointer_;
    st.mouseIcon = mouseIconReference_;
    SaveSettings(st, bag);
}

rbButtons_H* rbButtons_H::FromWindow(HWND window)
{
    wchar_t name[32];
    // A buffer of 32 characters is enough to compare against the class name; any other class is
    // rejected before the module check.
    if (!window || !GetClassNameW(window, name, 32) || wcscmp(name, kClassName) != 0)
        return nullptr;
    // Another module of the process (Popup.dll carries its own copy) registers the same
    // class name for its own buttons.
    if (reinterpret_cast<HINSTANCE>(GetClassLongPtrW(window, GCLP_HMODULE)) != ThisModule())
        return nullptr;
    // The object pointer is read from the window's user data.
    return reinterpret_cast<rbButtons_H*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Everything the button holds goes when its window goes: the hover timer, its place in
// the option group, the window properties naming it, and every GDI object.
void rbButtons_H::releaseAll()
{
    // The hover timer is stopped first, before the window properties it reads are removed.
    stopHover();
    revokeDropTarget();
    if (inGroup_)
        OptionToggle(-1);
    RemovePropW(window_, kPropClassId);
    RemovePropW(window_, kPropTimerId);
    Release(s_.innerRegion2);
    Release(s_.innerRegion1);
    s_.innerRegion1 = s_.innerRegion2 = nullptr;
    if (s_.bufferDC) {
        // Everything the buffer DC holds is selected back to its original objects before the DC is
        // deleted. The button's own bitmap comes out of that selection and is freed, since a
        // bitmap still selected into a DC cannot be deleted.
        SelectTool(false, s_.bufferDC, 0, 0);
        if (s_.bufferOldFont)
            SelectObject(s_.bufferDC, s_.bufferOldFont);
        if (s_.bufferOldBitmap)
            Release(SelectObject(s_.bufferDC, s_.bufferOldBitmap));
        if (DeleteDC(s_.bufferDC))
            --g_engineGdi;
        s_.bufferDC = nullptr;
        s_.bufferOldBitmap = s_.bufferOldFont = s_.bufferOldPen = s_.bufferOldBrush = nullptr;
    }
    // The caption font is deleted only after the buffer DC has stopped using it.
    Release(captionFont_);
    captionFont_ = nullptr;
    Release(s_.preparedImage);
    s_.preparedImage = nullptr;
}

void rbButtons_H::mark(const wchar_t* key)
{
    // With no sink, changes are simply not reported.
    if (sink_)
        sink_->propertyChanged(key);
}

void rbButtons_H::designMessage(int number, const std::wstring& detail)
{
    // In user mode every design-time message is suppressed.
    if (UserMode())
        return;
    // Numbers 1 to 7 index the table, titled with the container's display name. Number 8 shows the
    // caller's text under the mouse-icon title.
    if (number == 8)
        controls::ShowMessageBox(container(), detail, kMouseIconTitle, MB_ICONINFORMATION);
    else
        controls::ShowMessageBox(container(), kDesignMessages[number], ambient_.displayName, MB_ICONINFORMATION);
}

long rbButtons_H::LiveGdiObjects() { return g_engineGdi; }

void rbButtons_H::SetWindowUnderCursorProbe(std::function<HWND()> probe) { CursorProbe() = std::move(probe); }

HWND rbButtons_H::windowUnderCursor() const
{
    // A test probe, when set, replaces the real lookup. Otherwise the window at the cursor is
    // returned, or null when the cursor position cannot be read.
    if (CursorProbe())
        return CursorProbe()();
    POINT p;
    if (!GetCursorPos(&p))
        return nullptr;
    return WindowFromPoint(p);
}

// ---------------------------------------------------------------- properties

void rbButtons_H::ButtonStyle(long v)
{
    if (v < 0 || v > 7)
        return;
    const long old = s_.buttonStyle;
    s_.buttonStyle = v;
    // The shape region is rebuilt for shapes 0 to 3, or when style 5 is entered or left on a shape
    // below 7. For example, on shape 5, changing from style 2 to style 5 rebuilds it, but from
    // style 2 to style 3 it does not.
    if (s_.buttonShape <= 3 || ((old == 5 || v == 5) && s_.buttonShape < 7))
        CreateShapeRegion();
    int rebuild = 0;
    CalcLayout(rebuild);
    SetFontAndMetrics(L"BackColor");
    RedrawButton();
    mark(L"BackStyle");
}

void rbButtons_H::Mode(long v)
{
    if (v < 0 || v > 2)
        return;
    // Mode 2 is the one that takes part in an option group: entering it joins the group (1) and
    // leaving it leaves the group (-1).
    if (s_.mode == 2 && v != 2)
        OptionToggle(-1);
    else if (s_.mode != 2 && v == 2)
        OptionToggle(1);
    // Mode 0 holds no value, so switching into it clears the value.
    if (v == 0 && s_.mode != 0)
        s_.value = false;
    s_.mode = v;
    RedrawButton();
    mark(L"Mode");
}

void rbButtons_H::Caption(const std::wstring& v)
{
    if (auto key = FindAccessKey(v))
        accessKey_ = *key;
    s_.caption = v;
    if (window_)
        SetWindowTextW(window_, CaptionWindowText(v).c_str());
    int rebuild = 0;
    CalcLayout(rebuild);
    RedrawButton();
    mark(L"Caption");
}

void rbButtons_H::CaptionAlign(long v)
{
    if (v < 0 || v > 2)
        return;
    // With a picture aligned top or bottom centre (4 or 5), only centred captions (2) are
    // accepted; any other value shows message 1 and changes nothing.
    if (s_.pictureWidth + s_.pictureHeight > 0 && (s_.pictureAlign == 4 || s_.pictureAlign == 5) && v != 2) {
        designMessage(1);
        return;
    }
    s_.captionAlign = v;
    int rebuild = 0;
    CalcLayout(rebuild);
    RedrawButton();
    mark(L"CapAlign");
}

void rbButtons_H::CaptionStyle(long v)
{
    if (v < 0 || v > 2)
        return;
    s_.captionStyle = v;
    mark(L"CapStyle");
    // With an empty caption the style has no visible effect, so the layout and the repaint are
    // skipped.
    if (!s_.caption.empty()) {
        int rebuild = 0;
        CalcLayout(rebuild);
        RedrawButton();
    }
}

void rbButtons_H::CustomClick(long v)
{
    if (v < 0 || v > 8)
        return;
    // Click styles only act on custom shapes (7 and 8). On other shapes the value is still stored,
    // but message 2 warns that it has no effect.
    if (v > 0 && s_.buttonShape < 7)
        designMessage(2);
    s_.customClick = v;
    mark(L"CustomClick");
}

void rbButtons_H::ButtonShape(long v)
{
    if (v < 0 || v > 8)
        return;
    if (v >= 7) {
        // Custom shapes need a bitmap picture (pictureKind 0) of non-zero size; otherwise message
        // 3 is shown and the shape stays as it was.
        if (s_.pictureWidth + s_.pictureHeight == 0 || s_.pictureKind != 0) {
            designMessage(3);
            return;
        }
        if (PictureSize() != 4) {
            // The largest picture size is forced with drawing delayed, so PictureSize does not
            // repaint in between.
            s_.delayDrawing = true;
            PictureSize(4);
            s_.delayDrawing = false;
        }
    }
    s_.buttonShape = v;
    // A new shape always resets the caption to centred.
    s_.captionAlign = 2;
    resize();
    DelayDrawing(false);
    mark(L"Shape");
}

void rbButtons_H::PictureAlign(long v)
{
    if (v < 0 || v > 5)
        return;
    s_.pictureAlign = v;
    // Top and bottom centre alignments force a centred caption, keeping the rule CaptionAlign
    // enforces.
    if (v == 4 || v == 5)
        CaptionAlign(2);
    int rebuild = 0;
    CalcLayout(rebuild);
    RedrawButton();
    mark(L"ImgAlign");
}

bool rbButtons_H::Enabled() const { return window_ && IsWindowEnabled(window_); }

void rbButtons_H::Enabled(bool v)
{
    if (v != Enabled()) {
        EnableWindow(window_, v);
        // For style 3, in mode 0, on shapes 0 to 3, the shape region is rebuilt when the enabled
        // state changes. This is done with drawing delayed, followed by a single refresh; every
        // other case just repaints.
        if (s_.buttonStyle == 3 && s_.mode == 0 && s_.buttonShape <= 3) {
            s_.delayDrawing = true;
            CreateShapeRegion();
            int rebuild = 0;
            CalcLayout(rebuild);
            DelayDrawing(false);
        } else
            RedrawButton();
    }
    // The change is reported even when the enabled state did not change.
    mark(L"Enabled");
}

void rbButtons_H::ShowFocusRect(bool v)
{
    s_.showFocusRect = v;
    // When the focus look is currently shown, user mode drops it, while design mode keeps it and
    // explains why with message 5.
    if (s_.stateFlags & kFocusLook) {
        if (UserMode()) {
            s_.stateFlags &= static_cast<uint16_t>(~kFocusLook);
            RedrawButton();
        } else
            designMessage(5);
    } else
        RedrawButton();
    mark(L"Focus");
}

void rbButtons_H::Value(bool v)
{
    // A mode 0 button refuses to turn on and shows message 6. Turning it off is always accepted.
    if (v && s_.mode == 0) {
        designMessage(6);
        return;
    }
    s_.value = v;
    // Turning on an option-mode button passes group action 0 to OptionToggle.
    if (v && s_.mode == 2)
        OptionToggle(0);
    RedrawButton();
    mark(L"Value");
}

void rbButtons_H::PictureSize(long v)
{
    if (v < 0 || v > 4)
        return;
    // Custom shapes keep the size their picture set, so any change is refused with message 7.
    if (s_.buttonShape >= 7) {
        designMessage(7);
        return;
    }
    // Maps the size index to pixels: 0 gives 16, 2 gives 32 and 4 gives 48. The getter reverses
    // this, so 32 / 8 - 2 = 2.
    s_.imageSize = static_cast<int>((v + 2) * 8);
    int rebuild = -1;
    CalcLayout(rebuild);
    RedrawButton();
    mark(L"ImgSize");
}

void rbButtons_H::MousePointer(long v)
{
    mousePointer_ = static_cast<int16_t>(v);
    mark(L"mPointer");
}

void rbButtons_H::Picture(PictureRef v)
{
    s_.picture = std::move(v);
    pictureReference_ = s_.picture ? s_.picture->reference() : std::wstring();
    if (s_.imageSize == 0)
        s_.imageSize = 16;
    SetFontAndMetrics(L"Picture");
    // On a custom shape, a missing picture or a non-bitmap makes the button fall back to
    // rectangular shape 0. Message 4 is shown only when a picture was actually given.
    if (s_.buttonShape < 7) {
        int rebuild = -1;
        CalcLayout(rebuild);
        RedrawButton();
    } else if (!s_.picture || s_.pictureKind != 0) {
        if (s_.picture)
            designMessage(4);
        s_.buttonShape = 0;
        resize();
        mark(L"Shape");
    } else {
        // The custom shape is rebuilt from the new bitmap by the resize.
        resize();
    }
    mark(L"Image");
}

void rbButtons_H::MouseIcon(PictureRef v)
{
    // Only pictures that hold an icon or cursor handle are accepted; a bitmap is refused with
    // message 8.
    if (v && !v->icon()) {
        designMessage(8, L"Invalid picture");
        return;
    }
    mouseIcon_ = std::move(v);
    mouseIconReference_ = mouseIcon_ ? mouseIcon_->reference() : std::wstring();
    // Clearing the icon leaves MousePointer as it was; only setting one switches the pointer to
    // custom (99).
    if (mouseIcon_) {
        MousePointer(99);
        mark(L"mIcon");
    }
}

void rbButtons_H::Font(const controls::FontDesc& v)
{
    font_ = v;
    SetFontAndMetrics(L"Font");
    int rebuild = 0;
    CalcLayout(rebuild);
    RedrawButton();
    mark(L"Font");
}

long rbButtons_H::FontStyle() const
{
    // Bit values: bold 2, italic 4, underline 8. For example, a bold italic font gives 6.
    return (font_.bold() ? 2 : 0) + (font_.italic ? 4 : 0) + (font_.underline ? 8 : 0);
}

void rbButtons_H::FontStyle(long v)
{
    // A value of 6 sets weight 700 and italic, and clears underline.
    font_.weight = (v & 2) ? 700 : 400;
    font_.italic = (v & 4) != 0;
    font_.underline = (v & 8) != 0;
    SetFontAndMetrics(L"Font");
    int rebuild = 0;
    CalcLayout(rebuild);
    mark(L"Font");
    RedrawButton();
}

void rbButtons_H::ForeColor(uint32_t v)
{
    if (v != foreColor_) {
        foreColor_ = v;
        // Lock values 0 and 1 leave the hover fore colour unpinned, so it follows the new fore
        // colour.
        if (s_.hoverColorLocks == 0 || s_.hoverColorLocks == 1)
            s_.hoverForeColor = v;
        // Clears any delay so that the colour change is painted now.
        s_.delayDrawing = false;
        RedrawButton();
    }
    mark(L"cFore");
}

void rbButtons_H::BackColor(uint32_t v)
{
    s_.buttonBackColor = v;
    // Unless the hover back colour is pinned (locks 1 or 3), it follows the new back colour. When
    // a gradient is on, it follows the gradient colour instead.
    if (s_.hoverColorLocks == 0 || s_.hoverColorLocks == 2)
        s_.hoverBackColor = s_.gradientMode != 0 ? s_.gradientColor : v;
    SetFontAndMetrics(L"BackColor");
    RedrawButton();
    mark(L"cBack");
}

void rbButtons_H::GradientColor(uint32_t v)
{
    // The hover back colour follows the gradient colour only while a gradient is on and the hover
    // back colour is not pinned.
    if ((s_.hoverColorLocks == 0 || s_.hoverColorLocks == 2) && s_.gradientMode > 0)
        s_.hoverBackColor = v;
    s_.gradientColor = v;
    SetFontAndMetrics(L"BackColor");
    if (s_.gradientMode != 0)
        RedrawButton();
    mark(L"cGradient");
}

void rbButtons_H::GradientMode(long v)
{
    if (v < 0 || v > 4)
        return;
    s_.gradientMode = v;
    if (s_.hoverColorLocks == 0 || s_.hoverColorLocks == 2) {
        // When the gradient is off, the unpinned hover back colour goes back to the button's back
        // colour; when it is on, it takes the gradient colour.
        s_.hoverBackColor = v == 0 ? s_.buttonBackColor : s_.gradientColor;
        SetFontAndMetrics(L"BackColor");
    }
    RedrawButton();
    mark(L"Gradient");
}

void rbButtons_H::ResetDefaultColors(bool v)
{
    // Works only in design mode and only when given true. The getter always answers false, so this
    // acts as a one-shot command.
    if (UserMode() || !v)
        return;
    s_.delayDrawing = true;
    s_.buttonBackColor = 0x8000000F;
    foreColor_ = 0x80000012;
    s_.gradientColor = 0x8000000F;
    s_.gradientMode = 0;
    s_.hoverColorLocks = 0;
    s_.hoverBackColor = s_.buttonBackColor;
    s_.hoverForeColor = foreColor_;
    SetFontAndMetrics(L"BackColor");
    DelayDrawing(false);
    mark(L"cGradient");
    mark(L"cBack");
}

void rbButtons_H::HoverColorLocks(long v)
{
    // Lock values: 1 pins the hover back colour, 2 the hover fore colour and 3 both. Each unpinned
    // hover colour is re-derived here; for example, 1 resets only the hover fore colour to the
    // fore colour.
    s_.hoverColorLocks = v;
    if (v == 0 || v == 2) {
        s_.hoverBackColor = s_.gradientMode != 0 ? s_.gradientColor : s_.buttonBackColor;
        mark(L"cBHover");
    }
    if (v == 0 || v == 1) {
        s_.hoverForeColor = foreColor_;
        mark(L"cFHover");
    }
    SetFontAndMetrics(L"BackColor");
    mark(L"LockHover");
}

void rbButtons_H::HoverForeColor(uint32_t v)
{
    if (v == s_.hoverForeColor)
        return;
    s_.hoverForeColor = v;
    mark(L"cFHover");
    // Picking a hover fore colour that differs from the fore colour pins it: 0 becomes 2 and 1
    // becomes 3.
    if (v != foreColor_) {
        if (s_.hoverColorLocks == 0)
            s_.hoverColorLocks = 2;
        else if (s_.hoverColorLocks == 1)
            s_.hoverColorLocks = 3;
    }
}

void rbButtons_H::HoverBackColor(uint32_t v)
{
    if (v == s_.hoverBackColor)
        return;
    s_.hoverBackColor = v;
    // Picking a hover back colour that differs from the back colour pins it: 0 becomes 1 and 2
    // becomes 3.
    if (v != s_.buttonBackColor) {
        if (s_.hoverColorLocks == 0)
            s_.hoverColorLocks = 1;
        else if (s_.hoverColorLocks == 2)
            s_.hoverColorLocks = 3;
    }
    SetFontAndMetrics(L"BackColor");
    mark(L"cBHover");
}

void rbButtons_H::HostPicture(PicturePainter painter, int size)
{
    s_.hostPicture = std::move(painter);
    // Only 16, 24, 32, 40 or 48 is taken. Any other size, such as 20, keeps the current picture
    // size.
    if (size >= 16 && size <= 48 && size % 8 == 0)
        s_.imageSize = size;
    SetFontAndMetrics(L"Picture");
    int rebuild = -1;
    CalcLayout(rebuild);
    RedrawButton();
}

// The window's own device context (the class gives each window one): valid for the
// window's life and never released by the caller.
HDC rbButtons_H::hDC() const { return window_ ? GetDC(window_) : nullptr; }

void rbButtons_H::Refresh()
{
    // Clears any delay first, so RedrawButton paints at once.
    s_.delayDrawing = false;
    RedrawButton();
}

void rbButtons_H::DelayDrawing(bool delay)
{
    s_.delayDrawing = delay;
    if (!delay)
        Refresh();
}

void rbButtons_H::DisplayAsDefaultChanged(bool displayAsDefault)
{
    ambient_.displayAsDefault = displayAsDefault;
    // The focus look shows on a default button when focus rectangles are on, or always in design
    // mode.
    if (displayAsDefault && (s_.showFocusRect || !UserMode()))
        s_.stateFlags |= kFocusLook;
    else
        s_.stateFlags &= static_cast<uint16_t>(~kFocusLook);
    RedrawButton();
}

void rbButtons_H::ContainerBackColorChanged(uint32_t backColor)
{
    ambient_.backColor = backColor;
    s_.containerBackColor = TranslateSysColor(static_cast<long>(backColor));
    // Only custom shapes (4 and up) and style 5 are repainted for a new container colour; other
    // buttons are left as drawn.
    if (s_.buttonShape >= 4 || s_.buttonStyle == 5)
        RedrawButton();
}

} // namespace imagebutton
