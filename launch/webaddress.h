// The program's web address, written into the mIRC announcements and the HTML exports.
#pragma once

namespace launch {

inline constexpr wchar_t kWebAddress[] = L"http://torvanex.example/";

} // namespace launch
