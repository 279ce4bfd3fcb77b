// The control behind the interface: its window, its row model and its input. Linked into
// Pinboard.dll; tests link it directly to reach the model and the input seams.
#pragma once

#include <windows.h>

#include "pinboard/pinboard.h"
#include "pinboard/rowmodel.h"

namespace pinboard {

// Registers the window class in the module that holds this code (once).
bool RegisterControlClass();

// As CreateMyFaves; `measurer` replaces the real fonts' widths (tests), and must outlive
// the control.
long CreateControl(HWND parent, int left, int top, int width, int height, int id, __myFaves* sink,
                   _myFaves** control, TextMeasurer* measurer = nullptr);

// The row model of a control made here, for tests.
const RowModel& ModelOf(_myFaves* control);

// The Shift state the key handlers see (1 Shift, 2 Ctrl, 4 Alt, summed). By default the
// keyboard's state when the key message was sent; tests install their own, since posted
// key messages do not change it. nullptr restores the default.
using ShiftStateProbe = int (*)();
void SetShiftStateProbe(ShiftStateProbe probe);

} // namespace pinboard
