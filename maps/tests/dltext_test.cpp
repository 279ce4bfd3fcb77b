/*
 * Checks the text and number helpers used for download progress. FormatRate and FormatTimeLeft
 * turn rates and seconds into display text, and give empty text outside the handled range or for
 * NaN and infinity. PercentDone gives a rounded percent that can exceed 100. The status texts are
 * expected word for word.
 */
#include "maps/dltext.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace maps::dltext;

TEST(DownloadFigures, RateText)
{
    const struct {
        double rate;
        std::wstring text;
    } cases[] = {
        {512.4, L"512 Bytes/S"}, {1536, L"1.5 KB/S"}, {0, L"0 Bytes/S"}, {512.5, L"512 Bytes/S"},
        {1023, L"1023 Bytes/S"}, {1024, L"1 KB/S"}, {1234.5, L"1.21 KB/S"}, {1048575, L"1024 KB/S"},
        {1023.5, L""}, {1048576, L""}, {-1, L""}, {std::numeric_limits<double>::quiet_NaN(), L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRate(c.rate), c.text) << c.rate;
}

TEST(DownloadFigures, TimeLeftText)
{
    // Dividing by zero gives infinity, the time left when the rate is zero, which must give empty
    // text.
    const double noRate = 100.0 / 0.0;
    const struct {
        double seconds;
        std::wstring text;
    } cases[] = {
        {45, L"45 sec"}, {0, L"0 sec"}, {44.5, L"45 sec"}, {59, L"59 sec"}, {60, L"1 min 0 sec"},
        {125, L"2 min 5 sec"}, {3599, L"59 min 59 sec"}, {7260, L"2 hr 1 min"}, {3600, L"1 hr 0 min"},
        {noRate, L""}, {std::numeric_limits<double>::quiet_NaN(), L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTimeLeft(c.seconds), c.text) << c.seconds;
}

TEST(DownloadFigures, PercentDone)
{
    EXPECT_EQ(PercentDone(0, 0), 0);
    EXPECT_EQ(PercentDone(500, 0), 0) << "no size announced";
    EXPECT_EQ(PercentDone(50, 100), 50);
    // 1 of 200 is 0.5 and rounds to 0; 3 of 200 is 1.5 and rounds to 2, so halves go to the even
    // value.
    EXPECT_EQ(PercentDone(1, 200), 0) << "half to even";
    EXPECT_EQ(PercentDone(3, 200), 2);
    EXPECT_EQ(PercentDone(150, 100), 150);
    // 64 MiB of 64 MiB must give 100.
    EXPECT_EQ(PercentDone(int64_t{64} << 20, int64_t{64} << 20), 100);
}

TEST(DownloadTexts, StatusesNamedInTheTableStyle)
{
    EXPECT_EQ(OpeningFile(L"C:\\brim.tmp"), L"Opening C:\\brim.tmp For DATA Input.");
    EXPECT_EQ(DownloadError(L"http://m/a.zip"), L"Error Downloading File from : http://m/a.zip");
    EXPECT_EQ(StatusRefused(500), L"Server Answered 500, Download Terminated!");
    EXPECT_EQ(StatusRefusedError(302), L"Server Answered 302!");
}

} // namespace
