// Pictures from files (.bmp, .jpg, .jpeg, .gif) through the system's OLE picture loader,
// as bitmaps the program owns: the favourites list's background at start-up and from its
// "Set Background" button.
#pragma once

#include "platform/window/handles.h"

#include <windows.h>

#include <string>

namespace app {

using Bitmap = winhandle::Owned<HBITMAP, winhandle::DeleteGdiObject>;

// The file as a bitmap. base::AppError 53 "File not found" when the file cannot be read,
// 481 "Invalid picture" when it holds no picture the loader knows.
Bitmap LoadPicture(const std::wstring& path);

} // namespace app
