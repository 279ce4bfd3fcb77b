// Creation of the popup component's class "Popup.DisplayMsg".
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace ui {

// The component from the Popup library in `folder` (with a trailing backslash), without any
// registration; nullptr when the library is not there or does not make the class.
IDispatch* CreateDisplayMsgFromFolder(const std::wstring& folder);

// The component by its registered class name. Beside the system's look-up, the current
// user's own class keys are read and their library activated directly (some systems do not
// merge them into the class root). nullptr when nothing registered makes it.
IDispatch* CreateDisplayMsgByClassName();

// The library beside the program first, the registered name second.
IDispatch* CreateDisplayMsg();

} // namespace ui
