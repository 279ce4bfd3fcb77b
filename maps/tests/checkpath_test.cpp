/*
 * Checks that maps::CheckPath creates every missing folder level and returns true when the path
 * ends up a folder. It also checks that it returns false when a file stands in the way or the path
 * is empty. Each test works under a scratch folder and removes the folders it made, deepest first.
 */
#include "maps/checkpath.h"

#include "testsupport/test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

bool IsFolder(const std::wstring& path)
{
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(CheckPath, CreatesEveryMissingLevel)
{
    testsupport::ScratchFolder scratch;
    const std::wstring deep = scratch.file(L"one\\two\\three");
    EXPECT_TRUE(maps::CheckPath(deep));
    EXPECT_TRUE(IsFolder(deep));
    // Calling again on an existing folder must still succeed; so must a trailing or doubled
    // backslash.
    EXPECT_TRUE(maps::CheckPath(deep)) << "an existing folder";
    EXPECT_TRUE(maps::CheckPath(deep + L"\\")) << "a trailing backslash";
    EXPECT_TRUE(maps::CheckPath(scratch.file(L"four\\\\five\\\\"))) << "doubled backslashes";
    EXPECT_TRUE(IsFolder(scratch.file(L"four\\five")));
    RemoveDirectoryW(scratch.file(L"four\\five").c_str());
    RemoveDirectoryW(scratch.file(L"four").c_str());
    RemoveDirectoryW(deep.c_str());
    RemoveDirectoryW(scratch.file(L"one\\two").c_str());
    RemoveDirectoryW(scratch.file(L"one").c_str());
}

TEST(CheckPath, FileInTheWayOrBadDriveGivesFalse)
{
    testsupport::ScratchFolder scratch;
    const std::wstring file = scratch.file(L"temp");
    // An empty file is created and closed at once, so that it blocks the folder path by name
    // alone.
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    EXPECT_FALSE(maps::CheckPath(file));
    EXPECT_FALSE(maps::CheckPath(file + L"\\below"));
    EXPECT_FALSE(maps::CheckPath(L""));
    DeleteFileW(file.c_str());
}

TEST(CheckPath, NamesOutsideTheAnsiCodePage)
{
    testsupport::ScratchFolder scratch;
    // The folder names are Cyrillic and CJK characters, which the ANSI code page cannot hold, so
    // the folders must be created through the wide-character calls.
    const std::wstring folder = scratch.file(L"\u041A\u0430\u0440\u0442\u044B\\\u5730\u56FE");
    EXPECT_TRUE(maps::CheckPath(folder));
    EXPECT_TRUE(IsFolder(folder));
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW(scratch.file(L"\u041A\u0430\u0440\u0442\u044B").c_str());
}

} // namespace
