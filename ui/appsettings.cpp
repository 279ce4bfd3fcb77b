/*
 * Reads and writes per-user text settings under HKEY_CURRENT_USER at <root>\<app>\<section>, one
 * value per key. The root is the settings root plus kAppSettingsKey, unless a
 * ScopedAppSettingsRoot has moved it. The moved root is one function-local string shared by every
 * call in the process.
 */
#include "ui/appsettings.h"

#include <windows.h>

#include "core/registry.h"
#include "core/settings.h"

namespace ui {

namespace {
// A test's own key for the area; empty: the area below the settings root.
std::wstring& Moved()
{
    static std::wstring root;
    return root;
}

std::wstring SectionKey(const std::wstring& app, const std::wstring& section)
{
    // An empty moved root means none is set, so the area cannot be moved to an empty key. For
    // example, root R, app "A" and section "S" give R\VB and VBA Program Settings\A\S.
    const std::wstring root = Moved().empty() ? core::SettingsRoot() + L"\\" + kAppSettingsKey : Moved();
    return root + L"\\" + app + L"\\" + section;
}
} // namespace

// Swaps the new root in and keeps the previous one, so nested scopes restore in reverse order as
// they are destroyed.
ScopedAppSettingsRoot::ScopedAppSettingsRoot(std::wstring root) : previous_(std::move(root)) { std::swap(previous_, Moved()); }
ScopedAppSettingsRoot::~ScopedAppSettingsRoot() { Moved() = previous_; }

std::wstring GetSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                        const std::wstring& fallback)
{
    HKEY handle;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(app, section).c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return fallback;
    // This only tests that the value exists. A missing key or value gives fallback, and a present
    // value is then read through RegGetString.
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
