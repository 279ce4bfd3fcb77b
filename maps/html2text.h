// HTML page to plain text, as the map search reads a mirror's index page: one forward scan
// with a few mode flags, a small tag table and an entity decoder. No Windows header.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace maps {

// Turns `html` into text with CR LF line breaks. When `outputPath` is not empty the text,
// followed by a line break, is also written there in Windows-1252 (failures ignored).
// `pumpMessages` (may be empty) is called every few hundred positions so a window stays
// responsive during a long page; it returns false when the program is closing, which ends
// the conversion with the text built so far.
std::wstring HTML2Text(std::wstring_view html, const std::wstring& outputPath,
                       const std::function<bool()>& pumpMessages = {});

// The text of one character reference, given its name without "&" and ";"; empty for a
// name it does not know.
std::wstring DecodeHtmlEntity(std::wstring_view name);

// `text` without its spaces (code 32).
std::wstring RemoveSpaces(std::wstring_view text);

// Equal character for character, case included.
bool StrEqualBinary(std::wstring_view a, std::wstring_view b);

} // namespace maps
