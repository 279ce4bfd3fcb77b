// Where the main window's panels and lists go for a given client size. Twips throughout
// (1/1440 inch). No window-system header here; frmMain applies the result.
#pragma once

namespace app {

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

// The fixed bands around the views: the tab strip and address bar above, the status strip
// below, and the side column (server summary, help text, favourite editor) on the left.
inline constexpr int kTabStripHeight = 480;
inline constexpr int kAddressBarHeight = 480;
inline constexpr int kTopBand = kTabStripHeight + kAddressBarHeight;
inline constexpr int kStatusStripHeight = 450;
inline constexpr int kFixedHeight = kTopBand + kStatusStripHeight; // 1410
inline constexpr int kSideColumnWidth = 3900;
inline constexpr int kViewHeadingHeight = 480;
inline constexpr int kServersToolbarHeight = 540;

// Smallest client area the window allows: the nine tabs fit, and every panel and list,
// which keep their design sizes, is whole.
inline constexpr int kMinClientWidth = 12900;
inline constexpr int kMinViewHeight = 6000; // the tallest panel's content, the help text, ends at 5940
inline constexpr int kMinClientHeight = kFixedHeight + kMinViewHeight;

struct MainLayout {
    TwipRect PicBG;
    TwipRect picSettings;
    TwipRect PicAbout;
    TwipRect PicChat;
    TwipRect picRef;
    TwipRect picTools;
    TwipRect PicServers;
    TwipRect picFaves;
    TwipRect picFaves2;
    TwipRect picScore;
    TwipRect ListView1;
    TwipRect ListView2;
    TwipRect ListView4;
    TwipRect ListView5;
    TwipRect grdServers; // inside PicServers
    TwipRect statusStrip;
};

// The places the window is created with. The views take the reference panel's place; the
// side column, the detail lists, the favourite editor and the servers panel have sizes of
// their own, chosen so that each is whole in the smallest window.
MainLayout DesignLayout();

// The layout for a client area of the given size, from the places the controls have now
// (`before`): the reference panel follows the window, the views follow the reference panel,
// the detail lists lie on ListView5's place with ListView1's size, and the controls the
// layout does not move (ListView5, picScore) keep theirs. Sizes are clamped at zero, so a
// window smaller than the fixed bands still gets a valid (empty) layout.
MainLayout ArrangeMainLayout(int clientWidth, int clientHeight, const MainLayout& before = DesignLayout());

} // namespace app
