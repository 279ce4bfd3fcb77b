// OLE drops on the button's window, passed on to the host as OLEDragOver and OLEDragDrop.
#include <windowsx.h>

#include "imagebutton/rbbuttons.h"
#include "platform/com/object.h"

namespace imagebutton {

namespace {

// Maps the OLE key state to the host's mouse-button mask: left 1, right 2, middle 4. Left and
// middle held together give 1 | 4 = 5.
int ButtonsOf(DWORD keys)
{
    return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) | ((keys & MK_MBUTTON) ? 4 : 0);
}

// Maps the OLE key state to the host's shift mask: Shift 1, Ctrl 2, Alt 4. Shift with Alt gives 5.
int ShiftOf(DWORD keys)
{
    return ((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) | ((keys & MK_ALT) ? 4 : 0);
}

} // namespace

// The window's IDropTarget. It keeps a reference to the dragged data object from DragEnter until
// DragLeave or Drop. It also keeps the last keys and point, because OLE calls DragLeave without
// them. The host's state argument is 0 on enter, 2 on over and 1 on leave.
class rbDropTarget final : public com::Object<IDropTarget, IID_IDropTarget> {
public:
    explicit rbDropTarget(rbButtons_H& owner) : owner_(&owner) {}
    // The button is going: later calls from OLE find no one to tell.
    void detach() { owner_ = nullptr; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override
    {
        // DragOver and DragLeave receive no data object, so the one from DragEnter is held here
        // for them.
        hold(data);
        keys_ = keys;
        point_ = point;
        return answer(effect, [&](DWORD offered) { return owner_->oleDragOver(data_, keys, point, offered, 0); });
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override
    {
        keys_ = keys;
        point_ = point;
        return answer(effect, [&](DWORD offered) { return owner_->oleDragOver(data_, keys, point, offered, 2); });
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        // DragLeave has no effect out-parameter. A local takes the host's answer, which is then
        // dropped.
        DWORD none = DROPEFFECT_NONE;
        answer(&none, [&](DWORD offered) { return owner_->oleDragOver(data_, keys_, point_, offered, 1); });
        hold(nullptr);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override
    {
        // Drop ends the drag, and OLE sends no DragLeave after it. The data object is released
        // here instead.
        hold(data);
        answer(effect, [&](DWORD offered) { return owner_->oleDragDrop(data_, keys, point, offered); });
        hold(nullptr);
        return S_OK;
    }

private:
    ~rbDropTarget() { hold(nullptr); }
    // The new object is AddRef'd before the old one is released. Holding the same object again
    // therefore never drops its last reference.
    void hold(IDataObject* data)
    {
        if (data)
            data->AddRef();
        if (data_)
            data_->Release();
        data_ = data;
    }
    template <typename Raise>
    HRESULT answer(DWORD* effect, Raise raise)
    {
        // OLE may pass a null effect pointer. The host is then offered DROPEFFECT_NONE and nothing
        // is written back.
        const DWORD offered = effect ? *effect : DROPEFFECT_NONE;
        // Once detached, the host is not called and every request is refused with DROPEFFECT_NONE.
        const DWORD taken = owner_ ? raise(offered) : DROPEFFECT_NONE;
        if (effect)
            *effect = taken;
        // Always S_OK. A refusal is expressed only through the effect.
        return S_OK;
    }

    // Not owned. It is cleared by detach, so calls that arrive after the button has gone reach no
    // one.
    rbButtons_H* owner_;
    IDataObject* data_ = nullptr;
    DWORD keys_ = 0;
    POINTL point_{};
};

void rbButtons_H::registerDropTarget()
{
    // If allocation fails, the window simply takes no drops.
    auto* target = new (std::nothrow) rbDropTarget(*this);
    if (!target)
        return;
    // Fails while the thread has not initialised OLE: the window then takes no drops.
    if (FAILED(RegisterDragDrop(window_, target))) {
        // Detach before dropping this function's reference, in case OLE still holds one of its
        // own.
        target->detach();
        target->Release();
        return;
    }
    // The window keeps this reference until revokeDropTarget.
    dropTarget_ = target;
}

void rbButtons_H::revokeDropTarget()
{
    if (!dropTarget_)
        return;
    // Revoke first so OLE stops calling in, then detach for any reference OLE still keeps, then
    // release the button's own reference.
    RevokeDragDrop(window_);
    static_cast<rbDropTarget*>(dropTarget_)->detach();
    dropTarget_->Release();
    dropTarget_ = nullptr;
}

namespace {

// Raises an OLE event with the host's arguments: the effect offered (the host may change it),
// the mouse buttons and shift keys held, and the point in the window's client area.
template <typename Raise>
DWORD RaiseOleEvent(HWND window, DWORD keys, POINTL point, DWORD effect, Raise raise)
{
    // OLE gives IDropTarget points in screen coordinates. The host expects client coordinates,
    // passed as floats.
    POINT client{point.x, point.y};
    ScreenToClient(window, &client);
    // The host may rewrite this value. What it leaves becomes the drop effect returned to OLE.
    long answer = static_cast<long>(effect);
    int button = ButtonsOf(keys), shift = ShiftOf(keys);
    float x = static_cast<float>(client.x), y = static_cast<float>(client.y);
    raise(answer, button, shift, x, y);
    return static_cast<DWORD>(answer);
}

} // namespace

DWORD rbButtons_H::oleDragOver(IDataObject* data, DWORD keys, POINTL point, DWORD effect, int state)
{
    // With no handler, every drag is refused.
    if (!events.OLEDragOver)
        return DROPEFFECT_NONE;
    return RaiseOleEvent(window_, keys, point, effect, [&](long& answer, int& button, int& shift, float& x, float& y) {
        events.OLEDragOver(data, answer, button, shift, x, y, state);
    });
}

DWORD rbButtons_H::oleDragDrop(IDataObject* data, DWORD keys, POINTL point, DWORD effect)
{
    if (!events.OLEDragDrop)
        return DROPEFFECT_NONE;
    return RaiseOleEvent(window_, keys, point, effect, [&](long& answer, int& button, int& shift, float& x, float& y) {
        events.OLEDragDrop(data, answer, button, shift, x, y);
    });
}

} // namespace imagebutton
