// The program's name as it shows it (window title, balloons, labels).
#pragma once

namespace core {

inline constexpr wchar_t kProgramName[] = L"Torvane X";

} // namespace core
