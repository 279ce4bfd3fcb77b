// Text that crosses to 8-bit bytes (datagrams, list files, exported pages) travels in the
// system's ANSI code page.
#pragma once

#include <string>

namespace core {

std::wstring FromCodePage(const std::string& bytes);
std::string ToCodePage(const std::wstring& text);

} // namespace core
