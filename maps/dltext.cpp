/*
 * Builds the download control's message texts, and turns rate, time-left and byte figures into the
 * strings and the percentage its events carry.
 */
#include "maps/dltext.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace maps::dltext {

std::wstring OpeningFile(std::wstring_view path) { return L"Opening " + std::wstring(path) + L" For DATA Input."; }
std::wstring DownloadError(std::wstring_view url) { return std::wstring(kDownloadErrorPrefix) + std::wstring(url); }
std::wstring StatusRefused(int status) { return L"Server Answered " + std::to_wstring(status) + L", Download Terminated!"; }
std::wstring StatusRefusedError(int status) { return L"Server Answered " + std::to_wstring(status) + L"!"; }

std::wstring FormatRate(double rate)
{
    if (!std::isfinite(rate) || rate < 0)
        return {};
    if (rate <= 1023)
        return std::to_wstring(static_cast<long long>(std::nearbyint(rate))) + L" Bytes/S";
    // Rates strictly between 1023 and 1024 (such as 1023.5), and rates above 1048575, give an
    // empty text.
    if (rate < 1024 || rate > 1048575)
        return {};
    // Kilobytes are rounded to hundredths and trailing zeros are dropped. 1536 gives 150, then
    // "1.50", then "1.5 KB/S", and 2048 gives "2 KB/S".
    const double hundredths = std::nearbyint(rate / 1024 * 100);
    wchar_t text[32];
    std::swprintf(text, 32, L"%.2f", hundredths / 100);
    std::wstring shown = text;
    while (shown.back() == L'0')
        shown.pop_back();
    if (shown.back() == L'.')
        shown.pop_back();
    return shown + L" KB/S";
}

std::wstring FormatTimeLeft(double seconds)
{
    if (!std::isfinite(seconds))
        return {};
    auto whole = [](double value) { return std::to_wstring(static_cast<long long>(value)); };
    // Values between the bands, and negative ones, fall to the hour form. 59.5 gives "0 hr 1 min",
    // 125 gives "2 min 5 sec" and 7260 gives "2 hr 1 min".
    if (seconds >= 0 && seconds <= 59)
        return whole(std::round(seconds)) + L" sec";
    if (seconds >= 60 && seconds <= 3599)
        return whole(std::floor(seconds / 60)) + L" min " +
               whole(std::fmod(std::nearbyint(seconds), 60)) + L" sec";
    // Keeps the casts to long long within range.
    if (std::fabs(seconds) > 1e15)
        return {};
    return whole(std::floor(seconds / 3600)) + L" hr " + whole(std::fmod(std::nearbyint(seconds / 60), 60)) + L" min";
}

int32_t PercentDone(int64_t done, int64_t size)
{
    if (size == 0)
        return 0;
    const double percent = std::nearbyint(static_cast<double>(done) / static_cast<double>(size) * 100);
    // Clamps to the int32 range. Done 1 of size 3 gives 33.
    if (percent > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (percent < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(percent);
}

} // namespace maps::dltext
