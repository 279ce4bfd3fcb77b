// Windows-1252, the code page mirror pages and the page converter assume. No Windows header.
#pragma once

#include <string>
#include <string_view>

namespace maps {

// The Unicode character of one Windows-1252 byte (the five unassigned bytes 129, 141, 143,
// 144 and 157 keep their own value).
wchar_t Cp1252ToUnicode(unsigned char byte);

// Bytes of a page as text.
std::wstring DecodeCp1252(std::string_view bytes);

// Text as Windows-1252 bytes; a character the code page lacks becomes "?".
std::string EncodeCp1252(std::wstring_view text);

} // namespace maps
