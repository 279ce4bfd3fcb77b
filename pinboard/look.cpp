// The list's colours and its background picture: what each colour recolours, and where
// the picture falls on the control's own surface and on the scrolling list surface.
#include "pinboard/rowmodel.h"
#include "pinboard/storedlook.h"

namespace pinboard {

// Every element of the row arrays: the template (0) and the rows.
#define FOR_EACH_ELEMENT(i) for (int i = 0; i <= ListCount(); ++i)

void RowModel::SetBackgroundColor(uint32_t colour)
{
    // The list surface and the control's own background take the same colour; PaintList fills the
    // control first and the surface over it.
    picFaves.backColor = colour;
    controlBackColor_ = colour;
    events_.Changed();
}

void RowModel::SetSelectedBorderColor(uint32_t colour)
{
    // Element 0, the template, is included, so StoredColours, which reads the template, reports
    // the new value.
    FOR_EACH_ELEMENT(i) at(i).shpSelected.borderColor = colour;
    events_.Changed();
}

void RowModel::SetSelectedTitleBackColor(uint32_t colour)
{
    FOR_EACH_ELEMENT(i)
    {
        at(i).shpSelected.fillColor = colour;
        // The join line takes the highlight's fill, so where it covers the border between two
        // highlights it matches them.
        at(i).line1.color = colour;
    }
    events_.Changed();
}

void RowModel::SetSelectedHostNameBackColor(uint32_t colour)
{
    // The model keeps its own copy, which StoredColours reads as index 3; only marked rows' boxes
    // change, while unmarked ones keep the background host-name colour.
    shpSelBorderA.fillColor = colour;
    FOR_EACH_ELEMENT(i)
    {
        at(i).line2.color = colour;
        if (at(i).marked())
            at(i).shpSelBorder.fillColor = colour;
    }
    events_.Changed();
}

void RowModel::SetBackgroundHostNameColor(uint32_t colour)
{
    FOR_EACH_ELEMENT(i)
    {
        // Only unmarked elements change; marked ones keep the colour set by
        // SetSelectedHostNameBackColor.
        if (!at(i).marked())
            at(i).shpSelBorder.fillColor = colour;
    }
    events_.Changed();
}

void RowModel::SetHostNameTextColor(uint32_t colour)
{
    const int queried = QueriedRow();
    FOR_EACH_ELEMENT(i)
    {
        // A QueriedRow of 0 means no queried row; the i == 0 test keeps the template changing then
        // too. Marked rows keep the selected colour and the queried row the played one.
        if (!at(i).marked() && (i != queried || i == 0))
            at(i).lblBorder.look.foreColor = colour;
    }
    events_.Changed();
}

void RowModel::SetTitleTextColor(uint32_t colour)
{
    const int queried = QueriedRow();
    FOR_EACH_ELEMENT(i)
    {
        // Same rule as SetHostNameTextColor: with queried 3, rows 1, 2, 4 and on change if
        // unmarked, and row 3 keeps the played colour.
        if (!at(i).marked() && (i != queried || i == 0)) {
            at(i).lblIme.look.foreColor = colour;
            at(i).lblItem.look.foreColor = colour;
        }
    }
    events_.Changed();
}

void RowModel::SetSelectedTitleTextColor(uint32_t colour)
{
    lblImeA.foreColor = colour;
    lblItemA.foreColor = colour;
    const int queried = QueriedRow();
    // The template is skipped; lblImeA and lblItemA hold the value StoredColours reads as index 7.
    // A marked row that is also queried keeps the played colour.
    for (int i = 1; i <= ListCount(); ++i) {
        if (at(i).marked() && i != queried) {
            at(i).lblIme.look.foreColor = colour;
            at(i).lblItem.look.foreColor = colour;
        }
    }
    events_.Changed();
}

void RowModel::SetSelectedHostNameTextColor(uint32_t colour)
{
    lblBorderA.foreColor = colour;
    const int queried = QueriedRow();
    for (int i = 1; i <= ListCount(); ++i) {
        if (at(i).marked() && i != queried)
            at(i).lblBorder.look.foreColor = colour;
    }
    events_.Changed();
}

void RowModel::SetPlayedHostNameTextColor(uint32_t colour)
{
    lblBorderB.foreColor = colour;
    // Zero means no queried row, so only the model's stored value changes.
    if (const int queried = QueriedRow())
        at(queried).lblBorder.look.foreColor = colour;
    events_.Changed();
}

void RowModel::SetPlayedTitleTextColor(uint32_t colour)
{
    lblImeB.foreColor = colour;
    lblItemB.foreColor = colour;
    if (const int queried = QueriedRow()) {
        at(queried).lblIme.look.foreColor = colour;
        at(queried).lblItem.look.foreColor = colour;
    }
    events_.Changed();
}

void RowModel::SetPlayedBorderColor(uint32_t colour)
{
    // shpSelBorderB is the one frame drawn over the queried row, after every row.
    shpSelBorderB.borderColor = colour;
    events_.Changed();
}

#undef FOR_EACH_ELEMENT

// --- Background picture ---

void RowModel::SetPicture(bool present, double width, double height)
{
    // A missing picture or a zero or negative size counts as none, and both sizes become 0: width
    // 0 by height 50 gives no picture rectangle at all.
    pictureSet_ = present && width > 0 && height > 0;
    pictureWidth_ = pictureSet_ ? width : 0;
    pictureHeight_ = pictureSet_ ? height : 0;
    events_.Changed();
}

void RowModel::SetCenterBackgroundPicture(bool value)
{
    center_ = value;
    events_.Changed();
}

void RowModel::SetStretchBackgroundPicture(bool value)
{
    stretch_ = value;
    events_.Changed();
}

void RowModel::SetLockBackgroundPicture(bool value)
{
    lock_ = value;
    events_.Changed();
}

// Stretch wins over centre; without either the picture stands at the top-left corner at
// its own size. Placed by the control's size W x H, scroller included.
std::optional<RectF> RowModel::ControlPictureRect() const
{
    if (!pictureSet_)
        return std::nullopt;
    const double w = controlWidth_, h = controlHeight_;
    if (stretch_)
        return RectF{0, 0, w, h};
    if (center_)
        return RectF{(w - pictureWidth_) / 2, (h - pictureHeight_) / 2, pictureWidth_, pictureHeight_};
    return RectF{0, 0, pictureWidth_, pictureHeight_};
}

// The same place moved down by the list's offset while locked, so the rows slide over a
// picture that stays where it is on the control; unlocked, it scrolls with the rows.
std::optional<RectF> RowModel::ListPictureRect() const
{
    std::optional<RectF> rect = ControlPictureRect();
    if (rect && lock_)
        rect->top -= picFaves.top;
    return rect;
}

// --- Stored look ---

void StoredColours(const RowModel& model, uint32_t (&colours)[12])
{
    // Each entry is read from a field its setter always writes, the template or a model-level
    // copy, in the same order SetStoredColour takes, so reading and writing back restores the
    // look.
    const Row& templ = model.row(0);
    colours[0] = model.picFaves.backColor;
    colours[1] = templ.shpSelected.borderColor;
    colours[2] = templ.shpSelected.fillColor;
    colours[3] = model.shpSelBorderA.fillColor;
    colours[4] = templ.shpSelBorder.fillColor;
    colours[5] = templ.lblBorder.look.foreColor;
    colours[6] = templ.lblIme.look.foreColor;
    colours[7] = model.lblImeA.foreColor;
    colours[8] = model.lblBorderA.foreColor;
    colours[9] = model.lblBorderB.foreColor;
    colours[10] = model.lblImeB.foreColor;
    colours[11] = model.shpSelBorderB.borderColor;
}

void SetStoredColour(RowModel& model, int index, uint32_t colour)
{
    switch (index) {
    case 0: model.SetBackgroundColor(colour); break;
    case 1: model.SetSelectedBorderColor(colour); break;
    case 2: model.SetSelectedTitleBackColor(colour); break;
    case 3: model.SetSelectedHostNameBackColor(colour); break;
    case 4: model.SetBackgroundHostNameColor(colour); break;
    case 5: model.SetHostNameTextColor(colour); break;
    case 6: model.SetTitleTextColor(colour); break;
    case 7: model.SetSelectedTitleTextColor(colour); break;
    case 8: model.SetSelectedHostNameTextColor(colour); break;
    case 9: model.SetPlayedHostNameTextColor(colour); break;
    case 10: model.SetPlayedTitleTextColor(colour); break;
    case 11: model.SetPlayedBorderColor(colour); break;
    // An index outside 0..11 is ignored.
    default: break;
    }
}

} // namespace pinboard
