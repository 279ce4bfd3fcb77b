// The browser's information balloons.
#pragma once

#include <cstdint>
#include <string>

namespace ui::modPopups {

// Raises an information balloon (title "Torvane X" when `title` is empty) through the popup
// component and returns once it has closed, dispatching window messages meanwhile. A
// button's answer other than "MiscEv" is shown in a message box. The two numbers are not used.
void ShowPopup(const std::wstring& message, const std::wstring& title, std::int16_t unused1 = 0,
               std::int16_t unused2 = 0);

} // namespace ui::modPopups
