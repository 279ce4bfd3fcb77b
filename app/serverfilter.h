// The server list's filter ("Hide Empty / Full / Locked Servers"): which rows it hides, told
// from a row's player text ("count/maximum") and password text. No window-system header.
#pragma once

#include <string_view>

namespace app {

// "Yes" in the password column.
bool IsLockedServer(std::wstring_view password);
// Nobody playing: the count before "/" is 0.
bool IsEmptyServer(std::wstring_view players);
// The count reaches a known maximum above 0, whatever that maximum is.
bool IsFullServer(std::wstring_view players);

} // namespace app
