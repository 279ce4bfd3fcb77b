// The skinned scroller, whether it shows, and the rows' alignment to the width it leaves
// the list surface.
//
// Quantities as the scroller works with them: V the visible height (the control's), W the
// control's width, C the list's height, T the list's Top (0 or negative), K the track's
// height, H the thumb's height, P the thumb's top inside the track.
#include <algorithm>
#include <cmath>

#include "pinboard/rowmodel.h"
#include "platform/controls/ticks.h"

namespace pinboard {

namespace {

constexpr int kLeftButton = 1;
constexpr unsigned kRepeatDelay = 200; // ms before a held arrow repeats
constexpr unsigned kRepeatInterval = 50;

constexpr wchar_t kStepDown[] = L"DOL";
constexpr wchar_t kStepUp[] = L"GOR";
constexpr wchar_t kPageDown[] = L"MDOL";
constexpr wchar_t kPageUp[] = L"MGOR";

// Whole pixels, halves to the even neighbour.
double Whole(double value) { return std::nearbyint(value); }

template <typename T, typename V>
void SetIfDifferent(T& field, V value)
{
    if (field != value)
        field = value;
}

} // namespace

void RowModel::UseTicks(controls::TickSource& source)
{
    ticker_ = source.create([this] { ScrollTimerTick(); });
    if (timerEnabled_)
        ticker_->start(timerInterval_);
}

void RowModel::SetTimerEnabled(bool enabled)
{
    timerEnabled_ = enabled;
    if (!ticker_)
        return;
    if (enabled && !ticker_->running())
        ticker_->start(timerInterval_);
    else if (!enabled && ticker_->running())
        ticker_->stop();
}

void RowModel::SetTimerInterval(unsigned interval)
{
    if (timerInterval_ == interval)
        return;
    timerInterval_ = interval;
    // A running timer starts counting its new interval now.
    if (timerEnabled_ && ticker_)
        ticker_->start(interval);
}

void RowModel::ScrollTimerTick()
{
    if (timerEnabled_)
        ScrollStep();
}

double RowModel::TrackRoom() const { return scroller.PicPoljeDrsnika.height - scroller.PicDrsnik.height; }

// --- Rendering and layout of the scroller ---

void RowModel::GUI(const ScrollSkin& skin)
{
    Scroller& s = scroller;
    s.skin = skin;
    // The track and thumb start as tall as their strips; SetScroller and LegaDrsnika size them.
    s.PicPoljeDrsnika.width = skin.track.width;
    s.PicPoljeDrsnika.height = kStripHeight;
    s.PicDrsnik.width = skin.thumbBody.width;
    s.PicDrsnik.height = kStripHeight;
    s.capBottomTop = s.PicDrsnik.height - skin.thumbBottom.height;
    s.PicGor.width = skin.up.width;
    s.PicGor.height = skin.up.height;
    s.PicDol.width = skin.down.width;
    s.PicDol.height = skin.down.height;
    s.drsnikPressed = false;
    s.rendered = true;
    events_.Changed();
}

void RowModel::SetScroller(int sWidth, bool bUP, bool bDown, bool bScaleScroller, int bUPWidth, int bUPHeight,
                           int bDownWidth, int bDownHeight, int ScrollerHeight)
{
    Scroller& s = scroller;
    const double v = controlHeight_;
    s.picScroll.width = sWidth;
    SetIfDifferent(s.picScroll.left, controlWidth_ - sWidth);
    s.picScroll.height = v;
    SetIfDifferent(s.picScroll.top, 0.0);

    int u = 0, d = 0;
    s.PicGor.visible = bUP;
    if (bUP) {
        s.PicGor = {0, 0, static_cast<double>(bUPWidth), static_cast<double>(bUPHeight), true};
        u = bUPHeight;
    }
    s.PicDol.visible = bDown;
    if (bDown) {
        s.PicDol = {0, v - bDownHeight, static_cast<double>(bDownWidth), static_cast<double>(bDownHeight), true};
        d = bDownHeight;
    }
    s.PicPoljeDrsnika.height = v - u - d;
    s.PicPoljeDrsnika.top = u;
    s.PicPoljeDrsnika.width = sWidth;
    s.PicPoljeDrsnika.left = 0;
    s.PicPoljeDrsnika.visible = true;
    s.PicDrsnik.width = sWidth;

    bDrsnikMiniVišina = static_cast<int16_t>(ScrollerHeight);
    DrsnikScale = bScaleScroller;
    // The panel's place follows the visibility rule.
    ApplyVisibility();
    LegaDrsnika();
}

void RowModel::LegaDrsnika()
{
    Scroller& s = scroller;
    const double v = controlHeight_, c = picFaves.height, k = s.PicPoljeDrsnika.height;
    const double n = c == 0 ? 0 : Whole(v * k / c);
    double h = s.PicDrsnik.height;
    bool visible;
    if (DrsnikScale) {
        visible = k > n;
        if (visible)
            h = n < bDrsnikMiniVišina ? bDrsnikMiniVišina : n;
    } else {
        visible = k > n;
        h = bDrsnikMiniVišina;
    }
    s.PicDrsnik.visible = visible;
    s.PicDrsnik.height = h;
    s.capBottomTop = h - s.skin.thumbBottom.height;
    if (visible && v - c != 0)
        s.PicDrsnik.top = TrackRoom() * picFaves.top / (v - c);
    ClampScroll();
    events_.Changed();
}

// The thumb stays on its track and the list never leaves its top or its end, whatever
// sizes the host gave (a thumb as tall as its track or taller leaves it no room).
void RowModel::ClampScroll()
{
    const double room = std::max(0.0, TrackRoom());
    Box& thumb = scroller.PicDrsnik;
    thumb.top = std::clamp(thumb.top, 0.0, room);
    const double lowest = std::min(0.0, controlHeight_ - picFaves.height);
    if (picFaves.top > 0 || picFaves.top < lowest)
        picFaves.top = std::clamp(picFaves.top, lowest, 0.0);
}

void RowModel::AlwaysShowScroller(bool Vrednost)
{
    AShowScroller = Vrednost;
    ApplyVisibility();
    LegaDrsnika();
}

// --- Visibility and alignment ---

void RowModel::ApplyVisibility()
{
    Box& panel = scroller.picScroll;
    if (controlHeight_ >= picFaves.height && !AShowScroller) {
        picFaves.width = controlWidth_;
        SetIfDifferent(panel.visible, false);
    } else {
        picFaves.width = controlWidth_ - panel.width;
        SetIfDifferent(panel.left, picFaves.width);
        SetIfDifferent(panel.height, controlHeight_);
        SetIfDifferent(panel.top, 0.0);
        SetIfDifferent(panel.visible, true);
    }
    AlignRows(false);
}

void RowModel::SurfaceResized()
{
    ApplyVisibility();
}

void RowModel::Poravnaj() { AlignRows(true); }

// Every row's host text, host box, "...", highlight and overlay follow the surface's right
// edge, and its join lines the host box. The alignment depends only on the width and the
// host column, so it is skipped while neither changed since the last run (a new row is
// placed at the current width already): filling a list stays linear.
void RowModel::AlignRows(bool always)
{
    const double f = picFaves.width;
    if (!always && f == alignedWidth_ && hostLength == alignedHostLength_)
        return;
    alignedWidth_ = f;
    alignedHostLength_ = hostLength;
    const int count = ListCount();
    for (int i = 1; i <= count; ++i) {
        Row& row = at(i);
        SetIfDifferent(row.lblBorder.left, f - hostLength + 1);
        SetIfDifferent(row.lblSpot.left, row.lblBorder.left - row.lblSpot.width);
        SetIfDifferent(row.lblSpot.visible, row.lblBorder.left - row.lblIme.left < row.lblIme.width);
        SetIfDifferent(row.shpSelected.width, f);
        SetIfDifferent(row.shpSelBorder.left, row.lblBorder.left - 1);
        SetIfDifferent(row.lblIzbor.width, f);
        row.line1.x2 = row.shpSelBorder.left;
        row.line2.x1 = row.shpSelBorder.left;
        row.line2.x2 = f - 1;
        row.lineUp1.x1 = row.lineUp1.x2 = f - 1;
    }
    SetIfDifferent(shpSelBorderB.width, f);
    events_.Changed();
}

// --- Input ---

ScrollPart RowModel::ScrollerPartAt(double clientX, double clientY) const
{
    const Scroller& s = scroller;
    if (!s.picScroll.contains(clientX, clientY))
        return ScrollPart::None;
    const double x = clientX - s.picScroll.left, y = clientY - s.picScroll.top;
    if (s.PicGor.contains(x, y))
        return ScrollPart::Up;
    if (s.PicDol.contains(x, y))
        return ScrollPart::Down;
    if (!s.PicPoljeDrsnika.contains(x, y))
        return ScrollPart::None;
    const double tx = x - s.PicPoljeDrsnika.left, ty = y - s.PicPoljeDrsnika.top;
    return s.PicDrsnik.contains(tx, ty) ? ScrollPart::Thumb : ScrollPart::Track;
}

void RowModel::ScrollerPress(ScrollPart part, int button, double clientX, double clientY)
{
    Scroller& s = scroller;
    const double trackY = clientY - s.picScroll.top - s.PicPoljeDrsnika.top;
    (void)clientX;
    if (button != kLeftButton)
        return;
    switch (part) {
    case ScrollPart::Up:
    case ScrollPart::Down:
        (part == ScrollPart::Up ? s.gorPressed : s.dolPressed) = true;
        timerTag_ = part == ScrollPart::Up ? kStepUp : kStepDown;
        ScrollStep();
        SetTimerInterval(kRepeatDelay);
        SetTimerEnabled(true);
        break;
    case ScrollPart::Track:
        timerTag_ = trackY < s.PicDrsnik.top ? kPageUp : kPageDown;
        SetTimerEnabled(true);
        s.trackPressY = trackY;
        s.drsnikPressed = true;
        break;
    case ScrollPart::Thumb:
        s.DrsnikGrabY = static_cast<int>(Whole(trackY - s.PicDrsnik.top));
        s.drsnikPressed = true;
        break;
    case ScrollPart::None:
        return;
    }
    events_.Changed();
}

void RowModel::ScrollerMove(ScrollPart part, int buttons, double clientX, double clientY)
{
    Scroller& s = scroller;
    if (!(buttons & kLeftButton))
        return;
    const double panelX = clientX - s.picScroll.left, panelY = clientY - s.picScroll.top;
    switch (part) {
    case ScrollPart::Up:
    case ScrollPart::Down: {
        const Box& arrow = part == ScrollPart::Up ? s.PicGor : s.PicDol;
        const double x = panelX - arrow.left, y = panelY - arrow.top;
        const bool outside = x < 0 || y < 0 || x > arrow.width || y > arrow.height;
        (part == ScrollPart::Up ? s.gorPressed : s.dolPressed) = !outside;
        SetTimerEnabled(!outside);
        events_.Changed();
        break;
    }
    case ScrollPart::Thumb:
        ThumbDrag(panelY - s.PicPoljeDrsnika.top - s.PicDrsnik.top);
        break;
    default:
        break;
    }
}

void RowModel::ScrollerRelease(ScrollPart part, int button)
{
    Scroller& s = scroller;
    switch (part) {
    case ScrollPart::Up:
    case ScrollPart::Down:
        if (button != kLeftButton)
            return;
        s.gorPressed = s.dolPressed = false;
        SetTimerEnabled(false);
        break;
    case ScrollPart::Track:
        SetTimerEnabled(false);
        timerTag_.clear();
        s.trackPressY = 0;
        s.drsnikPressed = false;
        break;
    case ScrollPart::Thumb:
        s.drsnikPressed = false;
        break;
    case ScrollPart::None:
        return;
    }
    events_.Changed();
}

// --- Scrolling ---

void RowModel::ScrollStep()
{
    Scroller& s = scroller;
    if (timerInterval_ == kRepeatDelay)
        SetTimerInterval(kRepeatInterval);
    const double v = controlHeight_, c = picFaves.height;
    if (v >= c)
        return;
    const double room = TrackRoom();
    if (room <= 0) {
        // No room to move the thumb: the presses leave the list where it is.
        if (timerTag_ == kPageUp || timerTag_ == kPageDown)
            SetTimerEnabled(false);
        return;
    }
    const double t0 = Whole(picFaves.top);
    const int count = ListCount();
    const double step = count == 0 ? 0 : Whole(room / ((c - v) / count) / 2);
    const double h = s.PicDrsnik.height, m = s.trackPressY;
    double p = s.PicDrsnik.top;
    if (timerTag_ == kStepDown) {
        p = room - step >= p ? p + step : room;
    } else if (timerTag_ == kStepUp) {
        p = p >= step ? p - step : 0;
    } else if (timerTag_ == kPageUp) {
        if (p + h / 2 <= m) {
            SetTimerEnabled(false);
        } else if (p < step) {
            p = 0;
        } else if (m - h / 2 > p - step) {
            p = m - h / 2;
        } else {
            p -= step;
        }
    } else if (timerTag_ == kPageDown) {
        if (p + h / 2 >= m) {
            SetTimerEnabled(false);
        } else if (room - step < p) {
            p = room;
        } else if (m - h / 2 < p + step) {
            p = m - h / 2;
        } else {
            p += step;
        }
    }
    s.PicDrsnik.top = std::clamp(p, 0.0, room);
    p = s.PicDrsnik.top;
    if (p == 0)
        SetIfDifferent(picFaves.top, 0.0);
    else if (p == room)
        SetIfDifferent(picFaves.top, v - c);
    else
        picFaves.top = (v - c) * p / room;
    ClampScroll();
    if (picFaves.top != t0)
        events_.ListScrolled();
    events_.Changed();
}

// The pointer at `y` inside the thumb while the thumb is dragged.
void RowModel::ThumbDrag(double y)
{
    Scroller& s = scroller;
    const double t0 = Whole(picFaves.top);
    const double v = controlHeight_, c = picFaves.height, room = TrackRoom();
    if (room <= 0 || v >= c)
        return; // nothing to drag along
    const double q = s.PicDrsnik.top - (s.DrsnikGrabY - y);
    if (q > 0 && room >= q) {
        s.PicDrsnik.top = q;
        picFaves.top = (v - c) * q / room;
    } else if (q > 0) {
        s.PicDrsnik.top = room;
        SetIfDifferent(picFaves.top, v - c);
    } else {
        s.PicDrsnik.top = 0;
        SetIfDifferent(picFaves.top, 0.0);
    }
    ClampScroll();
    if (picFaves.top != t0)
        events_.ListScrolled();
    events_.Changed();
}

} // namespace pinboard
