#include "core/smallservices.h"

#include <algorithm>

namespace core {

bool IsDottedAddress(std::wstring_view text)
{
    return std::count(text.begin(), text.end(), L'.') >= 3;
}

} // namespace core
