/*
 * Keeps the list's state as per-row records of labels, shapes and lines, laid out in pixels on the
 * surface picFaves, and carries out rows, selection, querying, dragging and keys on those records.
 * Element 0 of rows_ is a template: AddItem copies it, and the plain look is read from it. List
 * rows run from 1. Failures throw ControlError. Most changes end with events_.Changed(), and host
 * events (Query, ReQuery, DurationChange, ShowMenu) go out through events_. While NePredvajaj is
 * set, Query moves the queried frame without raising the Query event, which lets rows be
 * rearranged quietly.
 */
#include "pinboard/rowmodel.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

#include "platform/controls/ticks.h"

namespace pinboard {

ControlError MissingElementError(long index)
{
    // The index is placed in the text, so index 7 reads "Control array element '7' doesn't exist".
    return ControlError(kErrMissingElement, L"Control array element '" + std::to_wstring(index) + L"' doesn't exist");
}
ControlError OverflowError() { return ControlError(kErrOverflow, L"Overflow"); }
ControlError TypeMismatchError() { return ControlError(kErrTypeMismatch, L"Type mismatch"); }

namespace {

// Mouse button numbers passed to Press, Move and Release, and the key codes that KeyDown reacts
// to.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kKeyEnter = 13;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;

TextLook Look(bool bold, uint32_t foreColor)
{
    TextLook look;
    look.bold = bold;
    look.foreColor = foreColor;
    return look;
}

// The host key read as a plain decimal number, whatever the user's locale.
bool ParseSeconds(const std::wstring& text, double& value)
{
    // Only spaces and tabs are trimmed. Empty or all-blank text fails.
    size_t begin = text.find_first_not_of(L" \t");
    size_t end = text.find_last_not_of(L" \t");
    if (begin == std::wstring::npos)
        return false;
    std::wstring digits = text.substr(begin, end - begin + 1);
    bool seenDigit = false, seenPoint = false;
    // The first pass only validates: digits, at most one point, and a sign only as the first
    // character. Anything else fails, so "12.5.1" fails at its second point and "1e3" fails at the
    // 'e'.
    for (size_t i = 0; i < digits.size(); ++i) {
        wchar_t c = digits[i];
        if (c >= L'0' && c <= L'9')
            seenDigit = true;
        else if (c == L'.' && !seenPoint)
            seenPoint = true;
        else if ((c == L'-' || c == L'+') && i == 0)
            continue;
        else
            return false;
    }
    // A sign or point alone, such as "-" or ".", has no digit and fails.
    if (!seenDigit)
        return false;
    // The second pass works in two modes. While scale is 0, digits build the integer part. After
    // the point, each digit is weighted by a scale that shrinks tenfold, so "3.25" gives 3 + 0.2 +
    // 0.05.
    double result = 0, scale = 0;
    for (wchar_t c : digits) {
        if (c == L'.') {
            scale = 1;
        } else if (c >= L'0' && c <= L'9') {
            if (scale > 0) {
                scale /= 10;
                result += (c - L'0') * scale;
            } else {
                result = result * 10 + (c - L'0');
            }
        }
    }
    // The sign is applied last; a leading '+' is simply skipped.
    value = digits[0] == L'-' ? -result : result;
    return true;
}

// Rounds to the nearest integer, with a tie going to the even neighbour: 2.5 gives 2, 3.5 gives 4,
// and -2.5 gives -2 (floor -3, diff 0.5, odd floor). The caller checks the int32 range before this
// cast.
int32_t RoundHalfEven(double value)
{
    double floor = std::floor(value);
    double diff = value - floor;
    double rounded = floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0))
        rounded = floor + 1;
    return static_cast<int32_t>(rounded);
}

} // namespace

// A labelHeight of zero or less falls back to design::kLabelHeight.
RowModel::RowModel(TextMeasurer& measurer, ModelEvents& events, int labelHeight)
    : measurer_(measurer), events_(events), labelHeight_(labelHeight > 0 ? labelHeight : design::kLabelHeight)
{
    // The template row. Every added row begins as a copy of it, and PlainStyles, RestorePlain and
    // NormalLook read their plain looks and fill colours from it.
    Row templ;
    auto label = [&](Label& l, bool autoSize, uint32_t fore) {
        l.autoSize = autoSize;
        l.height = labelHeight_;
        l.look = Look(false, fore);
    };
    label(templ.lblItem, true, design::kTitleText);
    label(templ.lblIme, true, design::kTitleText);
    label(templ.lblBorder, false, design::kHostText);
    templ.lblBorder.rightAlign = true;
    label(templ.lblSpot, true, design::kTitleText);
    templ.lblSpot.caption = kEllipsis;
    templ.lblSpot.opaque = true;
    templ.lblSpot.backColor = design::kListBack;
    // The ellipsis is measured here so that the template already carries its width.
    Measure(templ.lblSpot);
    label(templ.lblIzbor, false, 0);
    templ.lblIzbor.points = 9;
    templ.shpSelected.fillColor = design::kSelectedTitleBack;
    templ.shpSelected.borderColor = design::kSelectedBorder;
    templ.shpSelBorder.fillColor = design::kHostBack;
    templ.shpSelBorder.bordered = false;
    templ.line1.color = design::kSelectedTitleBack;
    templ.line2.color = design::kSelectedHostBack;
    templ.lineUp1.color = design::kSelectedBorder;
    rows_.push_back(templ);

    // The A looks are the selected style and the B looks the queried style. SelectedStyles and
    // QueriedStyles copy them onto a row's labels.
    lblItemA = Look(true, design::kSelectedTitleText);
    lblImeA = Look(true, design::kSelectedTitleText);
    lblBorderA = Look(true, design::kSelectedHostText);
    shpSelBorderA.fillColor = design::kSelectedHostBack;
    shpSelBorderA.bordered = false;
    lblItemB = Look(true, design::kPlayedText);
    lblImeB = Look(true, design::kPlayedText);
    lblBorderB = Look(true, design::kPlayedText);
    // The queried-row frame: hidden until the first query, transparent inside.
    shpSelBorderB.filled = false;
    shpSelBorderB.borderColor = design::kPlayedBorder;
    shpSelBorderB.fillColor = design::kSelectedHostBack;
}

