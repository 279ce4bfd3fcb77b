/*
 * Checks how the master-server setting text is read into a host and port, and that the program's
 * registry keys are built under whichever settings root is currently set.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

TEST(ParseMasterServer, ReadsHostAndOptionalPort)
{
    using core::MasterServerAddress;
    // Text with no usable host gives the whole default pair, as ":29000" shows. A bad or
    // out-of-range port (0, 65536, "12x") keeps the host but falls back to port 28900. Blanks
    // around the text are trimmed.
    const std::pair<const wchar_t*, MasterServerAddress> cases[] = {
        {L"", {L"hosthpc.com", 28900}},
        {L"Not Found", {L"hosthpc.com", 28900}},
        {L"127.0.0.1", {L"127.0.0.1", 28900}},
        {L"127.0.0.1:29000", {L"127.0.0.1", 29000}},
        {L" master.example:1 ", {L"master.example", 1}},
        {L"127.0.0.1:0", {L"127.0.0.1", 28900}},
        {L"127.0.0.1:65536", {L"127.0.0.1", 28900}},
        {L"127.0.0.1:12x", {L"127.0.0.1", 28900}},
        {L":29000", {L"hosthpc.com", 28900}},
        {L"bad host:29000", {L"hosthpc.com", 28900}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(core::ParseMasterServer(text), expected) << text;
}

TEST(SettingsRoot, TheProgramsKeysFollowTheRoot)
{
    const std::wstring saved = core::SettingsRoot();
    EXPECT_EQ(core::ParametersKey(), saved + L"\\brimlow\\TorvaneX\\Settings\\Parameters");
    core::SetSettingsRoot(L"Software\\Elsewhere");
    EXPECT_EQ(core::SettingsKey(), L"Software\\Elsewhere\\brimlow\\TorvaneX\\Settings");
    EXPECT_EQ(core::ParametersKey(), L"Software\\Elsewhere\\brimlow\\TorvaneX\\Settings\\Parameters");
    EXPECT_EQ(core::ColorsKey(), L"Software\\Elsewhere\\brimlow\\TorvaneX\\Settings\\Colors");
    // Every later call builds its keys from this root, so the test puts the saved one back.
    core::SetSettingsRoot(saved);
}
