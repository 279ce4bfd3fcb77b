// What the screenshot programs (the gallery, the views shot) share: letting a shown window
// settle, and writing what it shows to a file. Not part of any shipped program.
#pragma once

#include <windows.h>

#include <string>

namespace window {

// Runs this thread's messages for `milliseconds`.
void PumpFor(DWORD milliseconds);

// The window's client area as it is on the screen, as a 24-bit BMP file; false when the file
// could not be written.
bool SaveClientBitmap(HWND window, const std::wstring& path);

} // namespace window