RowModel::~RowModel() = default;

void RowModel::SetControlSize(double width, double height)
{
    controlWidth_ = width;
    controlHeight_ = height;
    // A positive top would leave an empty band above the first row.
    if (picFaves.top > 0)
        picFaves.top = 0;
    picFaves.visible = ListCount() != 0;
    SurfaceResized();
    // No empty band below the last row.
    if (height > picFaves.top + picFaves.height) {
        const double top = height - picFaves.height;
        picFaves.top = top < 0 ? top : 0;
    }
    events_.Changed();
}

void RowModel::Measure(Label& label)
{
    // Only auto-sized labels follow their caption. The host text and marker keep the widths set
    // during layout.
    if (label.autoSize)
        label.width = measurer_.TextWidth(label.caption, label.font());
}

void RowModel::SetCaption(Label& label, const std::wstring& caption)
{
    label.caption = caption;
    Measure(label);
}

void RowModel::CopyLook(Label& label, const TextLook& look)
{
    label.look = look;
    Measure(label);
}

void RowModel::RequireRow(long index) const
{
    // Throws the missing-element error for any index that IsRow rejects.
    if (!IsRow(index))
        throw MissingElementError(index);
}

void RowModel::SetTop(double top)
{
    picFaves.top = top;
    events_.Changed();
}

// --- Adding, removal and editing ---

void RowModel::AddItem(const std::wstring& gameType, const std::wstring& passWord, const std::wstring& hostName,
                       const std::wstring& serverName)
{
    // At kMaxRows the overflow error is thrown before anything changes.
    if (ListCount() >= kMaxRows)
        throw OverflowError();
    // n is the size of rows_ before the push, and the template sits at 0, so n is the new row's
    // number. With three rows, n is 4 and its top t is three pitches down.
    const int n = static_cast<int>(rows_.size());
    const double p = Pitch();
    const double t = p * (n - 1);
    const double w = picFaves.width;

    // The copy starts from the template, so every element is hidden and its tags are cleared
    // before layout.
    Row row = rows_[0];
    for (Label* l : {&row.lblItem, &row.lblIme, &row.lblBorder, &row.lblSpot, &row.lblIzbor})
        l->visible = false;
    row.shpSelected.visible = row.shpSelBorder.visible = false;
    row.line1.visible = row.line2.visible = row.lineUp1.visible = false;
    row.lblIzbor.tag.clear();
    row.toolTip.clear();

    SetCaption(row.lblItem, std::to_wstring(n) + L". ");
    row.lblItem.tag = passWord;
    row.lblItem.left = 2;
    row.lblItem.top = t + 1;

    SetCaption(row.lblIme, serverName);
    row.lblIme.tag = gameType;
    row.lblIme.left = row.lblItem.left + row.lblItem.width;
    row.lblIme.top = t + 1;

    row.lblBorder.caption = hostName;
    // The host text has a fixed width and is right-aligned against the right edge. With w 300 and
    // hostLength 80, its left is 221 and its width 78.
    row.lblBorder.width = hostLength - 2;
    row.lblBorder.left = w - hostLength + 1;
    row.lblBorder.top = t + 1;
    row.lblBorder.tag = hostName;

    Measure(row.lblSpot);
    // The ellipsis sits just left of the host text, covering the cut end of a long title.
    row.lblSpot.left = row.lblBorder.left - row.lblSpot.width;
    row.lblSpot.top = t + 1;

    const double h = row.lblIme.height;
    row.shpSelected.left = 0;
    row.shpSelected.top = t;
    row.shpSelected.width = w;
    row.shpSelected.height = h + 3;

    row.shpSelBorder.left = row.lblBorder.left - 1;
    row.shpSelBorder.top = t;
    row.shpSelBorder.width = w - row.shpSelBorder.left + 1;
    row.shpSelBorder.height = h + 3;

    // b is the row's bottom pixel line, where the selection-range lines are drawn.
    const double b = row.shpSelected.top + row.shpSelected.height - 1;
    row.line1 = {1, b, row.shpSelBorder.left, b, false, row.line1.color};
    row.line2 = {row.shpSelBorder.left, b, w - 1, b, false, row.line2.color};
    row.lineUp1 = {w - 1, t, w - 1, b, false, row.lineUp1.color};

    row.lblIzbor.left = 0;
    row.lblIzbor.top = t;
    row.lblIzbor.width = w;
    row.lblIzbor.height = h + 2;

    row.lblIme.visible = row.lblItem.visible = row.lblBorder.visible = true;
    row.shpSelBorder.visible = row.lblIzbor.visible = true;
    // The ellipsis shows only when the title is wider than the gap before the host text.
    row.lblSpot.visible = row.lblBorder.left - row.lblIme.left < row.lblIme.width;

    rows_.push_back(std::move(row));
    // Each row is h + 3 high and shares one pixel with the next, so with h 13 and four rows the
    // surface is 16 * 4 + 1 = 65 pixels.
    picFaves.height = (h + 3 - 1) * n + 1;
    SurfaceResized();
    picFaves.visible = true;
    LegaDrsnika();
    events_.Changed();
}

