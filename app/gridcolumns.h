// The keys of the server grid's columns; the grid is read and written by key. No
// window-system header here.
#pragma once

namespace app::column {

inline constexpr wchar_t Name[] = L"cName";
inline constexpr wchar_t Ping[] = L"cPing";
inline constexpr wchar_t IP[] = L"cIP";
inline constexpr wchar_t Port[] = L"cPort";
inline constexpr wchar_t Map[] = L"cMap";
inline constexpr wchar_t Players[] = L"cPlayers";
inline constexpr wchar_t GameType[] = L"cGameType";
inline constexpr wchar_t Password[] = L"cPassword";

} // namespace app::column
