#include "core/shellopen.h"

#include <gtest/gtest.h>

TEST(ShellOpen, ClassifiesShellResults)
{
    const struct {
        INT_PTR result;
        long number;
        const wchar_t* message;
    } cases[] = {
        {2, 53, L"File not found"},
        {11, -2147220456 + 11, L"The executable file is invalid or corrupt"},
        {29, 285, L"The file could not be opened because the DDE transaction failed. Please try again in a moment."},
        {32, 48, L"The specified dynamic-link library was not found."},
        {4, -2147220456 + 4, L"An error occurred occurred whilst trying to open or print the selected file."},
    };
    for (const auto& c : cases) {
        const core::ShellOpenFailure failure = core::ClassifyShellResult(c.result);
        EXPECT_EQ(failure.number, c.number) << c.result;
        EXPECT_EQ(failure.message, c.message) << c.result;
        EXPECT_TRUE(failure.source.ends_with(L".GShell"));
    }
}

TEST(ShellOpen, MissingFileFailsWithAReport)
{
    core::ShellOpenFailure failure;
    EXPECT_FALSE(core::ShellOpen(L"C:\\no\\such\\folder\\page.htm", 10, L"", L"", L"open", nullptr, &failure));
    EXPECT_NE(failure.number, 0);
    EXPECT_FALSE(failure.message.empty());
}