void RowModel::Clear()
{
    // The total is zeroed and reported first, so the DurationChange handler sees 0.
    SkupenČasSekund = 0;
    events_.RaiseDurationChange(SkupenČasSekund);
    // Only the template is kept.
    rows_.resize(1);
    picFaves.visible = false;
    picFaves.height = 0;
    picFaves.top = 0;
    SurfaceResized();
    pic1.visible = false;
    shpSelBorderB.visible = false;
    Selected = 0;
    Querying = 0;
    LegaDrsnika();
    gGameType.clear();
    gPassWord.clear();
    gTitle.clear();
    // gHostName is set to "0" here, while GetData on index 0 leaves it empty.
    gHostName = L"0";
    events_.Changed();
}

// Row r back in the plain style of the element-0 templates.
void RowModel::RestorePlain(int r)
{
    Row& row = at(r);
    const Row& templ = rows_[0];
    row.shpSelected.visible = false;
    // Restores the full-row host background: top at the row's pitch, height lblIme.height + 3, and
    // one pixel wider than the inset that the selected look uses.
    row.shpSelBorder.left = row.lblBorder.left - 1;
    row.shpSelBorder.top = static_cast<double>(Pitch()) * (r - 1);
    row.shpSelBorder.width = picFaves.width - row.shpSelBorder.left + 1;
    row.shpSelBorder.height = row.lblIme.height + 3;
    row.shpSelBorder.fillColor = templ.shpSelBorder.fillColor;
    PlainStyles(r);
    at(r).lblSpot.backColor = picFaves.backColor;
}

void RowModel::Remove(long index)
{
    // A row that does not exist removes nothing (the count would go out of step with the rows).
    if (!IsRow(index))
        return;
    // false: the rows below move up at once.
    RemoveRow(static_cast<int>(index), false);
}

RowModel::Entry RowModel::TakeEntry(Row& row)
{
    // The row's content is moved out, leaving those strings moved-from. Callers overwrite the row
    // or drop it without reading it again.
    return {std::move(row.lblItem.tag),       std::move(row.lblIme.caption), std::move(row.lblIme.tag),
            std::move(row.lblBorder.caption), std::move(row.lblBorder.tag),  std::move(row.lblIzbor.tag)};
}

// Row i takes the entry of a row below it.
void RowModel::MoveUp(int i, Entry below)
{
    Row& row = at(i);
    row.lblItem.tag = std::move(below.password);
    row.lblIme.caption = std::move(below.title);
    // Only the title is re-measured, because the host text label has a fixed width.
    Measure(row.lblIme);
    row.lblIme.tag = std::move(below.gameType);
    row.lblBorder.caption = std::move(below.hostText);
    row.lblBorder.tag = std::move(below.host);
    row.lblIzbor.tag = std::move(below.mark);
    EllipsisRule(i);
}

void RowModel::RemoveRow(int removed, bool rowsLater)
{
    // Set for the whole removal, so that the Query call below moves the queried frame without
    // raising the Query event.
    NePredvajaj = true;
    const int current = CurrentRow();
    const int newCount = ListCount() - 1;
    if (newCount <= 0) {
        picFaves.visible = false;
    } else {
        picFaves.height = static_cast<double>(Pitch()) * newCount + 1;
        SurfaceResized();
    }

    // The current row loses its selected look before the rows move.
    RestorePlain(current);

    const int queried = QueriedRow();
    // A queried row below the removed one moves up one place: with row 5 queried and row 2
    // removed, Query(4) runs. If the queried row itself is removed, its frame is hidden.
    if (removed < queried) {
        Query(queried - 1);
    } else if (queried == removed) {
        Querying = 0;
        shpSelBorderB.visible = false;
    }
    PlaceTitle(current);

    const int last = ListCount();
    if (!rowsLater) {
        // Each row from `removed` takes the entry of the row below it. Removing 2 of 5 shifts 3 to
        // 2, 4 to 3 and 5 to 4, and then the last element is popped.
        for (int i = removed; i <= last - 1; ++i)
            MoveUp(i, TakeEntry(at(i + 1)));
    }
    // In MultiIzbris's deferred mode the row stays in rows_, counted by gone_, until that method
    // trims it.
    if (rowsLater)
        ++gone_;
    else
        rows_.pop_back();
    // No row is current after a removal.
    Selected = 0;
    NePredvajaj = false;

    if (!rowsLater) {
        // Every moved row shows the look of its own mark, and the queried look only on the
        // queried row.
        for (int i = removed; i <= ListCount(); ++i)
            ApplyOwnLook(i);
        // A current row above the removed one keeps its place but lost its look in RestorePlain,
        // so it gets its own look back.
        if (current >= 1 && current < removed)
            ApplyOwnLook(current);
        UpdateSelectionLines(false);
    }

    KeepListInView();
    LegaDrsnika();
    events_.Changed();
}

