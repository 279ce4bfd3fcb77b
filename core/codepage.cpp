/*
 * Converts between wide text and the system ANSI code page, calling each Windows conversion twice:
 * first for the output length, then to fill a string of that size. ToCodePageWhole spots a lossy
 * conversion by reading its bytes back.
 */
#include "core/codepage.h"

#include <windows.h>

namespace core {

std::wstring FromCodePage(const std::string& bytes)
{
    // Empty input returns at once, before the size query.
    if (bytes.empty())
        return {};
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

std::string ToCodePage(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::optional<std::string> ToCodePageWhole(const std::wstring& text)
{
    // Read back: a character the code page lacks comes back as another one.
    std::string bytes = ToCodePage(text);
    if (FromCodePage(bytes) != text)
        return std::nullopt;
    return bytes;
}

} // namespace core
