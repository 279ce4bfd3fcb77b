// The balloon's push buttons: image buttons with a white face and "Tahoma" 8.25 points.
// A click is posted to the parent as WM_COMMAND/BN_CLICKED, so the balloon may close (and
// drop its buttons) from its own message rather than from inside the button's handler.
#pragma once

#include "imagebutton/rbbuttons.h"

#include <windows.h>

#include <memory>
#include <string>

namespace popup {

// A hidden 57 x 19 pixel button on `parent`.
std::unique_ptr<imagebutton::rbButtons_H> CreateBalloonButton(HWND parent, int id, const std::wstring& caption);

// The image button keeps its caption 4 pixels below the top and 5 above the bottom; the
// layout's 19 pixels are too few for a line of "Tahoma" 8.25 points, so the button grows
// (downwards) to its caption's line height plus those margins.
int BalloonButtonHeight(const imagebutton::rbButtons_H& button, int layoutHeight);
// The line height of the button's caption font (0 when it cannot be measured).
int BalloonButtonTextHeight(const imagebutton::rbButtons_H& button);

} // namespace popup