void RowModel::KeepListInView()
{
    const double h = controlHeight_;
    // When the list fits, its top is 0. Otherwise its bottom is kept at or below the control's
    // bottom: with control 200, list 500 and top -400, the top becomes -300.
    if (h >= picFaves.height) {
        if (picFaves.top < 0)
            SetTop(0);
    } else if (h - picFaves.height > picFaves.top) {
        SetTop(h - picFaves.height);
    }
}

void RowModel::MultiIzbris()
{
    // All range lines are hidden first. UpdateSelectionLines(false) at the end shows them again
    // where marked rows still meet.
    UpdateSelectionLines(true);
    // Every row from the last: a marked row goes (the current row only while it is marked).
    // Each removal is made as Remove makes it, but for the moving of the rows below and
    // their looks: the rows that stay move up once, after the last removal, where the last
    // Remove would have left them, and then take their looks.
    std::vector<int> marked;
    for (int j = ListCount(); j >= 1; --j)
        if (at(j).marked())
            marked.push_back(j);
    if (marked.empty())
        return;
    // `marked` runs from the highest row down, so its back is the lowest marked row, from which
    // the shifting starts.
    const int first = marked.back();
    // Each removal takes the last row off the list (it stays in `rows_` until the end of
    // this block, out of the list's reach); then the unmarked rows from the first marked one
    // on, those that stay and those that went off the end, move up into the places from the
    // first marked row on, in their order, and the rows off the end go. No row is read after
    // it took another entry.
    {
        // The destructor trims rows_ by gone_ and zeroes gone_ when the block ends, even if a
        // removal throws.
        struct LetGo {
            RowModel& model;
            ~LetGo()
            {
                model.rows_.resize(model.rows_.size() - static_cast<size_t>(model.gone_));
                model.gone_ = 0;
            }
        } letGo{*this};
        for (int j : marked) {
            Selected = static_cast<int16_t>(j);
            RemoveRow(j, true);
        }
        int place = first;
        // For example, with six rows and rows 2 and 4 marked, first is 2. The unmarked rows 3, 5
        // and 6 move into places 2, 3 and 4, and the trim then drops the last two elements. The
        // place written is always below the row read.
        for (int j = first + 1; j < static_cast<int>(rows_.size()); ++j)
            if (!at(j).marked())
                MoveUp(place++, TakeEntry(at(j)));
    }
    const int count = ListCount();
    for (int i = first; i <= count; ++i)
        ApplyOwnLook(i);
    UpdateSelectionLines(false);
    events_.Changed();
}

void RowModel::RefreshTitle(const std::wstring& title, long index)
{
    RequireRow(index);
    Row& row = at(static_cast<int>(index));
    SetCaption(row.lblIme, title);
    // The ellipsis shows exactly when the new title overflows the gap before the host text.
    bool cut = row.lblBorder.left - row.lblIme.left < row.lblIme.width;
    if (row.lblSpot.visible != cut)
        row.lblSpot.visible = cut;
    events_.Changed();
}

void RowModel::RefreshPassword(const std::wstring& passWord, long index)
{
    RequireRow(index);
    // Only the number label's tag changes, so no layout or Changed event follows.
    at(static_cast<int>(index)).lblItem.tag = passWord;
}

// --- Looks ---

void RowModel::PlainStyles(int i)
{
    Row& row = at(i);
    const Row& templ = rows_[0];
    TextLook ime = templ.lblIme.look, border = templ.lblBorder.look, item = templ.lblItem.look;
    CopyLook(row.lblIme, ime);
    CopyLook(row.lblBorder, border);
    CopyLook(row.lblItem, item);
    // The ellipsis takes the title's look, so it matches the text it ends.
    CopyLook(row.lblSpot, ime);
}

void RowModel::SelectedStyles(int i)
{
    Row& row = at(i);
    CopyLook(row.lblIme, lblImeA);
    CopyLook(row.lblBorder, lblBorderA);
    CopyLook(row.lblItem, lblItemA);
    CopyLook(row.lblSpot, lblImeA);
}

void RowModel::QueriedStyles(int i)
{
    Row& row = at(i);
    CopyLook(row.lblIme, lblImeB);
    CopyLook(row.lblBorder, lblBorderB);
    // The ellipsis is left alone here; Query and ApplyOwnLook give it lblImeB themselves.
    CopyLook(row.lblItem, lblItemB);
}

