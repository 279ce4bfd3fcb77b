// Text that crosses to 8-bit bytes (datagrams, list files, exported pages) travels in the
// system's ANSI code page.
#pragma once

#include <optional>
#include <string>

namespace core {

std::wstring FromCodePage(const std::string& bytes);
std::string ToCodePage(const std::wstring& text);
// The text's bytes in the code page, or nothing when the code page cannot carry one of its
// characters (ToCodePage would give "?" or a look-alike for it).
std::optional<std::string> ToCodePageWhole(const std::wstring& text);

} // namespace core
