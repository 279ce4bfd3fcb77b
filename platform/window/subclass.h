// Hooking a window's messages, the way SetWindowSubclass does (same procedure shape, same
// order: the hook set last runs first, DefSubclass passes a message on), but the hooks of a
// window are found in this thread's own table. Under Wine every message to a window hooked
// with SetWindowSubclass costs a window-property look-up in the Wine server, twice per hook;
// a list view filled with a thousand items then spends most of its time there.
//
// A window is hooked and unhooked from its own thread. The hooks go when the window is
// destroyed (after WM_NCDESTROY), as with SetWindowSubclass.
#pragma once

#include <windows.h>

namespace window {

using SubclassProc = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR data);

// Adds the hook (proc, id); when the window already has it, only its data changes.
bool SetSubclass(HWND window, SubclassProc proc, UINT_PTR id, DWORD_PTR data);
// Takes the hook (proc, id) off; false when the window does not have it.
bool RemoveSubclass(HWND window, SubclassProc proc, UINT_PTR id);
// From inside a hook: the next hook, or the window's own procedure after the last.
LRESULT DefSubclass(HWND window, UINT message, WPARAM w, LPARAM l);

} // namespace window