void RowModel::EllipsisRule(int i)
{
    Row& row = at(i);
    // When the title fits, the ellipsis hides. Otherwise it is pinned against the host text again:
    // with host text left 221 and ellipsis width 12, its left is 209.
    if (row.lblBorder.left - row.lblIme.left >= row.lblIme.width) {
        row.lblSpot.visible = false;
        return;
    }
    if (row.lblBorder.left - row.lblSpot.width != row.lblSpot.left)
        row.lblSpot.left = row.lblBorder.left - row.lblSpot.width;
    row.lblSpot.visible = true;
}

void RowModel::PlaceTitle(int i)
{
    Row& row = at(i);
    // The title follows the number label, whose width changes between bold and plain styles.
    row.lblIme.left = row.lblItem.left + row.lblItem.width;
}

void RowModel::SelectedLook(int i, bool rangeLines, int rangeEnd)
{
    Row& row = at(i);
    const double p = Pitch();
    row.shpSelected.visible = true;
    // The selected host background is inset: one pixel lower, one pixel narrower and one pixel
    // shorter than the plain one.
    row.shpSelBorder.top = p * (i - 1) + 1;
    row.shpSelBorder.width = picFaves.width - row.shpSelBorder.left;
    row.shpSelBorder.height = row.lblIme.height + 2;
    row.shpSelBorder.fillColor = shpSelBorderA.fillColor;
    // Marks the row through lblIzbor.tag; NormalLook clears the mark.
    row.lblIzbor.tag = kMarked;
    // In range mode, the joining lines show under every row of the range except its last row,
    // rangeEnd.
    if (rangeLines) {
        bool below = i < rangeEnd;
        row.line1.visible = below;
        row.line2.visible = below;
    }
    // The queried row keeps its queried text styles.
    if (i != QueriedRow()) {
        SelectedStyles(i);
        EllipsisRule(i);
    }
    // The ellipsis background takes the selected fill, so it covers the title beneath it.
    at(i).lblSpot.backColor = rows_[0].shpSelected.fillColor;
    PlaceTitle(i);
}

void RowModel::NormalLook(int i)
{
    Row& row = at(i);
    row.shpSelected.visible = false;
    row.shpSelBorder.left = row.lblBorder.left - 1;
    row.shpSelBorder.top = static_cast<double>(Pitch()) * (i - 1);
    row.shpSelBorder.width = picFaves.width - row.shpSelBorder.left + 1;
    row.shpSelBorder.height = row.lblIme.height + 3;
    row.shpSelBorder.fillColor = rows_[0].shpSelBorder.fillColor;
    row.lblIzbor.tag.clear();
    // The queried row keeps its queried text styles.
    if (i != QueriedRow()) {
        PlainStyles(i);
        EllipsisRule(i);
    }
    at(i).lblSpot.backColor = picFaves.backColor;
    PlaceTitle(i);
}

// The look that row i's own state gives: selected while marked, normal otherwise, and the
// queried text styles on the queried row.
void RowModel::ApplyOwnLook(int i)
{
    if (at(i).marked()) {
        SelectedLook(i, false, 0);
    } else {
        NormalLook(i);
    }
    // The queried styles are laid over the base look.
    if (i == QueriedRow()) {
        QueriedStyles(i);
        CopyLook(at(i).lblSpot, lblImeB);
        PlaceTitle(i);
        EllipsisRule(i);
    }
}

// --- Selection ---

void RowModel::SelectIndex(long index)
{
    RequireRow(index);
    // Selecting the current row again does nothing.
    if (static_cast<int>(index) == CurrentRow())
        return;
    MakeSingleSelection(static_cast<int>(index));
}

// SelectIndex's steps without its early return: the current row, too, becomes the single
// selected row, with its look, brought into view.
void RowModel::MakeSingleSelection(int n)
{
    const int s = CurrentRow();
    at(s).shpSelected.visible = false;
    at(n).shpSelected.visible = true;
    // Only a real previous row has its host background and mark restored.
    if (s > 0) {
        Row& prev = at(s);
        prev.shpSelBorder.left = prev.lblBorder.left - 1;
        prev.shpSelBorder.top = static_cast<double>(Pitch()) * (s - 1);
        prev.shpSelBorder.width = picFaves.width - prev.shpSelBorder.left + 1;
        prev.shpSelBorder.height = prev.lblIme.height + 3;
        prev.shpSelBorder.fillColor = rows_[0].shpSelBorder.fillColor;
        prev.lblIzbor.tag.clear();
    }
    if (s != QueriedRow()) {
        PlainStyles(s);
        EllipsisRule(s);
    }
    at(s).lblSpot.backColor = picFaves.backColor;
    PlaceTitle(s);

    Selected = static_cast<int16_t>(n);
    // n becomes the anchor from which a later range selection in MS is measured.
    prvaMultiSelect = static_cast<int16_t>(n);
    Row& row = at(n);
    row.shpSelBorder.top = static_cast<double>(Pitch()) * (n - 1) + 1;
    row.shpSelBorder.width = picFaves.width - row.shpSelBorder.left;
    row.shpSelBorder.height = row.lblIme.height + 2;
    row.shpSelBorder.fillColor = shpSelBorderA.fillColor;
    row.lblIzbor.tag = kMarked;
    if (n != QueriedRow()) {
        SelectedStyles(n);
        EllipsisRule(n);
    }
    at(n).lblSpot.backColor = rows_[0].shpSelected.fillColor;
    PlaceTitle(n);
    ScrollRowIntoView(n);
    // Ends any multiple selection, so only the new Selected row stays marked.
    NoMS();
    events_.Changed();
}

