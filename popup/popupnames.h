// Names and numbers of the Popup component that its hosts and its tests share.
// No window-system header here.
#pragma once

namespace popup {

// Class name for creation, and the class identifier it is registered under.
inline constexpr wchar_t kProgId[] = L"Popup.DisplayMsg";
inline constexpr wchar_t kClsidText[] = L"{667439D1-B55A-40C5-9102-01586D809237}";
inline constexpr wchar_t kLibraryFile[] = L"Popup.dll";
// The type library carried in Popup.dll (resource 1) and its dispatch interface.
inline constexpr wchar_t kLibIdText[] = L"{D652C5FC-C8C9-4BFC-97CD-F7BC45B2FEC5}";
inline constexpr wchar_t kInterfaceIdText[] = L"{6DA61A19-FF03-4819-A5A4-EE29789EC125}";
inline constexpr wchar_t kTypeLibVersion[] = L"2.0";
inline constexpr wchar_t kTypeLibHelp[] = L"Msgbox Popup ";

// Dispatch identifiers of the two methods, in the interface's order.
inline constexpr long kDispIdPopUpBalloon = 1;
inline constexpr long kDispIdDisplayAlert = 2;

// The balloon window's class and the identifiers of its controls.
inline constexpr wchar_t kBalloonClass[] = L"frmBalloon";
inline constexpr wchar_t kAlertClass[] = L"frmChimeStyle";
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
