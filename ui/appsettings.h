// The per-user application settings area: text values by application, section and key,
// kept under HKEY_CURRENT_USER in the key the Windows GUI runtime uses for it.
#pragma once

#include <string>

namespace ui {

// The area's key below the settings root (core::SettingsRoot()).
inline constexpr wchar_t kAppSettingsKey[] = L"VB and VBA Program Settings";

// The stored text, or `fallback` when the value is missing.
std::wstring GetSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                        const std::wstring& fallback);
void SaveSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                 const std::wstring& value);

// Moves the area to another key for its lifetime (tests running side by side).
class ScopedAppSettingsRoot {
public:
    explicit ScopedAppSettingsRoot(std::wstring root);
    ~ScopedAppSettingsRoot();
    ScopedAppSettingsRoot(const ScopedAppSettingsRoot&) = delete;
    ScopedAppSettingsRoot& operator=(const ScopedAppSettingsRoot&) = delete;

private:
    std::wstring previous_;
};

} // namespace ui
