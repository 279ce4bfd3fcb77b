/*
 * Wraps the Win32 registry calls the program uses. RegGetString opens a key for reading, reads one
 * value into a fixed buffer and turns it into text. RegSetValue creates the key and writes one
 * value, and MasterServerSetting feeds a settings read to the master server parser.
 */
#include "core/registry.h"

#include "core/settings.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace core {

std::wstring RegGetString(HKEY hive, const std::wstring& keyPath, const std::wstring& valueName, RegView view)
{
    const REGSAM access = KEY_QUERY_VALUE | (view == RegView::Wow32 ? KEY_WOW64_32KEY : 0);
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, keyPath.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return kNotFound;

    constexpr DWORD kCapacity = 2048;
    // One spare character beyond the capacity the query is told about; a value larger than the
    // told size makes the query fail, which gives kNotFound.
    std::vector<BYTE> buffer((kCapacity + 1) * sizeof(wchar_t));
    DWORD type = 0;
    DWORD size = kCapacity * sizeof(wchar_t);
    const LONG status = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, buffer.data(), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return kNotFound;

    if (type == REG_DWORD) {
        if (size < 4)
            return kNotFound;
        // Assembles the four bytes low byte first, so bytes 5, 0, 0, 0 give 5, shown as "005",
        // while 1234 keeps all four digits.
        const unsigned long number = buffer[0] | buffer[1] << 8 | buffer[2] << 16 | static_cast<unsigned long>(buffer[3]) << 24;
        wchar_t text[16];
        std::swprintf(text, 16, L"%03lu", number);
        return text;
    }
    std::wstring text(reinterpret_cast<const wchar_t*>(buffer.data()), size / sizeof(wchar_t));
    // Only a last character that is zero is dropped, so a string stored without one keeps all its
    // text.
    if (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

void RegSetValue(HKEY hive, const std::wstring& keyPath, const std::wstring& valueName, DWORD type,
                 const std::wstring& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    if (type == REG_DWORD) {
        const DWORD number = static_cast<DWORD>(std::wcstol(value.c_str(), nullptr, 10));
        RegSetValueExW(key, valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    } else {
        RegSetValueExW(key, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    RegFlushKey(key);
    RegCloseKey(key);
}

MasterServerAddress MasterServerSetting()
{
    return ParseMasterServer(RegGetString(HKEY_CURRENT_USER, ParametersKey(), setting::MasterServer));
}

} // namespace core
