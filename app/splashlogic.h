// The splash window's texts and its place on the screen. No window-system header here.
#pragma once

#include <string>

namespace app {

// "Torvane X 1.0", "Pellow's Torvane  X- Version 1.0.0", "Version 1.0.0".
std::wstring SplashVersionLabel(int major, int minor);
std::wstring SplashCaption(int major, int minor, int revision);
std::wstring SplashVersionText(int major, int minor, int revision);

// Where a window starts so that it stands in the middle of the screen: the difference in
// whole twips, halved with integer division (rounding toward zero).
long CentredTwips(long screenTwips, long windowTwips);

// With the stored "splash" value: the splash is skipped only for exactly "1".
bool SplashDisabled(const std::wstring& stored);

} // namespace app
