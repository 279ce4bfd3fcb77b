/*
 * Tests that SaveTextFile replaces a file's whole content with the text plus CR LF in an 8-bit
 * code page, and raises an error numbered 75 for a folder that does not exist.
 */
#include "core/textfile.h"

#include <gtest/gtest.h>

#include "base/apperror.h"
#include "testsupport/test_support.h"

TEST(SaveTextFile, ReplacesContentAndEndsWithCrLf)
{
    testsupport::ScratchFolder folder;
    const std::wstring path = folder.file(L"page.htm");
    core::SaveTextFile(L"a much longer first text", path);
    core::SaveTextFile(L"<b>caf\u00e9</b>", path);
    // The longer first text leaves nothing behind, and é becomes the single byte 0xE9.
    EXPECT_EQ(testsupport::ReadFileBytes(path), "<b>caf\xE9</b>\r\n") << "8-bit code page, old content gone";
}

TEST(SaveTextFile, UnwritablePathRaisesAnError)
{
    try {
        core::SaveTextFile(L"x", L"C:\\no\\such\\folder\\x.txt");
        FAIL() << "no error raised";
    } catch (const base::Error& error) {
        EXPECT_EQ(base::ToAppError(error).number(), 75);
    }
}
