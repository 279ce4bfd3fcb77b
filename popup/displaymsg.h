// The creatable class DisplayMsg and its dispatch interface, written by hand: callers bind
// late, by name (GetIDsOfNames, then Invoke with the arguments by reference).
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace popup {

// {667439D1-B55A-40C5-9102-01586D809237}, the same as kClsidText.
inline constexpr GUID CLSID_DisplayMsg = {0x667439d1, 0xb55a, 0x40c5, {0x91, 0x02, 0x01, 0x58, 0x6d, 0x80, 0x92, 0x37}};

// A new DisplayMsg object with one reference.
IDispatch* NewDisplayMsg();

// The class factory of DisplayMsg.
HRESULT GetDisplayMsgFactory(REFIID riid, void** object);

} // namespace popup
