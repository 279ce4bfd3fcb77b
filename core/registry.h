// The program's only way into the registry: read one value as text, write one value.
// Neither reports failure: a value that cannot be read is "Not Found", a failed write is
// dropped.
#pragma once

#include <windows.h>

#include <string>

#include "core/settings.h"

namespace core {

// Which registry view to open. The game's installer is a 32-bit program, so its key under
// HKEY_LOCAL_MACHINE is read in the 32-bit view even from our 64-bit build.
enum class RegView { Native, Wow32 };

// The value's text: REG_DWORD as unsigned decimal with at least three digits ("005"),
// strings without their terminating zero. "Not Found" when the key or value is missing,
// unreadable, or longer than 2048 characters.
std::wstring RegGetString(HKEY hive, const std::wstring& keyPath, const std::wstring& valueName,
                          RegView view = RegView::Native);

// Creates the key path as needed, writes the value (type REG_SZ or REG_DWORD), flushes and
// closes the key. A REG_DWORD value is the text's 32-bit signed integer.
void RegSetValue(HKEY hive, const std::wstring& keyPath, const std::wstring& valueName, DWORD type,
                 const std::wstring& value);

} // namespace core
