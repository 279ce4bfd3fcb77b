/*
 * Unit tests for the map-file helpers: a game folder's maps folder ends in a backslash, which
 * folder texts count as known, and which names are accepted as a single file name that the system
 * would look up exactly as written.
 */
#include "core/mapfiles.h"

#include <gtest/gtest.h>

namespace {

TEST(MapFiles, GameFolderAndMapsFolder)
{
    EXPECT_EQ(core::MapsFolder(L"C:\\Games\\Halo"), L"C:\\Games\\Halo\\maps\\");
    EXPECT_TRUE(core::IsKnownGameFolder(L"C:\\Games\\Halo"));
    EXPECT_FALSE(core::IsKnownGameFolder(L"Not Found"));
    EXPECT_FALSE(core::IsKnownGameFolder(L""));
}

TEST(MapFiles, ExactFileNames)
{
    // con1.map passes while CON, nul.map, lpt3.map and com².map fail, so the device check must
    // match the device name itself and not every name that starts with it.
    for (auto name : {L"ctf1.map", L"Danger Canyon.map", L"x", L"map (v1.2).map", L"a..b.map", L"con1.map"})
        EXPECT_TRUE(core::IsExactFileName(name)) << name;
    // Folder parts, drives, wildcards, what the system would trim, devices.
    for (auto name : {L"", L".", L"..", L"..\\ctf1.map", L"maps/ctf1.map", L"c:ctf1.map", L"ctf?.map",
                      L"ctf*.map", L"ctf1.map.", L"ctf1.map ", L"a\"b", L"a<b", L"a|b", L"a\tb", L"nul.map",
                      L"CON", L"lpt3.map", L"com\u00b2.map"})
        EXPECT_FALSE(core::IsExactFileName(name)) << name;
    // A name of 256 characters is refused, so the accepted length stops at 255 or below.
    EXPECT_FALSE(core::IsExactFileName(std::wstring(256, L'a')));
}

} // namespace