void RowModel::ScrollRowIntoView(int i)
{
    if (!IsRow(i))
        return;
    // The marker's height, lblIme.height + 2, is used as the row pitch here.
    const double h = at(i).lblIzbor.height;
    const double v = controlHeight_;
    if (v >= picFaves.height)
        return;
    // If the row is above the top edge, it is made the first row shown: with i 5 and h 15, the top
    // becomes -60. If it is below the bottom, its bottom is aligned with the control: with v 200,
    // i 20 and h 15, the top becomes -101.
    if (-picFaves.top > (i - 1) * h) {
        SetTop((1 - i) * h);
        LegaDrsnika();
    } else if (v - picFaves.top < i * h) {
        SetTop(v - i * h - 1);
        LegaDrsnika();
    }
}

void RowModel::MS(long index)
{
    // Mode 1, set by KeyDown from shift state 1, selects the span between the anchor
    // prvaMultiSelect and index. Any other mode toggles the single row at index.
    const bool range = NačinMultiSelect == 1;
    // In range mode the index is not checked; rows outside 1..ListCount are simply never reached
    // by the loop.
    if (!range)
        RequireRow(index);
    ZačetMS = true;
    if (range) {
        // With the anchor at 3 and index 7, rows 3 to 7 are marked, lines join 3 to 6, and marked
        // rows outside the span are unmarked.
        const long lo = std::min<long>(index, prvaMultiSelect);
        const long hi = std::max<long>(index, prvaMultiSelect);
        const int n = ListCount();
        for (int i = 1; i <= n; ++i) {
            if (i >= lo && i <= hi) {
                SelectedLook(i, true, static_cast<int>(hi));
            } else {
                at(i).line1.visible = false;
                at(i).line2.visible = false;
                if (at(i).marked())
                    NormalLook(i);
            }
        }
    } else {
        const int i = static_cast<int>(index);
        if (at(i).marked())
            NormalLook(i);
        else
            SelectedLook(i, false, 0);
        UpdateSelectionLines(false);
    }
    events_.Changed();
}

void RowModel::NoMS()
{
    ZačetMS = false;
    const int n = ListCount();
    for (int i = 1; i <= n; ++i) {
        Row& row = at(i);
        row.line1.visible = false;
        row.line2.visible = false;
        // The current row keeps its mark.
        if (i != Selected && row.marked())
            NormalLook(i);
    }
    events_.Changed();
}

void RowModel::UpdateSelectionLines(bool hideAll)
{
    const int count = static_cast<int>(rows_.size());
    if (hideAll) {
        for (int i = 1; i < count; ++i)
            at(i).line1.visible = at(i).line2.visible = false;
    } else {
        for (int i = 0; i <= count - 2; ++i) {
            // The lines under row i show when both it and the next row are marked, joining their
            // frames.
            bool joined = at(i).marked() && at(i + 1).marked();
            at(i).line1.visible = joined;
            at(i).line2.visible = joined;
        }
    }
    events_.Changed();
}

void RowModel::Query(long index)
{
    const int q = QueriedRow();
    // Querying the queried row again, outside a rearrangement, raises ReQuery and only scrolls
    // that row into view.
    if (index == q && !NePredvajaj) {
        events_.RaiseReQuery();
        ScrollRowIntoView(QueriedRow());
        return;
    }
    if (!IsRow(index))
        return;
    const int current = CurrentRow();
    // The previously queried row loses its queried styles: it gets the selected styles if it is
    // current, and the plain styles otherwise.
    if (q != current)
        PlainStyles(q);
    else if (q != 0)
        SelectedStyles(q);
    if (q != 0)
        EllipsisRule(q);
    PlaceTitle(q);

    const int n = static_cast<int>(index);
    Querying = static_cast<int16_t>(n);
    Row& row = at(n);
    shpSelBorderB.top = static_cast<double>(Pitch()) * (n - 1);
    shpSelBorderB.width = picFaves.width;
    shpSelBorderB.height = row.lblIme.height + 3;
    if (shpSelBorderB.left != 0)
        shpSelBorderB.left = 0;
    shpSelBorderB.visible = true;
    QueriedStyles(n);
    PlaceTitle(n);
    CopyLook(at(n).lblSpot, lblImeB);
    EllipsisRule(n);

    const double before = std::nearbyint(picFaves.top);
    ScrollRowIntoView(n);
    // ListScrolled is raised when the top differs from the rounded value it had before the scroll.
    if (picFaves.top != before)
        events_.ListScrolled();
    events_.Changed();
    if (!NePredvajaj) {
        // The game type is copied before the event, because the handler may change the list.
        std::wstring gameType = at(n).lblIme.tag;
        events_.RaiseQuery(gameType);
    }
}

// --- Row fields ---

