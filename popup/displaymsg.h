// The creatable class DisplayMsg and its dual interface _DisplayMsg: hosts bind late, by
// name (GetIDsOfNames, then Invoke with the arguments by reference), or early, through the
// interface's own table, described by the type library carried in Popup.dll.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace popup {

// {667439D1-B55A-40C5-9102-01586D809237}, the same as kClsidText.
inline constexpr GUID CLSID_DisplayMsg = {0x667439d1, 0xb55a, 0x40c5, {0x91, 0x02, 0x01, 0x58, 0x6d, 0x80, 0x92, 0x37}};
// {6DA61A19-FF03-4819-A5A4-EE29789EC125}, the same as kInterfaceIdText.
inline constexpr IID IID__DisplayMsg = {0x6da61a19, 0xff03, 0x4819, {0xa5, 0xa4, 0xee, 0x29, 0x78, 0x9e, 0xc1, 0x25}};

// The dual interface as popup.idl declares it: IDispatch's members, then the two methods,
// every argument by reference. An early-bound caller passes every argument; a null pointer
// counts as an argument left out, and so does a null text for fontFace and Style (the type
// library records no text default for them).
class _DisplayMsg : public IDispatch {
public:
    virtual HRESULT STDMETHODCALLTYPE popUpBalloon(BSTR* Message, BSTR* title, long* Icon, VARIANT_BOOL* showClose,
                                                   short* autoCloseTime, short* fontSize, BSTR* fontFace,
                                                   VARIANT_BOOL* PutAtCurrentMousePos, short* XinPixels,
                                                   short* YinPixels, VARIANT_BOOL* Button1, BSTR* Caption1,
                                                   VARIANT_BOOL* Button2, BSTR* Caption2, VARIANT_BOOL* Button3,
                                                   BSTR* Caption3, IDispatch** FormX, VARIANT_BOOL* vbMod,
                                                   short* intBoxes, BSTR* Style) = 0;
    virtual HRESULT STDMETHODCALLTYPE DisplayAlert(IDispatch** FormX, BSTR* MessageText, long* Duration, long* Sound,
                                                   BSTR* result) = 0;

protected:
    ~_DisplayMsg() = default;
};

// A new DisplayMsg object with one reference.
_DisplayMsg* NewDisplayMsg();

// The class factory of DisplayMsg.
HRESULT GetDisplayMsgFactory(REFIID riid, void** object);

} // namespace popup
