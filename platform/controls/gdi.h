// Small window-system helpers shared by the custom controls.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/controls/properties.h"

namespace controls {

// A colour number as drawn: &H800000nn becomes system colour nn, others are taken as is.
COLORREF ResolveColour(uint32_t colour);

// The screen's dots per inch (96 when it cannot be read).
int ScreenDpiX();
int ScreenDpiY();

// A logical font for a stored font: height from the size in points at the screen's DPI
// (or `dpiY`), the face name cut to fit LF_FACESIZE with its terminating zero.
LOGFONTW MakeLogFont(const FontDesc& font, int dpiY = 0);
// Convenience: CreateFontIndirectW(MakeLogFont(...)); the caller deletes it.
HFONT CreateFontFor(const FontDesc& font, int dpiY = 0);

// The system cursor a control's MousePointer (1 to 15) names; null for 0 (the window's own
// cursor), for 99 (custom: the control's MouseIcon) and for values without a cursor.
HCURSOR CursorForPointer(long mousePointer);

} // namespace controls
