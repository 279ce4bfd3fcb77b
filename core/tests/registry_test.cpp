/*
 * Tests the registry helpers against a key under HKEY_CURRENT_USER that is named after the process
 * and deleted after each test. The tests cover a missing value that reads as "Not Found" without
 * creating keys, and string round trips that create every key on the path. They also cover
 * zero-padded DWORD text, strings stored without a terminating zero and overlong values. A last
 * test checks that the settings root of a test program lies below the test root and leaves the
 * program's real key untouched.
 */
#include "core/registry.h"

#include "core/autoswitch.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test works below its own key of the throwaway prefix's current-user hive.
class Registry : public ::testing::Test {
protected:
    // The process id in the key name keeps concurrent test runs from sharing or deleting each
    // other's keys.
    const std::wstring root = L"Software\\TorvaneXTests\\Registry" + std::to_wstring(GetCurrentProcessId());
    // Deletes the root key with all its subkeys and values.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str()); }
    bool KeyExists(const std::wstring& path)
    {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
};

TEST_F(Registry, MissingValueIsNotFoundAndLeavesNoKey)
{
    // "Not Found" is what the reader returns for a missing value. Reading must not create the
    // intermediate keys.
    EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, root + L"\\A\\B", L"x"), L"Not Found");
    EXPECT_FALSE(KeyExists(root + L"\\A"));
}

TEST_F(Registry, StringRoundTripsCreatingTheWholePath)
{
    const std::wstring path = root + L"\\Settings\\Parameters";
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"splash", L"1"}, {L"empty", L""}, {L"path", L"C:\\Games\\Halo CE"}, {L"umlaut", L"Sch\u00f6n"}};
    for (auto [name, value] : cases) {
        // Both Settings and Parameters are created by the write, because neither exists
        // beforehand.
        core::RegSetValue(HKEY_CURRENT_USER, path, name, REG_SZ, value);
        EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, path, name), value) << name;
    }
}

TEST_F(Registry, DwordReadsAsUnsignedDecimalWithThreeDigits)
{
    // DWORDs are shown in decimal, zero-padded to at least three digits. Wider values are
    // unchanged up to the full unsigned 32-bit range.
    const std::pair<DWORD, const wchar_t*> cases[] = {{7, L"007"}, {1234, L"1234"}, {0xFFFFFFFFu, L"4294967295"}};
    for (auto [number, text] : cases) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, root.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
        RegCloseKey(key);
        EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, root, L"n"), text);
    }
    // With REG_DWORD, RegSetValue takes decimal text and stores a number, which reads back padded
    // as "005".
    core::RegSetValue(HKEY_CURRENT_USER, root, L"d", REG_DWORD, L"5");
    EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, root, L"d"), L"005");
}

TEST_F(Registry, StringWithoutTerminatingZeroKeepsItsLastCharacter)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, root.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t raw[] = {L'a', L'b', L'c'};
    // sizeof raw is 6 bytes with no terminating zero, so a reader that assumed one would drop the
    // 'c'.
    RegSetValueExW(key, L"raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), sizeof raw);
    RegCloseKey(key);
    EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, root, L"raw"), L"abc");
}

TEST_F(Registry, OverlongValueIsNotFound)
{
    // 5000 characters is beyond what the reader takes, so it reports "Not Found" instead of a
    // cut-off value.
    core::RegSetValue(HKEY_CURRENT_USER, root, L"long", REG_SZ, std::wstring(5000, L'x'));
    EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, root, L"long"), L"Not Found");
}

TEST(SettingsRoot, ATestProgramWritesBelowItsOwnRootOnly)
{
    const std::wstring root = core::SettingsRoot();
    // rfind with position 0 is a prefix check: the root must begin with the test root followed by
    // the test program's name.
    EXPECT_EQ(root.rfind(std::wstring(testsupport::kTestSettingsRoot) + L"\\core_win_tests-", 0), 0u) << root;
    const std::wstring realKey = std::wstring(core::kProgramSettingsRoot) + L"\\brimlow\\TorvaneX\\Settings\\Parameters";
    const std::wstring before = core::RegGetString(HKEY_CURRENT_USER, realKey, core::setting::AutoJoin);
    core::SaveAutoSwitch(core::AutoSwitchCommandOf(before == L"1" ? core::AutoSwitch::JoinOff : core::AutoSwitch::JoinOn));
    EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, root + L"\\brimlow\\TorvaneX\\Settings\\Parameters",
                                 core::setting::AutoJoin),
              before == L"1" ? L"0" : L"1");
    EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, realKey, core::setting::AutoJoin), before);
}

} // namespace
