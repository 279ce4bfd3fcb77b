/*
 * Builds the splash screen's texts from version numbers, and computes a centring offset in twips.
 * For example, 2, 1, 7 gives "Version 2.1.7".
 */
#include "app/splashlogic.h"

namespace app {

namespace {
std::wstring Dotted(int major, int minor) { return std::to_wstring(major) + L"." + std::to_wstring(minor); }
} // namespace

std::wstring SplashVersionLabel(int major, int minor) { return L"Torvane X " + Dotted(major, minor); }

std::wstring SplashVersionText(int major, int minor, int revision)
{
    return L"Version " + Dotted(major, minor) + L"." + std::to_wstring(revision);
}

std::wstring SplashCaption(int major, int minor, int revision)
{
    return L"Pellow's Torvane  X- " + SplashVersionText(major, minor, revision);
}

// Halves the free space with integer division; for example, 15360 and 6000 give 4680.
long CentredTwips(long screenTwips, long windowTwips) { return (screenTwips - windowTwips) / 2; }

bool SplashDisabled(const std::wstring& stored) { return stored == L"1"; }

} // namespace app