void RowModel::GetData(long index)
{
    // An index below 1 clears the four fields; an index above the count throws.
    if (index < 1) {
        gGameType.clear();
        gPassWord.clear();
        gTitle.clear();
        gHostName.clear();
        return;
    }
    RequireRow(index);
    const Row& row = at(static_cast<int>(index));
    gGameType = row.lblIme.tag;
    gPassWord = row.lblItem.tag;
    gTitle = row.lblIme.caption;
    gHostName = row.lblBorder.caption;
}

void RowModel::GetHost(long index)
{
    GetData(index);
    // The stored host key replaces the shown host text. After RefreshHostName that key is the
    // row's seconds.
    if (index >= 1)
        gHostName = at(static_cast<int>(index)).lblBorder.tag;
}

void RowModel::RefreshHost(const std::wstring& newHost, long index)
{
    RequireRow(index);
    Row& row = at(static_cast<int>(index));
    row.lblBorder.tag = newHost;
    row.lblBorder.caption = newHost;
    events_.Changed();
}

void RowModel::RefreshGameType(const std::wstring& newGameType, long index)
{
    RequireRow(index);
    at(static_cast<int>(index)).lblIme.tag = newGameType;
}

void RowModel::AddPassWord(const std::wstring& passWord, long index) { RefreshPassword(passWord, index); }

void RowModel::RefreshHostName(int32_t newTimeInSeconds, const std::wstring& newHostName, long index)
{
    RequireRow(index);
    // The row's host tag holds its seconds, and the change is applied to the total: with total
    // 100, old 30 and new 45, the total becomes 115.
    double key = 0;
    if (!ParseSeconds(at(static_cast<int>(index)).lblBorder.tag, key))
        throw TypeMismatchError();
    if (key == newTimeInSeconds)
        return;
    double total = static_cast<double>(SkupenČasSekund) - key + newTimeInSeconds;
    // A total that would round outside the int32 range is rejected before rounding.
    if (!(total >= -2147483648.5 && total < 2147483647.5))
        throw OverflowError();
    SkupenČasSekund = RoundHalfEven(total);
    events_.RaiseDurationChange(SkupenČasSekund);
    // The handler may have changed the list.
    RequireRow(index);
    Row& row = at(static_cast<int>(index));
    // The new seconds are stored in decimal, so a later ParseSeconds reads them back.
    row.lblBorder.tag = std::to_wstring(newTimeInSeconds);
    row.lblBorder.caption = newHostName;
    events_.Changed();
}

// --- Mouse ---

void RowModel::DoubleClick(int index)
{
    // Double-clicks are ignored during a multiple selection.
    if (MultiSelect || !IsRow(index))
        return;
    NePredvajaj = false;
    // On the queried row with GU unset, its game type is sent once through the Query event and GU
    // is set. After that, Query raises ReQuery for that row.
    if (index != QueriedRow() || GU) {
        Query(index);
    } else {
        std::wstring gameType = at(QueriedRow()).lblIme.tag;
        events_.RaiseQuery(gameType);
        GU = true;
    }
}

void RowModel::Press(int index, int button)
{
    if (!IsRow(index))
        return;
    // A plain click makes the row the single selected one even when it is the current row
    // already: it ends a multiple selection and brings the row into view.
    const auto select = [&] {
        if (MultiSelect)
            MS(index);
        else
            MakeSingleSelection(index);
    };
    if (button == kLeftButton) {
        select();
        return;
    }
    // A right press on a marked row keeps the selection; an unmarked row is selected first. The
    // menu follows either way.
    if (!at(index).marked())
        select();
    if (Selected != index)
        Selected = static_cast<int16_t>(index);
    events_.Changed();
    events_.RaiseShowMenu();
}

int RowModel::DragTarget(int index, double y, double& markerTop) const
{
    const double h = Pitch();
    // s is the zero-based row under the pointer, with y taken relative to the pressed row's top.
    // With h 15, index 3 and y 40, floor(70 / 15) = 4, which is row 5 with its marker at 59. A
    // point above the list gives row 1, and a point past the list gives the last row.
    const double s = std::floor(((index - 1) * h + y) / h);
    const double m = s * h - 1;
    const double lastTop = (ListCount() - 1) * h;
    if (m < -1) {
        markerTop = -1;
        return 1;
    }
    if (m <= lastTop) {
        markerTop = m;
        return static_cast<int>(s) + 1;
    }
    markerTop = lastTop - 1;
    return ListCount();
}

void RowModel::Move(int index, int buttons, double y)
{
    if (!IsRow(index))
        return;
    if (buttons == kLeftButton) {
        if (MultiSelect || ListCount() <= 0)
            return;
        double top = 0;
        DragTarget(index, y, top);
        // Changed is raised only when the drop marker appears or moves.
        if (!pic1.visible || pic1.top != top) {
            pic1.visible = true;
            pic1.top = top;
            events_.Changed();
        }
        return;
    }
    if (buttons == kRightButton)
        return;
    Row& row = at(index);
    // The tooltip carries the full title only while it is cut.
    if (row.lblSpot.visible) {
        if (row.toolTip != row.lblIme.caption)
            row.toolTip = row.lblIme.caption;
    } else {
        row.toolTip.clear();
    }
}

