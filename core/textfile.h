// Writing a small text file in one go (exports, generated pages).
#pragma once

#include <string>

namespace core {

// Creates or replaces `path` with `text` followed by CR LF, in the system's 8-bit code
// page. Throws base::Error (Fault::FileAccess) when it cannot be opened or written.
void SaveTextFile(const std::wstring& text, const std::wstring& path);

} // namespace core
