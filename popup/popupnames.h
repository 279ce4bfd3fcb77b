// Names and numbers of the Popup component that its hosts and its tests share.
// No window-system header here.
#pragma once

namespace popup {

// Class name for creation, and the class identifier it is registered under.
inline constexpr wchar_t kProgId[] = L"Popup.DisplayMsg";
inline constexpr wchar_t kClsidText[] = L"{667439D1-B55A-40C5-9102-01586D809237}";
inline constexpr wchar_t kLibraryFile[] = L"Popup.dll";

// Dispatch identifiers of the two methods, in the interface's order.
inline constexpr long kDispIdPopUpBalloon = 1;
inline constexpr long kDispIdDisplayAlert = 2;

// The balloon window's class and the identifiers of its controls.
inline constexpr wchar_t kBalloonClass[] = L"frmBalloon";
inline constexpr int kIdCmdOK = 1;
inline constexpr int kIdCmdYes = 2;
inline constexpr int kIdCmdNo = 3;
inline constexpr int kIdTxtInput = 11;
inline constexpr int kIdTxtInput2 = 12;

// The host's answer methods and the answer of a balloon that closed without a button.
inline constexpr wchar_t kMsgBack[] = L"MsgBack";
inline constexpr wchar_t kInputBack[] = L"InputBack";
inline constexpr wchar_t kMiscEv[] = L"MiscEv";

// IconType.
inline constexpr int vbExclamation = 48;
inline constexpr int vbCritical = 16;
inline constexpr int vbInformation = 64;
inline constexpr int vbNone = 0;

} // namespace popup
