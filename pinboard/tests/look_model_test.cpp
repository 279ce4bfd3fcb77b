// The list's colours on the model (what each one recolours: templates and the rows that
// show its look now) and where the background picture falls on both surfaces.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pinboard/rowmodel.h"
#include "pinboard/storedlook.h"
#include "pinboard/tests/fixedmeasurer.h"

using namespace pinboard;
using pinboard_test::FixedMeasurer;
using pinboard_test::RecordedEvents;

namespace {

// Any element that reads kNew counts as recoloured by the call under test, so kNew must differ
// from every colour a new model starts with.
constexpr uint32_t kNew = 0x123456;
// Virtual-key code of Ctrl. KeyDown takes it with the shift state 2 to arm Ctrl marking.
constexpr int kCtrlKey = 17;

struct LookFixture : ::testing::Test {
    FixedMeasurer measurer;
    RecordedEvents events;
    RowModel model{measurer, events};

    LookFixture() { model.SetControlSize(377, 337); }

    // Five rows; rows 2 and 3 marked (Ctrl-clicks), row 4 queried.
    void MarkedAndQueried() { MarkedAndQueried(model); }
    // Queries row 4 with NePredvajaj set, so no Query event is logged, then Ctrl-clicks rows 2 and
    // 3. The asserts fix the state every colour case starts from: rows 2 and 3 marked, row 4
    // queried but unmarked, rows 1 and 5 plain.
    static void MarkedAndQueried(RowModel& model)
    {
        model.SetControlSize(377, 337);
        for (int n = 1; n <= 5; ++n)
            model.AddItem(L"CTF", L"", L"10.0.0.1:2302", L"Server " + std::to_wstring(n));
        model.NePredvajaj = true;
        model.Query(4);
        model.NePredvajaj = false;
        model.KeyDown(kCtrlKey, 2);
        model.Press(2, 1);
        model.Press(3, 1);
        model.KeyUp();
        ASSERT_TRUE(model.row(2).marked());
        ASSERT_TRUE(model.row(3).marked());
        ASSERT_FALSE(model.row(4).marked());
        ASSERT_EQ(model.QueriedRow(), 4);
    }
    // The elements (0 is the template) whose probed colour is kNew.
    static std::vector<int> Recoloured(const RowModel& model, const std::function<uint32_t(const Row&)>& probe)
    {
        // The walk runs from index 0, the template, to ListCount inclusive. A result such as {0,
        // 1, 5} therefore means the template and the two plain rows took the colour.
        std::vector<int> found;
        for (int i = 0; i <= model.ListCount(); ++i)
            if (probe(model.row(i)) == kNew)
                found.push_back(i);
        return found;
    }
};

TEST_F(LookFixture, EachColourRecoloursItsTemplateAndTheRowsShowingItsLook)
{
    MarkedAndQueried();
    // set is the setter under test and probe reads one colour from an element. elements lists
    // every index expected to read kNew afterwards. style, when present, reads the model-level
    // style that must also hold kNew.
    struct Case {
        const char* name;
        void (RowModel::*set)(uint32_t);
        std::function<uint32_t(const Row&)> probe;
        std::vector<int> elements;
        std::function<uint32_t(const RowModel&)> style; // the style template it also writes
    };
    // Plain colours reach the template and the plain rows 1 and 5. Selected colours reach the
    // marked rows 2 and 3 and their A style. Played colours reach only the queried row 4 and the B
    // style. Join-line, title-back and border colours reach every element whatever its state.
    // BackgroundHostNameColor reaches all but the marked rows.
    const Case cases[] = {
        {"TitleTextColor", &RowModel::SetTitleTextColor, [](const Row& r) { return r.lblIme.look.foreColor; },
         {0, 1, 5}, nullptr},
        {"TitleTextColor (numbers)", &RowModel::SetTitleTextColor,
         [](const Row& r) { return r.lblItem.look.foreColor; }, {0, 1, 5}, nullptr},
        {"HostNameTextColor", &RowModel::SetHostNameTextColor,
         [](const Row& r) { return r.lblBorder.look.foreColor; }, {0, 1, 5}, nullptr},
        {"SelectedTitleTextColor", &RowModel::SetSelectedTitleTextColor,
         [](const Row& r) { return r.lblIme.look.foreColor; }, {2, 3},
         [](const RowModel& m) { return m.lblImeA.foreColor; }},
        {"SelectedHostNameTextColor", &RowModel::SetSelectedHostNameTextColor,
         [](const Row& r) { return r.lblBorder.look.foreColor; }, {2, 3},
         [](const RowModel& m) { return m.lblBorderA.foreColor; }},
        {"PlayedTitleTextColor", &RowModel::SetPlayedTitleTextColor,
         [](const Row& r) { return r.lblIme.look.foreColor; }, {4},
         [](const RowModel& m) { return m.lblImeB.foreColor; }},
        {"PlayedHostNameTextColor", &RowModel::SetPlayedHostNameTextColor,
         [](const Row& r) { return r.lblBorder.look.foreColor; }, {4},
         [](const RowModel& m) { return m.lblBorderB.foreColor; }},
        {"SelectedHostNameBackColor", &RowModel::SetSelectedHostNameBackColor,
         [](const Row& r) { return r.shpSelBorder.fillColor; }, {2, 3},
         [](const RowModel& m) { return m.shpSelBorderA.fillColor; }},
        {"SelectedHostNameBackColor (join lines)", &RowModel::SetSelectedHostNameBackColor,
         [](const Row& r) { return r.line2.color; }, {0, 1, 2, 3, 4, 5}, nullptr},
        {"BackgroundHostNameColor", &RowModel::SetBackgroundHostNameColor,
         [](const Row& r) { return r.shpSelBorder.fillColor; }, {0, 1, 4, 5}, nullptr},
        {"SelectedTitleBackColor", &RowModel::SetSelectedTitleBackColor,
         [](const Row& r) { return r.shpSelected.fillColor; }, {0, 1, 2, 3, 4, 5}, nullptr},
        {"SelectedTitleBackColor (join lines)", &RowModel::SetSelectedTitleBackColor,
         [](const Row& r) { return r.line1.color; }, {0, 1, 2, 3, 4, 5}, nullptr},
        {"SelectedBorderColor", &RowModel::SetSelectedBorderColor,
         [](const Row& r) { return r.shpSelected.borderColor; }, {0, 1, 2, 3, 4, 5}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fresh model, so one setter's colour cannot show up in the next
        // case's element list.
        RowModel fresh(measurer, events);
        MarkedAndQueried(fresh);
        (fresh.*c.set)(kNew);
        EXPECT_EQ(Recoloured(fresh, c.probe), c.elements);
        if (c.style) {
            EXPECT_EQ(c.style(fresh), kNew);
        }
    }
    // These two have no row probe. The played border colour lands on the queried frame
    // shpSelBorderB, and the background colour lands on the list surface and the control alike.
    model.SetPlayedBorderColor(kNew);
    EXPECT_EQ(model.shpSelBorderB.borderColor, kNew);
    model.SetBackgroundColor(kNew);
    EXPECT_EQ(model.picFaves.backColor, kNew);
    EXPECT_EQ(model.ControlBackColor(), kNew);
}

TEST_F(LookFixture, RowsTakeANewColourWhenTheirLookIsNextApplied)
{
    MarkedAndQueried();
    model.SetTitleTextColor(kNew);
    // Unmarking rows 2 and 3 gives them the plain look, now in the new colour; the queried
    // row keeps its played colour and a new row starts in the new colour.
    model.SelectIndex(1);
    // After SelectIndex(1), rows 2 and 3 are plain again and take the template's colour. Row 4 is
    // still queried and reads lblImeB's colour instead.
    auto title = [&](int i) { return model.row(i).lblIme.look.foreColor; };
    EXPECT_EQ(title(2), kNew);
    EXPECT_EQ(title(3), kNew);
    EXPECT_EQ(title(4), model.lblImeB.foreColor);
    model.AddItem(L"", L"", L"h", L"new");
    EXPECT_EQ(title(6), kNew);
}

TEST_F(LookFixture, PlayedColoursWithoutAQueriedRowChangeOnlyTheTemplates)
{
    for (int n = 1; n <= 3; ++n)
        model.AddItem(L"", L"", L"h", L"t");
    // No row is queried in this test, so the played setters below have no row to repaint. The
    // colours of row 1 are read first so they can be compared afterwards.
    model.SelectIndex(2);
    const RowModel& m = model;
    const uint32_t title = m.row(1).lblIme.look.foreColor, host = m.row(1).lblBorder.look.foreColor;
    model.SetPlayedTitleTextColor(kNew);
    model.SetPlayedHostNameTextColor(kNew);
    EXPECT_EQ(m.lblImeB.foreColor, kNew);
    EXPECT_EQ(m.lblItemB.foreColor, kNew);
    EXPECT_EQ(m.lblBorderB.foreColor, kNew);
    // Index 0, the template, must not take the played colour either.
    for (int i = 0; i <= 3; ++i) {
        EXPECT_NE(m.row(i).lblIme.look.foreColor, kNew) << i;
        EXPECT_NE(m.row(i).lblBorder.look.foreColor, kNew) << i;
    }
    EXPECT_EQ(m.row(1).lblIme.look.foreColor, title);
    EXPECT_EQ(m.row(1).lblBorder.look.foreColor, host);
}

TEST_F(LookFixture, StoredColoursReadBackWhatEachSetterWrote)
{
    // Twelve stored colours, indexed as in kStoredColours. Each pass starts a fresh model, checks
    // the defaults, writes one slot through SetStoredColour and checks that only that slot reads
    // back changed.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        RowModel fresh(measurer, events);
        uint32_t before[12], after[12];
        StoredColours(fresh, before);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(before[k], kStoredColours[k].def) << "the design colours are the defaults";
        SetStoredColour(fresh, i, kNew);
        StoredColours(fresh, after);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(after[k], k == i ? kNew : before[k]) << k;
    }
}

// --- Background picture ---

TEST(PicturePlaces, EachFlagCombinationPlacesThePictureOnBothSurfaces)
{
    FixedMeasurer measurer;
    RecordedEvents events;
    RowModel model(measurer, events);
    // The control is 100 pixels high and holds twenty 16-pixel rows. Selecting row 20 scrolls to
    // the end, and bringing row 4 back into view stops with it at the top, 3 x 16 = 48 pixels up.
    model.SetControlSize(200, 100);
    for (int n = 1; n <= 20; ++n)
        model.AddItem(L"", L"", L"h", L"t");
    model.SelectIndex(20);
    model.ScrollRowIntoView(4);
    ASSERT_EQ(model.picFaves.top, -48);

    EXPECT_FALSE(model.ControlPictureRect().has_value());
    EXPECT_FALSE(model.ListPictureRect().has_value());
    // A 40 x 20 picture, placed in the 200 x 100 control.
    model.SetPicture(true, 40, 20);

    struct Case {
        bool stretch, center, lock;
        RectF control, list;
    };
    // Without stretch or centre the picture sits at the origin. Centred, it sits at ((200 - 40) /
    // 2, (100 - 20) / 2) = (80, 40). Stretched, it covers 200 x 100 and the centre flag has no
    // effect. The list surface is 48 pixels up, so with the lock set the list rectangle gets 48
    // added to y and stays where it stands on the control. Unlocked, the two rectangles match.
    const Case cases[] = {
        {false, false, false, {0, 0, 40, 20}, {0, 0, 40, 20}},
        {false, false, true, {0, 0, 40, 20}, {0, 48, 40, 20}},
        {false, true, false, {80, 40, 40, 20}, {80, 40, 40, 20}},
        {false, true, true, {80, 40, 40, 20}, {80, 88, 40, 20}},
        {true, false, false, {0, 0, 200, 100}, {0, 0, 200, 100}},
        {true, false, true, {0, 0, 200, 100}, {0, 48, 200, 100}},
        {true, true, false, {0, 0, 200, 100}, {0, 0, 200, 100}},
        {true, true, true, {0, 0, 200, 100}, {0, 48, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stretch) + std::to_string(c.center) + std::to_string(c.lock));
        model.SetStretchBackgroundPicture(c.stretch);
        model.SetCenterBackgroundPicture(c.center);
        model.SetLockBackgroundPicture(c.lock);
        EXPECT_EQ(model.ControlPictureRect(), c.control);
        EXPECT_EQ(model.ListPictureRect(), c.list);
    }

    // Centred: a picture larger than the control starts above and left of it, and halves
    // stay halves.
    model.SetStretchBackgroundPicture(false);
    model.SetCenterBackgroundPicture(true);
    model.SetLockBackgroundPicture(false);
    model.SetPicture(true, 300, 150);
    // (200 - 300) / 2 = -50 and (100 - 150) / 2 = -25.
    EXPECT_EQ(model.ControlPictureRect(), (RectF{-50, -25, 300, 150}));
    model.SetPicture(true, 41, 21);
    // (200 - 41) / 2 = 79.5 and (100 - 21) / 2 = 39.5. The half pixel is kept, not rounded.
    EXPECT_EQ(model.ControlPictureRect(), (RectF{79.5, 39.5, 41, 21}));
    // Removing the picture: nothing is drawn on either surface.
    model.SetPicture(false, 0, 0);
    EXPECT_FALSE(model.ControlPictureRect().has_value());
    EXPECT_FALSE(model.ListPictureRect().has_value());
}

} // namespace
