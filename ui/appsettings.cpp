#include "ui/appsettings.h"

#include <windows.h>

#include "core/registry.h"

namespace ui {

namespace {
std::wstring& Root()
{
    static std::wstring root = kAppSettingsRoot;
    return root;
}

std::wstring SectionKey(const std::wstring& app, const std::wstring& section)
{
    return Root() + L"\\" + app + L"\\" + section;
}
} // namespace

ScopedAppSettingsRoot::ScopedAppSettingsRoot(std::wstring root) : previous_(std::move(root)) { std::swap(previous_, Root()); }
ScopedAppSettingsRoot::~ScopedAppSettingsRoot() { Root() = previous_; }

std::wstring GetSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                        const std::wstring& fallback)
{
    HKEY handle;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(app, section).c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return fallback;
    const bool present = RegQueryValueExW(handle, key.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(handle);
    if (!present)
        return fallback;
    return core::RegGetString(HKEY_CURRENT_USER, SectionKey(app, section), key);
}

void SaveSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                 const std::wstring& value)
{
    core::RegSetValue(HKEY_CURRENT_USER, SectionKey(app, section), key, REG_SZ, value);
}

} // namespace ui
