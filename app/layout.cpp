#include "app/layout.h"

#include <algorithm>

namespace app {

namespace {
int AtLeastZero(int value) { return std::max(value, 0); }
} // namespace

MainLayout ArrangeMainLayout(int clientWidth, int clientHeight)
{
    MainLayout l;
    const int width = AtLeastZero(clientWidth);
    const int height = AtLeastZero(clientHeight);
    const int viewHeight = AtLeastZero(height - kFixedHeight);

    // The side column: the summary of the selected server; the help text and the
    // favourite editor take the same place.
    l.picScore = {0, kTopBand, std::min(kSideColumnWidth, width), viewHeight};

    // Detail lists: ListView5 fills the view area under the heading, the other three lie
    // on its place with ListView1's size.
    l.PicBG = {kSideColumnWidth, kTopBand, AtLeastZero(width - kSideColumnWidth), viewHeight};
    l.ListView5 = {l.PicBG.left + 120, l.PicBG.top + kViewHeadingHeight, AtLeastZero(l.PicBG.width - 240),
                   AtLeastZero(l.PicBG.height - kViewHeadingHeight - 120)};
    l.ListView1 = l.ListView5;
    l.ListView2 = {l.ListView5.left, l.ListView5.top, l.ListView1.width, l.ListView1.height};
    l.ListView4 = {l.ListView5.left, l.ListView5.top, l.ListView1.width, l.ListView1.height};

    l.picSettings = l.PicBG;
    l.PicAbout = {l.PicBG.left, l.PicBG.top, width, l.PicBG.height};
    l.PicChat = l.PicBG;
    l.picRef = {l.picScore.left, l.picScore.top, l.picScore.width, l.PicBG.height};
    l.picTools = {0, l.PicBG.top, width, l.PicBG.height};
    // The servers view has no side column: its grid takes the whole width.
    l.PicServers = {0, l.PicBG.top, width, l.PicBG.height};
    l.picFaves = l.PicBG;
    l.picFaves2 = {l.picScore.left, l.picScore.top, l.picScore.width, std::min(kFaveEditorHeight, viewHeight)};

    l.grdServers = {0, kServersToolbarHeight, width, AtLeastZero(l.PicServers.height - kServersToolbarHeight)};
    l.statusStrip = {0, AtLeastZero(height - kStatusStripHeight), width, std::min(kStatusStripHeight, height)};
    return l;
}

} // namespace app