// Row `to` takes the content (password, title, game type, host text, host) of row `from`.
void RowModel::MoveContent(int from, int to)
{
    Row& target = at(to);
    const Row& source = at(from);
    // The mark in lblIzbor.tag is not moved; it stays with the position.
    target.lblItem.tag = source.lblItem.tag;
    SetCaption(target.lblIme, source.lblIme.caption);
    target.lblIme.tag = source.lblIme.tag;
    target.lblBorder.caption = source.lblBorder.caption;
    target.lblBorder.tag = source.lblBorder.tag;
    EllipsisRule(to);
}

void RowModel::Release(int index, int button, double y)
{
    if (button != kLeftButton || !pic1.visible)
        return;
    // Set so that the Query calls below reposition the queried frame without raising the Query
    // event.
    NePredvajaj = true;
    pic1.visible = false;
    events_.Changed();
    if (!IsRow(index)) {
        NePredvajaj = false;
        return;
    }
    double markerTop = 0;
    const int t = DragTarget(index, y, markerTop);
    if (t != index) {
        // The dragged row's content is saved before the rows in between shift over it.
        Row kept = at(index);
        if (t < index) {
            // When dragging row 5 to row 2, rows 4, 3 and 2 move down one place and row 2 then
            // takes the saved content.
            for (int r = index; r >= t + 1; --r)
                MoveContent(r - 1, r);
        } else {
            for (int r = index; r <= t - 1; ++r)
                MoveContent(r + 1, r);
        }
        Row& target = at(t);
        target.lblItem.tag = kept.lblItem.tag;
        SetCaption(target.lblIme, kept.lblIme.caption);
        target.lblIme.tag = kept.lblIme.tag;
        target.lblBorder.caption = kept.lblBorder.caption;
        target.lblBorder.tag = kept.lblBorder.tag;
        EllipsisRule(t);

        const int s0 = Selected;
        SelectIndex(t);
        const int q = Querying;
        // The queried row follows its content. If it was the row selected before the drop, it goes
        // to t. A queried row inside the shifted span moves by one: dragging 5 to 2 with row 3
        // queried gives Query(4).
        if (q == s0)
            Query(t);
        else if (t < index && t <= q && q <= index - 1)
            Query(q + 1);
        else if (t > index && index <= q && q <= t)
            Query(q - 1);
    }
    NePredvajaj = false;
}

void RowModel::PressEmpty(int button)
{
    // A right press below the rows only opens the menu.
    if (button == kRightButton)
        events_.RaiseShowMenu();
}

void RowModel::CancelDrag()
{
    if (pic1.visible) {
        pic1.visible = false;
        events_.Changed();
    }
}

// --- Keys ---

void RowModel::KeyDown(int keyCode, int shift)
{
    switch (keyCode) {
    case kKeyDown:
    case kKeyUp: {
        const double before = std::nearbyint(picFaves.top);
        const int count = ListCount();
        const int current = CurrentRow();
        if (count > 0) {
            // With no current row, the first row is selected. Down stops at the last row and Up
            // stops at the first.
            if (current == 0)
                SelectIndex(1);
            else if (keyCode == kKeyDown && current <= count - 1)
                SelectIndex(current + 1);
            else if (keyCode == kKeyUp && current > 1)
                SelectIndex(current - 1);
        }
        if (picFaves.top != before)
            events_.ListScrolled();
        break;
    }
    case kKeyEnter: {
        // Enter ends a multiple selection, then acts as a double-click would, without the
        // multi-select check.
        if (ZačetMS)
            NoMS();
        NePredvajaj = false;
        const int current = CurrentRow();
        if (!GU && current == QueriedRow()) {
            std::wstring gameType = at(QueriedRow()).lblIme.tag;
            events_.RaiseQuery(gameType);
            GU = true;
        } else {
            Query(current);
        }
        break;
    }
    // Remove ignores an index that is not a row, so Delete with no current row does nothing.
    case kKeyDelete:
        if (ZačetMS)
            MultiIzbris();
        else
            Remove(CurrentRow());
        break;
    default:
        break;
    }
    // Shift states 1 and 2 switch on multiple selection for the next mouse action, with the state
    // as its mode. Any other state, and KeyUp, switch it off.
    if (shift == 1 || shift == 2) {
        MultiSelect = true;
        NačinMultiSelect = static_cast<int16_t>(shift);
    } else {
        MultiSelect = false;
        NačinMultiSelect = 0;
    }
}

void RowModel::KeyUp()
{
    MultiSelect = false;
    NačinMultiSelect = 0;
}

// --- Hit testing ---

double RowModel::RowTopInClient(int index) const { return picFaves.top + static_cast<double>(Pitch()) * (index - 1); }

int RowModel::RowAt(double clientY) const
{
    if (!picFaves.visible || ListCount() == 0)
        return 0;
    const double y = clientY - picFaves.top;
    if (y < 0)
        return 0;
    // With top -30, clientY 50 and pitch 15, y is 80, giving row 6. Past the last row, 0 is
    // returned.
    const int index = static_cast<int>(std::floor(y / Pitch())) + 1;
    return IsRow(index) ? index : 0;
}

} // namespace pinboard
