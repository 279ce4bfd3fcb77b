#include "app/layout.h"

#include <algorithm>

namespace app {

namespace {
int AtLeastZero(int value) { return std::max(value, 0); }

// The design sizes: what fits beside the side column and under the view heading of the
// smallest window.
constexpr int kViewMargin = 120;
constexpr int kDesignViewWidth = kMinClientWidth - kSideColumnWidth; // 9000
constexpr int kDetailListWidth = kDesignViewWidth - 2 * kViewMargin;
constexpr int kDetailListHeight = kMinViewHeight - kViewHeadingHeight - kViewMargin;
constexpr int kFaveEditorHeight = 5160;
} // namespace

MainLayout DesignLayout()
{
    MainLayout l;
    l.PicBG = {kSideColumnWidth, kTopBand, kDesignViewWidth, kMinViewHeight};
    l.picScore = {0, kTopBand, kSideColumnWidth, kMinViewHeight};
    l.ListView5 = {l.PicBG.left + kViewMargin, l.PicBG.top + kViewHeadingHeight, kDetailListWidth, kDetailListHeight};
    l.ListView1 = l.ListView2 = l.ListView4 = l.ListView5;
    l.picSettings = l.PicChat = l.picFaves = l.PicBG;
    l.PicAbout = {l.PicBG.left, l.PicBG.top, kMinClientWidth, l.PicBG.height};
    l.picRef = {l.picScore.left, l.picScore.top, l.PicBG.width, l.PicBG.height};
    l.picTools = {0, l.PicBG.top, kMinClientWidth, l.PicBG.height};
    l.PicServers = l.PicBG;
    l.picFaves2 = {l.picScore.left, l.picScore.top, kSideColumnWidth, kFaveEditorHeight};
    l.grdServers = {0, kServersToolbarHeight, l.PicServers.width, l.PicServers.height - kServersToolbarHeight};
    l.statusStrip = {0, kMinClientHeight - kStatusStripHeight, kMinClientWidth, kStatusStripHeight};
    return l;
}

MainLayout ArrangeMainLayout(int clientWidth, int clientHeight, const MainLayout& before)
{
    MainLayout l = before;
    const int width = AtLeastZero(clientWidth);
    const int height = AtLeastZero(clientHeight);

    // Detail lists: ListView1 and the two lists stacked with it take ListView5's place;
    // ListView1 keeps its own size and the other two take it. ListView5 stays as it is.
    l.ListView1.left = l.ListView5.left;
    l.ListView1.top = l.ListView5.top;
    l.ListView2 = {l.ListView5.left, l.ListView5.top, l.ListView1.width, l.ListView1.height};
    l.ListView4 = {l.ListView5.left, l.ListView5.top, l.ListView1.width, l.ListView1.height};

    // The reference panel follows the window; the views follow it.
    l.PicBG.height = AtLeastZero(height - kFixedHeight);
    l.PicBG.width = AtLeastZero(width - kSideColumnWidth);
    l.picSettings = l.PicBG;
    l.PicAbout = {l.PicBG.left, l.PicBG.top, width, l.PicBG.height};
    l.PicChat = l.PicBG;
    // The help text stands in the side column; the rest of its panel lies beneath the
    // views it is shown with.
    l.picRef = {l.picScore.left, l.picScore.top, l.PicBG.width, l.PicBG.height};
    l.picTools = {0, l.PicBG.top, width, l.PicBG.height};
    // The servers panel keeps its width: the grid is whole in the smallest window.
    l.PicServers = {l.PicBG.left, l.PicBG.top, l.PicServers.width, l.PicBG.height};
    l.picFaves = l.PicBG;
    l.picFaves2.left = l.picScore.left;
    l.picFaves2.top = l.picScore.top;

    l.grdServers = {0, kServersToolbarHeight, l.PicServers.width, AtLeastZero(l.PicServers.height - kServersToolbarHeight)};
    l.statusStrip = {0, AtLeastZero(height - kStatusStripHeight), width, std::min(kStatusStripHeight, height)};
    return l;
}

} // namespace app
