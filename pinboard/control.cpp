/*
 * Implements the list as a child window that also serves the host's interface. MyFavesControl owns
 * a RowModel and turns window messages, host calls and OLE drops into calls on it. The model
 * reports back through ModelEvents, so the control can repaint or raise the host's events through
 * the sink. Each way into the object takes a reference first: ControlProc, the input handlers
 * through Guarded, host calls through Run, and every event raised. A host can therefore release
 * the control inside a callback without freeing it mid-call. Mouse capture is tracked by
 * pressedRow_ and scrollPart_, and releasing_ separates the control's own capture releases from
 * captures taken by other windows.
 */
#include "pinboard/control.h"

#include <commctrl.h>
#include <ole2.h>
#include <windowsx.h>

#include <algorithm>

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "pinboard/painter.h"
#include "pinboard/picture.h"
#include "pinboard/storedlook.h"
#include "platform/com/object.h"
#include "platform/controls/gdi.h"
#include "platform/controls/ticks.h"
#include "platform/controls/units.h"

namespace pinboard {

namespace {

// Returned by host calls for failures that carry no number of their own, and by CreateControl.
constexpr long kErrInternal = 51;
constexpr wchar_t kInternalError[] = L"Internal error";
constexpr wchar_t kOutOfMemory[] = L"Out of memory";

// When set through SetShiftStateProbe, ShiftState uses it instead of reading the keyboard.
ShiftStateProbe g_shiftProbe = nullptr;

// Bit 1 is Shift, 2 is Ctrl and 4 is Alt, so Shift with Alt gives 5. GetKeyState is negative while
// a key is down.
int KeyboardShiftState()
{
    int shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= 1;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= 2;
    if (GetKeyState(VK_MENU) < 0)
        shift |= 4;
    return shift;
}

int ShiftState() { return g_shiftProbe ? g_shiftProbe() : KeyboardShiftState(); }

// Finds the module that contains this code rather than the process's executable, so the window
// class and windows belong to it. The reference count is left unchanged, so nothing has to be
// freed.
HINSTANCE ModuleInstance()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleInstance), &self);
    return self;
}

// Same bit layout as ShiftState: 1 left, 2 right, 4 middle.
int ButtonsFromKeys(WPARAM keys)
{
    int buttons = 0;
    if (keys & MK_LBUTTON)
        buttons |= 1;
    if (keys & MK_RBUTTON)
        buttons |= 2;
    if (keys & MK_MBUTTON)
        buttons |= 4;
    return buttons;
}

// A null string from the host becomes empty before it reaches std::wstring.
std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

class MyFavesControl;

