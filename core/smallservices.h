// Small text helpers shared across the program (no window system involved).
#pragma once

#include <string_view>

namespace core {

// True when the text splits into four or more parts at "." (at least three dots); the
// parts themselves are not examined.
bool IsDottedAddress(std::wstring_view text);

} // namespace core
