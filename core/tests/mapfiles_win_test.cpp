/*
 * Checks MapFileExists against real files and folders built in a scratch folder. A plain file in
 * the maps folder counts, and a folder, wildcards, trailing dots or spaces, paths leading out of
 * maps, and a device name do not. A second test shows that a game folder the helpers don't know is
 * refused before any lookup, even when the current folder holds a matching map.
 */
#include "core/mapfiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "testsupport/test_support.h"

namespace {

void WriteFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only the path length is streamed on failure; a long path is the usual reason creation fails
    // here.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path.size();
    CloseHandle(file);
}

TEST(MapFileExists, LooksForExactlyThatFileInTheMapsFolder)
{
    testsupport::ScratchFolder scratch;
    // The scratch path ends in a separator, which is dropped here so the game folder looks like
    // one a user would give.
    const std::wstring game = scratch.path().substr(0, scratch.path().size() - 1);
    ASSERT_TRUE(CreateDirectoryW((game + L"\\maps").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((game + L"\\maps\\folder.map").c_str(), nullptr));
    WriteFile(game + L"\\maps\\ctf1.map");
    WriteFile(game + L"\\outside.map");

    EXPECT_TRUE(core::MapFileExists(game, L"ctf1.map"));
    for (auto name : {L"ctf2.map", L"ctf?.map", L"ctf*.map", L"*.map", L"ctf1.map.", L"ctf1.map ",
                      L"folder.map", L"..\\outside.map", L"../outside.map", L"nul"})
        EXPECT_FALSE(core::MapFileExists(game, name)) << name;
}

TEST(MapFileExists, UnknownGameFolderIsNeverLookedUp)
{
    // "Not Found" and the empty text would be folders relative to the current one; a map
    // standing there must not count.
    testsupport::ScratchFolder scratch;
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    // Switching the current folder makes a relative "Not Found\maps\ctf1.map" really exist, so a
    // lookup that wrongly ran would find it.
    ASSERT_TRUE(SetCurrentDirectoryW(scratch.path().c_str()));
    CreateDirectoryW(L"Not Found", nullptr);
    CreateDirectoryW(L"Not Found\\maps", nullptr);
    WriteFile(scratch.path() + L"Not Found\\maps\\ctf1.map");

    EXPECT_FALSE(core::MapFileExists(L"Not Found", L"ctf1.map"));
    EXPECT_FALSE(core::MapFileExists(L"", L"ctf1.map"));
    // Restores the process's current folder so later tests resolve relative paths as before.
    SetCurrentDirectoryW(before);
}

} // namespace