// Passes OLE drops on to the host unchanged.
class DropTarget final : public com::Object<IDropTarget, IID_IDropTarget> {
public:
    // Holds a plain reference to its owner. The control revokes and releases this object in
    // WM_DESTROY.
    explicit DropTarget(MyFavesControl& owner) : owner_(owner) {}
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override
    {
        return Offer(effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return Offer(effect); }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

private:
    // When copy is among the allowed effects, only copy is offered. A null effect is tolerated.
    static HRESULT Offer(DWORD* effect)
    {
        if (effect && (*effect & DROPEFFECT_COPY))
            *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    MyFavesControl& owner_;
};

// Lives as long as it has references. One belongs to its creator (refs_ starts at 1). The window
// takes another at WM_CREATE and gives it back at WM_NCDESTROY. The destructor is private, so only
// Release deletes the object.
class MyFavesControl final : public _myFaves, public ModelEvents {
public:
    // Members are initialised in declaration order, so fonts_ and gdiMeasurer_ exist before model_
    // binds to whichever measurer is used. A non-null measurer replaces the GDI one.
    MyFavesControl(__myFaves* sink, TextMeasurer* measurer)
        : sink_(sink), fonts_(controls::ScreenDpiY()), gdiMeasurer_(fonts_),
          model_(measurer ? *measurer : static_cast<TextMeasurer&>(gdiMeasurer_), *this, LabelHeight())
    {
        model_.UseTicks(controls::Ticks());
    }

    // Scales the design height, given at 96 dpi, to the screen: a height of 20 at 144 dpi becomes
    // 30.
    static int LabelHeight() { return MulDiv(design::kLabelHeight, controls::ScreenDpiY(), 96); }

    bool Create(HWND parent, int left, int top, int width, int height, int id)
    {
        // `this` is passed as the creation parameter. ControlProc stores it at WM_NCCREATE, so
        // every later message finds the object.
        HWND created = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN,
                                       left, top, width, height, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ModuleInstance(), this);
        return created != nullptr;
    }

    RowModel& model() { return model_; }

    // --- Window ---

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_CREATE:
            OnCreate(window, reinterpret_cast<CREATESTRUCTW*>(lParam));
            return 0;
        case WM_SIZE:
            // The client width and height come in the low and high words.
            model_.SetControlSize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        // Painting fills the whole band through a buffer, so the erase is skipped to avoid a flash
        // of background.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            OnPaint();
            return 0;
        // Renders the whole client area into the DC the sender supplies.
        case WM_PRINTCLIENT: {
            RECT client{};
            GetClientRect(window, &client);
            PaintInto(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        // Arrow keys are always wanted. Enter and Delete key-downs are claimed as well, so the
        // dialog manager passes them here instead of acting on them.
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTARROWS;
            auto* msg = reinterpret_cast<MSG*>(lParam);
            if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_DELETE))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_LBUTTONDOWN:
            OnPress(1, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        // Right and middle double clicks are plain presses; only the left button has a
        // double-click meaning.
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            OnPress(2, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            OnPress(4, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            // A second click on the scroller is another press of it.
            if (model_.ScrollerPartAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) != ScrollPart::None)
                OnPress(1, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            else
                OnDoubleClick(GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnMove(ButtonsFromKeys(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnRelease(1, wParam, GET_Y_LPARAM(lParam));
            return 0;
        case WM_RBUTTONUP:
            OnRelease(2, wParam, GET_Y_LPARAM(lParam));
            return 0;
        case WM_MBUTTONUP:
            OnRelease(4, wParam, GET_Y_LPARAM(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window gaining capture. Losing capture ends any row press and drag.
            // ReleaseCapture also arrives here with a handle other than hwnd_, so releasing_ is
            // set around the control's own releases to keep them out of this branch.
            if (reinterpret_cast<HWND>(lParam) != hwnd_ && !releasing_) {
                pressedRow_ = 0;
                model_.CancelDrag();
                if (scrollPart_ != ScrollPart::None) {
                    // Another window took the mouse: the scroller lets go as on a release.
                    ScrollPart part = std::exchange(scrollPart_, ScrollPart::None);
                    Guarded([&] { model_.ScrollerRelease(part, 1); });
                }
            }
            return 0;
        case WM_KEYDOWN:
            Guarded([&] { model_.KeyDown(static_cast<int>(wParam), ShiftState()); });
            return 0;
        // System keys reach the model and still fall through to DefWindowProcW, so the system's
        // own Alt handling keeps working.
        case WM_SYSKEYDOWN:
            Guarded([&] { model_.KeyDown(static_cast<int>(wParam), ShiftState()); });
            break;
        case WM_KEYUP:
            model_.KeyUp();
            return 0;
        case WM_SYSKEYUP:
            model_.KeyUp();
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // The tooltip asks for its text because the tool was added with LPSTR_TEXTCALLBACKW.
            // The pointer stays valid until tipText_ next changes.
            if (header && header->hwndFrom == tip_ && header->code == TTN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                info->lpszText = const_cast<wchar_t*>(tipText_.c_str());
                return 0;
            }
            break;
        }
        case WM_DESTROY:
            // Drops are revoked before the target is released, so OLE stops using it for this
            // window first.
            if (dropTarget_) {
                RevokeDragDrop(window);
                dropTarget_->Release();
                dropTarget_ = nullptr;
            }
            if (tip_) {
                DestroyWindow(tip_);
                tip_ = nullptr;
            }
            return 0;
        case WM_NCDESTROY:
            // Cleared so that any message after this one goes straight to DefWindowProcW.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            hwnd_ = nullptr;
            Release(); // the window's reference
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void OnCreate(HWND window, const CREATESTRUCTW* create)
    {
        hwnd_ = window;
        AddRef(); // the window's reference, released at WM_NCDESTROY
        // The model gets the size from the creation parameters before any WM_SIZE arrives.
        model_.SetControlSize(create->cx, create->cy);
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
        // The tooltip is owned by the control window and subclasses it (TTF_SUBCLASS), so it sees
        // the mouse messages itself. Its text is asked for through WM_NOTIFY.
        tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                               ModuleInstance(), nullptr);
        if (tip_) {
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = window;
            tool.uId = reinterpret_cast<UINT_PTR>(window);
            tool.lpszText = LPSTR_TEXTCALLBACKW;
            SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        // If allocation fails, the control simply has no drops.
        dropTarget_ = new (std::nothrow) DropTarget(*this);
        if (dropTarget_ && FAILED(RegisterDragDrop(window, dropTarget_))) {
            // OLE is not initialised on this thread: no drops.
            dropTarget_->Release();
            dropTarget_ = nullptr;
        }
    }

    void OnPaint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        PaintInto(dc, ps.rcPaint);
        EndPaint(hwnd_, &ps);
    }

    // Draws the band `clip` of the client area into `dc`, through a buffer.
    void PaintInto(HDC dc, const RECT& clip)
    {
        RECT client{};
        if (hwnd_)
            GetClientRect(hwnd_, &client);
        HDC buffer = CreateCompatibleDC(dc);
        // The buffer covers the whole client area, at least 1 x 1, so the painters can use client
        // coordinates. Only `clip` is copied out.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
        // The old bitmap is selected back before the new one is deleted, because a bitmap still
        // selected into a DC cannot be deleted.
        HGDIOBJ oldBitmap = SelectObject(buffer, bitmap);
        PaintList(buffer, client, clip, model_, fonts_, picture_.get());
        // The scroller is drawn after the list, so it lies on top of any rows beneath it.
        PaintScroller(buffer, model_, scrollImages_);
        BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, buffer, clip.left, clip.top,
               SRCCOPY);
        SelectObject(buffer, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(buffer);
    }

    void OnPress(int button, int x, int y)
    {
        Guarded([&] {
            if (hwnd_ && GetFocus() != hwnd_)
                SetFocus(hwnd_);
            // Presses inside the scroller never reach the rows. A part is looked up only when none
            // holds the mouse, so a second button pressed during a scroller drag goes to the same
            // part.
            if (model_.scroller.picScroll.contains(x, y)) {
                if (scrollPart_ == ScrollPart::None)
                    scrollPart_ = model_.ScrollerPartAt(x, y);
                if (scrollPart_ != ScrollPart::None) {
                    if (hwnd_)
                        SetCapture(hwnd_);
                    model_.ScrollerPress(scrollPart_, button, x, y);
                }
                return;
            }
            // RowAt returns 0 where no row lies. Row 0 is also the template the colour getters
            // read, so it is never pressed.
            int row = model_.RowAt(y);
            if (row) {
                // Capture keeps the moves and the release coming to the pressed row after the
                // pointer leaves it.
                pressedRow_ = row;
                if (hwnd_)
                    SetCapture(hwnd_);
                model_.Press(row, button);
            } else {
                // Pressing empty space takes no capture.
                model_.PressEmpty(button);
            }
        });
    }

    void OnDoubleClick(int y)
    {
        Guarded([&] {
            if (hwnd_ && GetFocus() != hwnd_)
                SetFocus(hwnd_);
            int row = model_.RowAt(y);
            // A double click where no row lies does nothing.
            if (!row)
                return;
            pressedRow_ = row;
            if (hwnd_)
                SetCapture(hwnd_);
            model_.DoubleClick(row);
        });
    }

    void OnMove(int buttons, int x, int y)
    {
        Guarded([&] {
            if (scrollPart_ != ScrollPart::None) {
                model_.ScrollerMove(scrollPart_, buttons, x, y);
                return;
            }
            // While a row is pressed, moves go to that row even outside its bounds. y is passed
            // relative to the row's top.
            int row = pressedRow_ ? pressedRow_ : model_.RowAt(y);
            if (!row) {
                // Over no row, the tip is cleared.
                SetTip(L"");
                return;
            }
            model_.Move(row, buttons, y - model_.RowTopInClient(row));
            // Move may change the rows, so the row is checked again before its tooltip is read.
            if (model_.IsRow(row))
                SetTip(model_.row(row).toolTip);
        });
    }

    void OnRelease(int button, WPARAM keys, int y)
    {
        Guarded([&] {
            if (scrollPart_ != ScrollPart::None) {
                const ScrollPart part = scrollPart_;
                // On a button-up, wParam holds the buttons still down. With left and right held,
                // releasing the right keeps the part; only the last release ends the scroller drag
                // and the capture.
                if (!(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
                    scrollPart_ = ScrollPart::None;
                model_.ScrollerRelease(part, button);
                if (scrollPart_ == ScrollPart::None && hwnd_ && GetCapture() == hwnd_) {
                    // releasing_ stops the WM_CAPTURECHANGED sent by ReleaseCapture from being
                    // treated as a capture taken by another window.
                    releasing_ = true;
                    ReleaseCapture();
                    releasing_ = false;
                }
                return;
            }
            int row = pressedRow_;
            if (!row)
                return;
            if (!(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
                pressedRow_ = 0;
            // The release goes to the pressed row even when the pointer is now over another.
            model_.Release(row, button, y - model_.RowTopInClient(row));
            if (!pressedRow_ && hwnd_ && GetCapture() == hwnd_) {
                releasing_ = true;
                ReleaseCapture();
                releasing_ = false;
            }
        });
    }

    void SetTip(const std::wstring& text)
    {
        // Unchanged text leaves the tooltip alone. Otherwise the tooltip is hidden and updated, so
        // its next showing asks for the new text.
        if (text == tipText_)
            return;
        tipText_ = text;
        if (tip_) {
            SendMessageW(tip_, TTM_POP, 0, 0);
            SendMessageW(tip_, TTM_UPDATE, 0, 0);
        }
    }

    void OnDrop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
    {
        Guarded([&] {
            // OLE gives screen coordinates. The host gets twips, with y measured from the top of
            // the row under the point when there is one, and from the top of the client area
            // otherwise.
            POINT client{point.x, point.y};
            if (hwnd_)
                ScreenToClient(hwnd_, &client);
            double y = client.y;
            int row = model_.RowAt(y);
            if (row)
                y -= model_.RowTopInClient(row);
            // A null effect gives the host 0. The host may change the value, which is written back
            // for OLE only when OLE passed an effect.
            int32_t dropEffect = effect ? static_cast<int32_t>(*effect) : 0;
            // Button and shift bits use the same 1, 2, 4 layout as the mouse and key handlers.
            int16_t button = static_cast<int16_t>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                                                  ((keys & MK_MBUTTON) ? 4 : 0));
            int16_t shift = static_cast<int16_t>(((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
                                                 ((keys & MK_ALT) ? 4 : 0));
            float x = static_cast<float>(controls::TwipsFromPixels(client.x, controls::ScreenDpiX()));
            float yTwips = static_cast<float>(controls::TwipsFromPixels(y, controls::ScreenDpiY()));
            if (sink_)
                sink_->OLEDragDrop(data, dropEffect, button, shift, x, yTwips);
            if (effect)
                *effect = static_cast<DWORD>(dropEffect);
        });
    }

    // Keeps the control alive while its own code runs, whatever the host's handlers do.
    template <typename F>
    void Guarded(F&& step)
    {
        AddRef();
        try {
            step();
        } catch (...) {
            // Input handlers have no caller to report to.
        }
        // May delete the object if the host dropped its last reference during the step; nothing
        // touches members afterwards.
        Release();
    }

    // Runs one host call. It clears error_, then maps a ControlError to its own number and
    // description, an allocation failure to kErrOutOfMemory and anything else to kErrInternal. It
    // returns 0 when the step finishes. The text stays readable through ErrorDescription until the
    // next call.
    template <typename F>
    long Run(F&& step)
    {
        AddRef();
        long result = 0;
        error_.clear();
        try {
            step();
        } catch (const ControlError& e) {
            result = e.number();
            error_ = e.description();
        } catch (const std::bad_alloc&) {
            result = kErrOutOfMemory;
            error_ = kOutOfMemory;
        } catch (...) {
            result = kErrInternal;
            error_ = kInternalError;
        }
        Release();
        return result;
    }

    // --- ModelEvents ---

    void RaiseQuery(const std::wstring& gameType) override
    {
        // The sink is read into a local, so a host that replaces or clears it during the event
        // does not affect this call. The reference keeps the object alive across the event.
        if (__myFaves* sink = sink_) {
            AddRef();
            sink->Query(gameType.c_str());
            Release();
        }
    }
    void RaiseReQuery() override
    {
        if (__myFaves* sink = sink_) {
            AddRef();
            sink->ReQuery();
            Release();
        }
    }
    void RaiseShowMenu() override
    {
        // The host's menu takes the mouse.
        pressedRow_ = 0;
        if (hwnd_ && GetCapture() == hwnd_) {
            // releasing_ makes WM_CAPTURECHANGED leave the model's drag alone for this release.
            releasing_ = true;
            ReleaseCapture();
            releasing_ = false;
        }
        if (__myFaves* sink = sink_) {
            AddRef();
            sink->ShowMenu();
            Release();
        }
    }
    void RaiseDurationChange(int32_t& newDuration) override
    {
        if (__myFaves* sink = sink_) {
            AddRef();
            // newDuration is passed by reference, so the host's handler can change the value the
            // model goes on with.
            sink->DurationChange(newDuration);
            Release();
        }
    }
    void Changed() override
    {
        // FALSE asks for no erase, because painting covers the invalid area itself.
        if (hwnd_)
            InvalidateRect(hwnd_, nullptr, FALSE);
    }

    // --- _myFaves ---

    unsigned long AddRef() override { return static_cast<unsigned long>(InterlockedIncrement(&refs_)); }
    unsigned long Release() override
    {
        // Interlocked operations keep the count consistent when references are taken and dropped
        // concurrently. At zero the object deletes itself.
        LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return static_cast<unsigned long>(left);
    }
    HWND hWnd() override { return hwnd_; }
    const wchar_t* ErrorDescription() override { return error_.c_str(); }
    // The sink takes no reference here; it is used until it is replaced.
    void SetEventSink(__myFaves* sink) override { sink_ = sink; }

    long AddItem(const wchar_t* gameType, const wchar_t* passWord, const wchar_t* HostName,
                 const wchar_t* ServerName) override
    {
        // Text turns null strings into empty ones before they reach the model.
        return Run([&] { model_.AddItem(Text(gameType), Text(passWord), Text(HostName), Text(ServerName)); });
    }
    long Clear() override { return Run([&] { model_.Clear(); }); }
    long Remove(int16_t Index) override { return Run([&] { model_.Remove(Index); }); }
    long MultiIzbris() override { return Run([&] { model_.MultiIzbris(); }); }
    long RefreshTitle(const wchar_t* Title, int16_t Index) override
    {
        return Run([&] { model_.RefreshTitle(Text(Title), Index); });
    }
    long RefreshPassword(const wchar_t* passWord, int16_t Index) override
    {
        return Run([&] { model_.RefreshPassword(Text(passWord), Index); });
    }

    // Getters read the model directly and leave error_ as it was; only the setters run through Run
    // and report errors.
    bool CenterBackgroundPicture() override { return model_.CenterBackgroundPicture(); }
    long CenterBackgroundPicture(bool value) override
    {
        return Run([&] { model_.SetCenterBackgroundPicture(value); });
    }
    bool LockBackgroundPicture() override { return model_.LockBackgroundPicture(); }
    long LockBackgroundPicture(bool value) override { return Run([&] { model_.SetLockBackgroundPicture(value); }); }
    bool StretchBackgroundPicture() override { return model_.StretchBackgroundPicture(); }
    long StretchBackgroundPicture(bool value) override
    {
        return Run([&] { model_.SetStretchBackgroundPicture(value); });
    }

    long GUI() override
    {
        return Run([&] {
            const ScrollSkin skin = SkinFromFields();
            RenderScrollImages(pictureData_, skin, scrollImages_);
            model_.GUI(skin);
        });
    }
    long SetScroller(int16_t sWidth, bool bUP, bool bDown, bool bScaleScroller, int16_t bUPWidth, int16_t bUPHeight,
                     int16_t bDownWidth, int16_t bDownHeight, int16_t ScrollerHeight) override
    {
        return Run([&] {
            model_.SetScroller(sWidth, bUP, bDown, bScaleScroller, bUPWidth, bUPHeight, bDownWidth, bDownHeight,
                               ScrollerHeight);
        });
    }
    long LegaDrsnika() override { return Run([&] { model_.LegaDrsnika(); }); }
    long Poravnaj() override { return Run([&] { model_.Poravnaj(); }); }
    long AlwaysShowScroller(bool Vrednost) override { return Run([&] { model_.AlwaysShowScroller(Vrednost); }); }

    long SelectIndex(int16_t Index) override { return Run([&] { model_.SelectIndex(Index); }); }
    long Query(int16_t Index) override { return Run([&] { model_.Query(Index); }); }
    long MS(int16_t Index) override { return Run([&] { model_.MS(Index); }); }
    long NoMS() override { return Run([&] { model_.NoMS(); }); }
    long RefreshHostName(int32_t NewTimeInSeconds, const wchar_t* NewHostName, int16_t Index) override
    {
        return Run([&] { model_.RefreshHostName(NewTimeInSeconds, Text(NewHostName), Index); });
    }
    long RefreshHost(const wchar_t* NewHost, int16_t Index) override
    {
        return Run([&] { model_.RefreshHost(Text(NewHost), Index); });
    }
    long RefreshGameType(const wchar_t* NewGameType, int16_t Index) override
    {
        return Run([&] { model_.RefreshGameType(Text(NewGameType), Index); });
    }
    long GetHost(int16_t Index) override { return Run([&] { model_.GetHost(Index); }); }
    long GetData(int16_t Index) override { return Run([&] { model_.GetData(Index); }); }
    long AddPassWord(const wchar_t* passWord, int16_t Index) override
    {
        return Run([&] { model_.AddPassWord(Text(passWord), Index); });
    }

    // Colours: read from their templates, written to the templates and the rows concerned.
    uint32_t BackgroundColor() override { return model_.picFaves.backColor; }
    long BackgroundColor(uint32_t value) override { return Run([&] { model_.SetBackgroundColor(value); }); }
    uint32_t SelectedBorderColor() override { return model_.row(0).shpSelected.borderColor; }
    long SelectedBorderColor(uint32_t value) override { return Run([&] { model_.SetSelectedBorderColor(value); }); }
    uint32_t SelectedTitleBackColor() override { return model_.row(0).shpSelected.fillColor; }
    long SelectedTitleBackColor(uint32_t value) override
    {
        return Run([&] { model_.SetSelectedTitleBackColor(value); });
    }
    uint32_t SelectedHostNameBackColor() override { return model_.shpSelBorderA.fillColor; }
    long SelectedHostNameBackColor(uint32_t value) override
    {
        return Run([&] { model_.SetSelectedHostNameBackColor(value); });
    }
    uint32_t BackgroundHostNameColor() override { return model_.row(0).shpSelBorder.fillColor; }
    long BackgroundHostNameColor(uint32_t value) override
    {
        return Run([&] { model_.SetBackgroundHostNameColor(value); });
    }
    uint32_t HostNameTextColor() override { return model_.row(0).lblBorder.look.foreColor; }
    long HostNameTextColor(uint32_t value) override { return Run([&] { model_.SetHostNameTextColor(value); }); }
    uint32_t TitleTextColor() override { return model_.row(0).lblIme.look.foreColor; }
    long TitleTextColor(uint32_t value) override { return Run([&] { model_.SetTitleTextColor(value); }); }
    uint32_t SelectedTitleTextColor() override { return model_.lblImeA.foreColor; }
    long SelectedTitleTextColor(uint32_t value) override
    {
        return Run([&] { model_.SetSelectedTitleTextColor(value); });
    }
    uint32_t SelectedHostNameTextColor() override { return model_.lblBorderA.foreColor; }
    long SelectedHostNameTextColor(uint32_t value) override
    {
        return Run([&] { model_.SetSelectedHostNameTextColor(value); });
    }
    uint32_t PlayedTitleTextColor() override { return model_.lblImeB.foreColor; }
    long PlayedTitleTextColor(uint32_t value) override { return Run([&] { model_.SetPlayedTitleTextColor(value); }); }
    uint32_t PlayedHostNameTextColor() override { return model_.lblBorderB.foreColor; }
    long PlayedHostNameTextColor(uint32_t value) override
    {
        return Run([&] { model_.SetPlayedHostNameTextColor(value); });
    }
    uint32_t PlayedBorderColor() override { return model_.shpSelBorderB.borderColor; }
    long PlayedBorderColor(uint32_t value) override { return Run([&] { model_.SetPlayedBorderColor(value); }); }
    HBITMAP BackgroundPicture() override { return picture_.get(); }
    long BackgroundPicture(HBITMAP picture) override { return Run([&] { SetPicture(CopyPicture(picture)); }); }

    long ReadStoredProperties(StoredProperties& bag) override
    {
        return Run([&] {
            for (int i = 0; i < 12; ++i) {
                // Each of the twelve colours starts at its default; SetStoredColour gets that
                // value if ReadLong leaves it untouched.
                int32_t value = static_cast<int32_t>(kStoredColours[i].def);
                bag.ReadLong(kStoredColours[i].key, value);
                SetStoredColour(model_, i, static_cast<uint32_t>(value));
            }
            // A missing key, or a value that is no picture, means no picture; reading goes on.
            const uint8_t* bytes = nullptr;
            size_t size = 0;
            SetPicture(bag.ReadPicture(kStoredPicture, bytes, size) ? PictureFromBytes(bytes, size) : Bitmap());
            // The flags start at their defaults before the bag is read: kStoredCenterDefault for
            // centring, and false for stretch and lock.
            bool center = kStoredCenterDefault, stretch = false, lock = false;
            bag.ReadBool(kStoredCenter, center);
            bag.ReadBool(kStoredStretch, stretch);
            bag.ReadBool(kStoredLock, lock);
            // The three flags reach the model only after all of them are read.
            model_.SetCenterBackgroundPicture(center);
            model_.SetStretchBackgroundPicture(stretch);
            model_.SetLockBackgroundPicture(lock);
        });
    }
    long WriteStoredProperties(StoredProperties& bag) override
    {
        return Run([&] {
            uint32_t colours[12];
            StoredColours(model_, colours);
            // colours[i] is paired with kStoredColours[i] for its key and default.
            for (int i = 0; i < 12; ++i)
                bag.WriteLong(kStoredColours[i].key, static_cast<int32_t>(colours[i]),
                              static_cast<int32_t>(kStoredColours[i].def));
            const std::vector<uint8_t> bytes = PictureBytes(picture_.get());
            bag.WritePicture(kStoredPicture, bytes.data(), bytes.size());
            bag.WriteBool(kStoredCenter, model_.CenterBackgroundPicture(), kStoredCenterDefault);
            bag.WriteBool(kStoredStretch, model_.StretchBackgroundPicture(), false);
            bag.WriteBool(kStoredLock, model_.LockBackgroundPicture(), false);
        });
    }

    // These properties are plain model fields, read and written without Run, so they report no
    // errors.
    bool GU() override { return model_.GU; }
    void GU(bool value) override { model_.GU = value; }
    int16_t VelikostVrstice() override { return model_.VelikostVrstice; }
    void VelikostVrstice(int16_t value) override { model_.VelikostVrstice = value; }
    int16_t ListCount() override { return model_.ListCount(); }
    int16_t Selected() override { return model_.Selected; }
    void Selected(int16_t value) override { model_.Selected = value; }
    int16_t Querying() override { return model_.Querying; }
    void Querying(int16_t value) override { model_.Querying = value; }
    int32_t PoložajZgoraj() override { return model_.PoložajZgoraj; }
    void PoložajZgoraj(int32_t value) override { model_.PoložajZgoraj = value; }
    int16_t hostLength() override { return model_.hostLength; }
    void hostLength(int16_t value) override { model_.hostLength = value; }
    bool AShowScroller() override { return model_.AShowScroller; }
    void AShowScroller(bool value) override { model_.AShowScroller = value; }
    int16_t bDrsnikMiniVišina() override { return model_.bDrsnikMiniVišina; }
    void bDrsnikMiniVišina(int16_t value) override { model_.bDrsnikMiniVišina = value; }
    bool DrsnikScale() override { return model_.DrsnikScale; }
    void DrsnikScale(bool value) override { model_.DrsnikScale = value; }
    bool MultiSelect() override { return model_.MultiSelect; }
    void MultiSelect(bool value) override { model_.MultiSelect = value; }
    int16_t NačinMultiSelect() override { return model_.NačinMultiSelect; }
    void NačinMultiSelect(int16_t value) override { model_.NačinMultiSelect = value; }
    int16_t prvaMultiSelect() override { return model_.prvaMultiSelect; }
    void prvaMultiSelect(int16_t value) override { model_.prvaMultiSelect = value; }
    bool ZačetMS() override { return model_.ZačetMS; }
    void ZačetMS(bool value) override { model_.ZačetMS = value; }
    bool NePredvajaj() override { return model_.NePredvajaj; }
    void NePredvajaj(bool value) override { model_.NePredvajaj = value; }
    int32_t SkupenČasSekund() override { return model_.SkupenČasSekund; }
    void SkupenČasSekund(int32_t value) override { model_.SkupenČasSekund = value; }
    const wchar_t* gGameType() override { return model_.gGameType.c_str(); }
    void gGameType(const wchar_t* value) override { model_.gGameType = Text(value); }
    const wchar_t* gPassWord() override { return model_.gPassWord.c_str(); }
    void gPassWord(const wchar_t* value) override { model_.gPassWord = Text(value); }
    const wchar_t* gTitle() override { return model_.gTitle.c_str(); }
    void gTitle(const wchar_t* value) override { model_.gTitle = Text(value); }
    const wchar_t* gHostName() override { return model_.gHostName.c_str(); }
    void gHostName(const wchar_t* value) override { model_.gHostName = Text(value); }
    HDC PictureData() override { return pictureData_; }
    void PictureData(HDC value) override { pictureData_ = value; }
// Expands to a getter and a setter for each name in PINBOARD_SKIN_FIELDS, each backed by the field
// of skin_ with the same name.
#define PINBOARD_SKIN_ACCESS(name)                        \
    int16_t name() override { return skin_.name; }        \
    void name(int16_t value) override { skin_.name = value; }
    PINBOARD_SKIN_FIELDS(PINBOARD_SKIN_ACCESS)
#undef PINBOARD_SKIN_ACCESS
    bool GUI_SSDrsnikScale() override { return skinScale_; }
    void GUI_SSDrsnikScale(bool value) override { skinScale_ = value; }
    bool GUI_SSVednoKaži() override { return skinAlways_; }
    void GUI_SSVednoKaži(bool value) override { skinAlways_ = value; }

private:
    ~MyFavesControl() override = default;

    // The model is told whether a picture is now held and how large it is.
    void SetPicture(Bitmap picture)
    {
        picture_ = std::move(picture);
        const SIZE size = PictureSize(picture_.get());
        model_.SetPicture(picture_.get() != nullptr, size.cx, size.cy);
    }

    // Each of the six sprites takes six skin fields in this order: width, height, x, y, then the
    // xd and yd pair.
    ScrollSkin SkinFromFields() const
    {
        auto sprite = [](int w, int h, int x, int y, int xd, int yd) { return Sprite{w, h, x, y, xd, yd}; };
        const Skin& k = skin_;
        ScrollSkin skin;
        skin.track = sprite(k.GUI_SSOzadjeŠirina, k.GUI_SSOzadjeVišina, k.GUI_SSOzadjeX, k.GUI_SSOzadjeY,
                            k.GUI_SSOzadjeXD, k.GUI_SSOzadjeYD);
        skin.thumbBody = sprite(k.GUI_SSDrsnikOzadjeŠirina, k.GUI_SSDrsnikOzadjeVišina, k.GUI_SSDrsnikOzadjeX,
                                k.GUI_SSDrsnikOzadjeY, k.GUI_SSDrsnikOzadjeXD, k.GUI_SSDrsnikOzadjeYD);
        skin.thumbTop = sprite(k.GUI_SSDrsnikGorŠirina, k.GUI_SSDrsnikGorVišina, k.GUI_SSDrsnikGorX,
                               k.GUI_SSDrsnikGorY, k.GUI_SSDrsnikGorXD, k.GUI_SSDrsnikGorYD);
        skin.thumbBottom = sprite(k.GUI_SSDrsnikDolŠirina, k.GUI_SSDrsnikDolVišina, k.GUI_SSDrsnikDolX,
                                  k.GUI_SSDrsnikDolY, k.GUI_SSDrsnikDolXD, k.GUI_SSDrsnikDolYD);
        skin.up = sprite(k.GUI_SSGorŠirina, k.GUI_SSGorVišina, k.GUI_SSGorX, k.GUI_SSGorY, k.GUI_SSGorXD,
                         k.GUI_SSGorYD);
        skin.down = sprite(k.GUI_SSDolŠirina, k.GUI_SSDolVišina, k.GUI_SSDolX, k.GUI_SSDolY, k.GUI_SSDolXD,
                           k.GUI_SSDolYD);
        return skin;
    }

    // The creator's reference; see Release.
    LONG refs_ = 1;
    HWND hwnd_ = nullptr;
    HWND tip_ = nullptr;
    std::wstring tipText_;
    __myFaves* sink_;
    FontCache fonts_;
    GdiMeasurer gdiMeasurer_;
    RowModel model_;
    std::wstring error_;
    // The row that holds the mouse, or 0 when none does.
    int pressedRow_ = 0;
    ScrollPart scrollPart_ = ScrollPart::None; // the scroller part that has the mouse
    ScrollImages scrollImages_;
    // True only around the control's own ReleaseCapture calls.
    bool releasing_ = false;
    DropTarget* dropTarget_ = nullptr;
    Bitmap picture_; // the background picture
    // The DC that GUI renders the scroll images from. It is set by the host and only stored here.
    HDC pictureData_ = nullptr;
    struct Skin {
#define PINBOARD_SKIN_FIELD(name) int16_t name = 0;
        // One int16_t for each skin name, all starting at 0.
        PINBOARD_SKIN_FIELDS(PINBOARD_SKIN_FIELD)
#undef PINBOARD_SKIN_FIELD
    } skin_;
    bool skinScale_ = false, skinAlways_ = false;
};

HRESULT STDMETHODCALLTYPE DropTarget::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    // The drop always reports success to OLE; the effect is whatever OnDrop leaves in it.
    owner_.OnDrop(data, keys, point, effect);
    return S_OK;
}

namespace {

// Messages that come before WM_NCCREATE find no object and go to DefWindowProcW.
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // Stores the MyFavesControl pointer that Create passed as lpCreateParams.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* control = reinterpret_cast<MyFavesControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!control)
        return DefWindowProcW(window, message, wParam, lParam);
    // Holding a reference over Handle lets WM_NCDESTROY release the window's reference without
    // freeing the object under this call.
    control->AddRef();
    LRESULT result = control->Handle(window, message, wParam, lParam);
    control->Release();
    return result;
}

} // namespace

bool RegisterControlClass()
{
    HINSTANCE instance = ModuleInstance();
    WNDCLASSEXW existing{sizeof existing};
    // If the class already exists in this module, registration is skipped, so repeated calls
    // succeed.
    if (GetClassInfoExW(instance, kWindowClass, &existing))
        return true;
    WNDCLASSEXW wc{sizeof wc};
    // CS_DBLCLKS is needed for the double-click messages that Handle acts on.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    return RegisterClassExW(&wc) != 0;
}

// On every failure *control is left null. On success it holds the creator's reference, which the
// caller releases.
long CreateControl(HWND parent, int left, int top, int width, int height, int id, __myFaves* sink,
                   _myFaves** control, TextMeasurer* measurer)
{
    if (!control)
        return kErrInternal;
    *control = nullptr;
    try {
        if (!RegisterControlClass())
            return kErrInternal;
        auto* created = new MyFavesControl(sink, measurer);
        // If the window cannot be made, the creator's reference is dropped before the error is
        // returned.
        if (!created->Create(parent, left, top, width, height, id)) {
            created->Release();
            return kErrInternal;
        }
        *control = created;
        return 0;
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    } catch (...) {
        return kErrInternal;
    }
}

// Precondition: control came from CreateControl, since the cast assumes a MyFavesControl.
const RowModel& ModelOf(_myFaves* control) { return static_cast<MyFavesControl*>(control)->model(); }

// A null probe makes ShiftState read the keyboard again.
void SetShiftStateProbe(ShiftStateProbe probe) { g_shiftProbe = probe; }

} // namespace pinboard
