// The list control's row model: geometry, selection, the queried row, removal, field
// access and input, with text widths of 6 pixels a character (7 in bold).
#include <gtest/gtest.h>

#include <functional>

#include "pinboard/rowmodel.h"
#include "pinboard/tests/fixedmeasurer.h"

using namespace pinboard;
using pinboard_test::FixedMeasurer;
using pinboard_test::RecordedEvents;

namespace {

constexpr int kWidth = 377;  // the favourites list's design size
constexpr int kHeight = 337;
// Virtual-key codes. KeyDown's second argument is the shift state: 1 for Shift, 2 for Ctrl and 3
// for both, as the arrow test shows.
constexpr int kEnter = 13, kUp = 38, kDown = 40, kDelete = 46, kShiftKey = 16, kCtrlKey = 17;

struct ModelFixture : ::testing::Test {
    FixedMeasurer measurer;
    RecordedEvents events;
    RowModel model{measurer, events};

    ModelFixture() { model.SetControlSize(kWidth, kHeight); }

    // Rows "Server n" at "10.0.0.n:2302", game type "CTF n", password "pw n".
    void Fill(int count)
    {
        for (int n = 1; n <= count; ++n) {
            std::wstring s = std::to_wstring(n);
            model.AddItem(L"CTF " + s, L"pw " + s, L"10.0.0." + s + L":2302", L"Server " + s);
        }
    }
    // The title is held in lblIme's caption. Row 0 is the template, so real rows start at 1.
    std::wstring Title(int row) const { return model.row(row).lblIme.caption; }
    std::vector<std::wstring> Titles() const
    {
        std::vector<std::wstring> titles;
        for (int i = 1; i <= model.ListCount(); ++i)
            titles.push_back(Title(i));
        return titles;
    }
    std::vector<int> Marked() const
    {
        std::vector<int> rows;
        for (int i = 1; i <= model.ListCount(); ++i)
            if (model.row(i).marked())
                rows.push_back(i);
        return rows;
    }
    // A row's join lines show when it and the row below are both marked, so marks on 3..6 give 3,
    // 4 and 5. Every row is also checked to show line1 and line2 together.
    std::vector<int> JoinLines() const
    {
        std::vector<int> rows;
        for (int i = 1; i <= model.ListCount(); ++i) {
            EXPECT_EQ(model.row(i).line1.visible, model.row(i).line2.visible) << "row " << i;
            if (model.row(i).line1.visible)
                rows.push_back(i);
        }
        return rows;
    }
    // Shift down with state 1, a press with button 1, then KeyUp, which disarms multiple selection
    // again.
    void ShiftClick(int row)
    {
        model.KeyDown(kShiftKey, 1);
        model.Press(row, 1);
        model.KeyUp();
    }
    void CtrlClick(int row)
    {
        model.KeyDown(kCtrlKey, 2);
        model.Press(row, 1);
        model.KeyUp();
    }
    // Every row shows the look of its own state: highlight and selected styles exactly
    // while marked, the queried styles only on the queried row.
    void ExpectLooksFollowState()
    {
        // The queried check comes first, so a row that is both queried and marked must show
        // lblImeB, not lblImeA.
        for (int i = 1; i <= model.ListCount(); ++i) {
            const Row& row = model.row(i);
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(row.shpSelected.visible, row.marked());
            const TextLook& expected =
                i == model.Querying ? model.lblImeB : (row.marked() ? model.lblImeA : model.row(0).lblIme.look);
            EXPECT_EQ(row.lblIme.look.bold, expected.bold);
            EXPECT_EQ(row.lblIme.look.foreColor, expected.foreColor);
            EXPECT_EQ(row.shpSelBorder.fillColor,
                      row.marked() ? model.shpSelBorderA.fillColor : model.row(0).shpSelBorder.fillColor);
        }
    }
};

TEST_F(ModelFixture, RowsStackAtTheRowPitchAndTheSurfaceGrowsWithThem)
{
    model.AddItem(L"", L"", L"1.2.3.4:2302", L"First");
    const Row& first = model.row(1);
    // Row 1's number label sits 2 in and 1 down. Its highlight starts at 0 and is 17 tall, one
    // more than the 16-pixel pitch, so neighbouring highlights overlap by a pixel.
    EXPECT_EQ(first.lblItem.left, 2);
    EXPECT_EQ(first.lblItem.top, 1);
    EXPECT_EQ(first.shpSelected.top, 0);
    EXPECT_EQ(first.shpSelected.height, 17);
    EXPECT_EQ(model.picFaves.height, 17);
    EXPECT_TRUE(model.picFaves.visible);

    Fill(11);
    for (int n : {2, 5, 12}) {
        const Row& row = model.row(n);
        // Row n's labels sit at 16 (n - 1) + 1, so row 5's are at 65. lblIzbor starts one higher
        // and is the full pitch tall.
        double top = 16.0 * (n - 1) + 1;
        EXPECT_EQ(row.lblItem.top, top);
        EXPECT_EQ(row.lblIme.top, top);
        EXPECT_EQ(row.lblBorder.top, top);
        EXPECT_EQ(row.lblIzbor.top, top - 1);
        EXPECT_EQ(row.lblIzbor.height, 16);
        EXPECT_EQ(row.lblItem.caption, std::to_wstring(n) + L". ");
        EXPECT_EQ(row.lblIme.left, row.lblItem.left + row.lblItem.width);
        // The host column is measured from the surface's right edge.
        EXPECT_EQ(row.lblBorder.left, kWidth - 110 + 1);
        // With the surface 377 wide and hostLength 110, the host column starts at 377 - 110 + 1 =
        // 268 and is 108 wide.
        EXPECT_EQ(row.lblBorder.width, 108);
        EXPECT_EQ(row.shpSelBorder.left, row.lblBorder.left - 1);
        // The host box starts at 267 and reaches one pixel past the surface edge: 377 - 267 + 1 =
        // 111 wide.
        EXPECT_EQ(row.shpSelBorder.width, kWidth - row.shpSelBorder.left + 1);
        EXPECT_EQ(row.line1.y1, top - 1 + 16);
    }
    // Twelve rows: 16 x 12 + 1 = 193, the extra pixel being the last highlight's overhang.
    EXPECT_EQ(model.picFaves.height, 16 * 12 + 1);
    EXPECT_EQ(model.row(1).lblItem.caption, L"1. ");
    EXPECT_EQ(model.row(10).lblIme.left, 2 + 24); // "10. " is one digit wider
}

TEST_F(ModelFixture, EllipsisShowsWhereALongTitleRunsIntoTheHostColumn)
{
    // Row 1's title starts at 20 and the host column at 268: 248 pixels, 41 characters.
    struct Case {
        int length;
        bool cut;
    } cases[] = {{0, false}, {10, false}, {41, false}, {42, true}, {120, true}};
    for (const Case& c : cases) {
        model.Clear();
        model.AddItem(L"", L"", L"h", std::wstring(static_cast<size_t>(c.length), L'x'));
        const Row& row = model.row(1);
        EXPECT_EQ(row.lblSpot.visible, c.cut) << c.length;
        // The cut mark sits 18 pixels left of the host column, at 250, whether or not it shows.
        EXPECT_EQ(row.lblSpot.left, 268 - 18) << c.length;
    }
    // Retitling runs the same test.
    model.RefreshTitle(L"short", 1);
    EXPECT_FALSE(model.row(1).lblSpot.visible);
    model.RefreshTitle(std::wstring(50, L'y'), 1);
    EXPECT_TRUE(model.row(1).lblSpot.visible);
}

TEST_F(ModelFixture, AddingRowsLeavesSelectionAndQueryAlone)
{
    Fill(3);
    model.SelectIndex(2);
    model.Query(3);
    events.log.clear();
    Fill(2);
    EXPECT_EQ(model.Selected, 2);
    EXPECT_EQ(model.Querying, 3);
    EXPECT_FALSE(model.row(4).marked());
    EXPECT_FALSE(model.row(4).shpSelected.visible);
    EXPECT_FALSE(model.row(4).lblIme.look.bold);
    // Adding rows raises no event.
    EXPECT_TRUE(events.log.empty());
}

TEST(ModelScroll, RowIsBroughtIntoViewOnlyWhenItLeavesTheVisibleBand)
{
    FixedMeasurer measurer;
    RecordedEvents events;
    // The third argument is the per-row number that gives a pitch of 20. The list is 20 x 20 + 1 =
    // 401 pixels high in a 100-pixel view.
    RowModel model(measurer, events, 18); // a row pitch of 20
    model.SetControlSize(300, 100);
    for (int i = 0; i < 20; ++i)
        model.AddItem(L"", L"", L"h", L"t");
    ASSERT_EQ(model.picFaves.height, 401);
    model.SelectIndex(10);
    // Row 10 lies below the 100-pixel view, so the list scrolls up until the row shows at the
    // bottom.
    EXPECT_EQ(model.picFaves.top, -101);
    model.SelectIndex(2);
    // Row 2's top at 20 lies above the view, so the list scrolls only until row 2 is at the top.
    EXPECT_EQ(model.picFaves.top, -20);
    // Row 6's bottom edge lies exactly at the bottom, row 2's top exactly at the top.
    model.SelectIndex(6);
    EXPECT_EQ(model.picFaves.top, -20);
    model.SelectIndex(2);
    EXPECT_EQ(model.picFaves.top, -20);
    // A list that fits never moves.
    RowModel small(measurer, events, 18);
    small.SetControlSize(300, 100);
    for (int i = 0; i < 4; ++i)
        small.AddItem(L"", L"", L"h", L"t");
    small.SelectIndex(4);
    EXPECT_EQ(small.picFaves.top, 0);
}

TEST_F(ModelFixture, ShiftClickMarksTheRangeFromTheAnchorEitherWay)
{
    for (auto [anchor, clicked] : {std::pair{3, 6}, std::pair{6, 3}}) {
        model.Clear();
        Fill(8);
        model.SelectIndex(1);
        CtrlClick(8); // an earlier mark outside the range goes
        model.SelectIndex(anchor);
        ShiftClick(clicked);
        EXPECT_EQ(Marked(), (std::vector<int>{3, 4, 5, 6}));
        EXPECT_EQ(JoinLines(), (std::vector<int>{3, 4, 5}));
        EXPECT_TRUE(model.ZačetMS);
        // Shift-click leaves the current row at the anchor, not at the clicked row.
        EXPECT_EQ(model.Selected, anchor);
        ExpectLooksFollowState();
        // The selected look's host box sits one pixel lower and narrower.
        const Row& row = model.row(4);
        // Row 4 is marked, so its host box sits at 16 x 3 + 1 = 49 and is 16 tall. Unmarked row
        // 2's box sits at 16 and is 17 tall.
        EXPECT_EQ(row.shpSelBorder.top, 16 * 3 + 1);
        EXPECT_EQ(row.shpSelBorder.height, 16);
        EXPECT_EQ(row.shpSelBorder.width, kWidth - row.shpSelBorder.left);
        EXPECT_EQ(model.row(2).shpSelBorder.top, 16);
        EXPECT_EQ(model.row(2).shpSelBorder.height, 17);
    }
}

TEST_F(ModelFixture, CtrlClickSplitsAndJoinsBlocksAndASingleSelectionEndsThem)
{
    Fill(8);
    model.SelectIndex(3);
    ShiftClick(6);
    CtrlClick(4); // splits 3..6 into 3 and 5..6
    EXPECT_EQ(Marked(), (std::vector<int>{3, 5, 6}));
    EXPECT_EQ(JoinLines(), (std::vector<int>{5}));
    CtrlClick(7); // joins on below 6
    EXPECT_EQ(JoinLines(), (std::vector<int>{5, 6}));
    CtrlClick(4); // joins the blocks again
    EXPECT_EQ(JoinLines(), (std::vector<int>{3, 4, 5, 6}));
    ExpectLooksFollowState();

    model.SelectIndex(4);
    EXPECT_EQ(Marked(), (std::vector<int>{4}));
    EXPECT_TRUE(JoinLines().empty());
    EXPECT_FALSE(model.ZačetMS);
    // A single selection clears every other mark and join line. prvaMultiSelect takes the selected
    // row.
    EXPECT_EQ(model.prvaMultiSelect, 4);
    ExpectLooksFollowState();
}

TEST_F(ModelFixture, QueryMovesTheQueriedLookAndTheFrame)
{
    Fill(6);
    // The setup query runs with NePredvajaj set, so it logs nothing, and the flag is cleared again
    // afterwards.
    model.NePredvajaj = true;
    model.Query(5);
    model.NePredvajaj = false;
    model.SelectIndex(3);
    events.log.clear();

    model.Query(3);
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"Query:CTF 3"}));
    EXPECT_EQ(model.Querying, 3);
    EXPECT_FALSE(model.row(5).lblIme.look.bold);
    EXPECT_EQ(model.row(5).lblIme.look.foreColor, model.row(0).lblIme.look.foreColor);
    EXPECT_EQ(model.row(3).lblIme.look.foreColor, model.lblImeB.foreColor);
    EXPECT_EQ(model.row(3).lblBorder.look.foreColor, model.lblBorderB.foreColor);
    EXPECT_EQ(model.row(3).lblItem.look.foreColor, model.lblItemB.foreColor);
    EXPECT_TRUE(model.shpSelBorderB.visible);
    // The frame covers row 3: top 16 x 2 = 32, height 17, and the full control width of 377.
    EXPECT_EQ(model.shpSelBorderB.top, 32);
    EXPECT_EQ(model.shpSelBorderB.height, 17);
    EXPECT_EQ(model.shpSelBorderB.width, kWidth);
    EXPECT_TRUE(model.row(3).marked()); // the selection's own parts stay

    // Moving away gives the selected row its selected styles back.
    model.Query(5);
    EXPECT_EQ(model.row(3).lblIme.look.foreColor, model.lblImeA.foreColor);
    EXPECT_TRUE(model.row(3).lblIme.look.bold);

    // Again on the queried row: only ReQuery.
    events.log.clear();
    model.Query(5);
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"ReQuery"}));
    // Silenced: neither event, the look is placed again.
    events.log.clear();
    model.NePredvajaj = true;
    model.Query(5);
    model.Query(2);
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(model.Querying, 2);
    model.NePredvajaj = false;
    // Rows that do not exist change nothing.
    model.Query(0);
    model.Query(7);
    // Query(0) while row 2 is queried changes nothing and raises nothing. The next test shows that
    // with no queried row it raises ReQuery.
    EXPECT_EQ(model.Querying, 2);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(ModelFixture, QueryOfRowZeroWithNoQueriedRowRaisesReQueryAndScrollsNothing)
{
    Fill(30);
    model.SelectIndex(30);
    double top = model.picFaves.top;
    model.Query(0);
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"ReQuery"}));
    // No row 0 exists to bring into view, so the list stays where it was scrolled.
    EXPECT_EQ(model.picFaves.top, top);
}

TEST_F(ModelFixture, ActivationRaisesQueryTwiceThenReQuery)
{
    Fill(4);
    for (int round = 0; round < 4; ++round) {
        // The press selects row 3 but raises nothing, so the four logged events all come from the
        // double clicks.
        model.Press(3, 1);
        model.DoubleClick(3);
    }
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"Query:CTF 3", L"Query:CTF 3", L"ReQuery", L"ReQuery"}));
    EXPECT_TRUE(model.GU);

    // Enter follows the same rule on the current row.
    RecordedEvents keyEvents;
    RowModel keys(measurer, keyEvents);
    keys.SetControlSize(kWidth, kHeight);
    keys.AddItem(L"Slayer", L"", L"h", L"t");
    keys.KeyDown(kEnter, 0); // nothing current, nothing queried: the template's empty tag
    EXPECT_EQ(keyEvents.log, (std::vector<std::wstring>{L"Query:"}));
    EXPECT_TRUE(keys.GU);
    // Down makes row 1 current. The first Enter queries it, and the second, on the now-queried
    // row, only raises ReQuery.
    keys.KeyDown(kDown, 0);
    keys.KeyDown(kEnter, 0);
    keys.KeyDown(kEnter, 0);
    EXPECT_EQ(keyEvents.log, (std::vector<std::wstring>{L"Query:", L"Query:Slayer", L"ReQuery"}));
}

TEST_F(ModelFixture, ArrowsMoveTheSingleSelectionWithinTheList)
{
    model.KeyDown(kDown, 0); // empty list
    EXPECT_EQ(model.Selected, 0);
    Fill(3);
    model.KeyDown(kDown, 0);
    EXPECT_EQ(model.Selected, 1);
    model.KeyDown(kUp, 0);
    // Up on row 1 stays there, and Down past the last row stays on row 3.
    EXPECT_EQ(model.Selected, 1);
    model.KeyDown(kDown, 0);
    model.KeyDown(kDown, 0);
    model.KeyDown(kDown, 0);
    EXPECT_EQ(model.Selected, 3);
    EXPECT_EQ(Marked(), (std::vector<int>{3}));
    // Shift and Ctrl arm multiple selection; both together, or a release, disarm it.
    model.KeyDown(kShiftKey, 1);
    EXPECT_TRUE(model.MultiSelect);
    EXPECT_EQ(model.NačinMultiSelect, 1);
    model.KeyDown(kCtrlKey, 3);
    EXPECT_FALSE(model.MultiSelect);
    model.KeyDown(kCtrlKey, 2);
    EXPECT_EQ(model.NačinMultiSelect, 2);
    model.KeyUp();
    EXPECT_FALSE(model.MultiSelect);
    EXPECT_EQ(model.NačinMultiSelect, 0);
}

TEST_F(ModelFixture, RemoveMovesTheEntriesUpAndKeepsTheNumbers)
{
    Fill(4);
    model.Remove(2);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 1", L"Server 3", L"Server 4"}));
    // Numbers follow position, so the row now holding Server 3 is numbered 2, while the tags moved
    // with their entry.
    EXPECT_EQ(model.row(2).lblItem.caption, L"2. ");
    EXPECT_EQ(model.row(2).lblItem.tag, L"pw 3");
    EXPECT_EQ(model.row(2).lblBorder.tag, L"10.0.0.3:2302");
    EXPECT_EQ(model.picFaves.height, 16 * 3 + 1);
    // A removal leaves no row current.
    EXPECT_EQ(model.Selected, 0);
    EXPECT_FALSE(model.NePredvajaj);

    // Rows that do not exist remove nothing.
    for (long index : {0L, -3L, 4L, 99L}) {
        // Indexes that name no row are ignored without an error here, unlike the refresh calls,
        // and NePredvajaj stays false.
        model.NePredvajaj = false;
        model.Remove(index);
        EXPECT_EQ(model.ListCount(), 3) << index;
        EXPECT_FALSE(model.NePredvajaj) << index;
    }

    model.Remove(1);
    model.Remove(1);
    model.Remove(1);
    EXPECT_EQ(model.ListCount(), 0);
    // With no rows left, the surface is hidden.
    EXPECT_FALSE(model.picFaves.visible);
}

TEST_F(ModelFixture, RemoveKeepsTheQueriedRowOnItsServerWithoutEvents)
{
    Fill(5);
    model.Query(4);
    events.log.clear();
    model.Remove(2);
    // Removing row 2, above the queried row 4, moves the query to row 3 with its server. The frame
    // follows to 16 x 2 = 32, with no event.
    EXPECT_EQ(model.Querying, 3);
    EXPECT_EQ(Title(3), L"Server 4");
    EXPECT_EQ(model.shpSelBorderB.top, 32);
    EXPECT_TRUE(events.log.empty());
    ExpectLooksFollowState();

    model.Remove(3);
    // Removing the queried row itself leaves no queried row and hides the frame.
    EXPECT_EQ(model.Querying, 0);
    EXPECT_FALSE(model.shpSelBorderB.visible);
    ExpectLooksFollowState(); // no queried styles left on the row that took its place
}

TEST_F(ModelFixture, RemovePullsAScrolledListDownToItsLastRow)
{
    Fill(30); // 481 pixels in 337
    model.SelectIndex(30);
    // Thirty rows: 16 x 30 + 1 = 481 pixels. Scrolled to the end, the top is 337 - 481 = -144.
    EXPECT_EQ(model.picFaves.top, 337 - 480 - 1);
    model.Remove(30);
    // With one row fewer, the list is pulled down so its last row stays at the bottom: 337 - 465 =
    // -128.
    EXPECT_EQ(model.picFaves.top, 337 - (16 * 29 + 1));
    while (model.ListCount() > 10)
        model.Remove(1);
    // Ten rows take 161 pixels and fit in 337, so the top returns to 0.
    EXPECT_EQ(model.picFaves.top, 0);
}

TEST_F(ModelFixture, ClearEmptiesTheListAndReportsTheDuration)
{
    Fill(3);
    model.SkupenČasSekund = 50;
    model.Query(2);
    events.log.clear();
    model.Clear();
    // Clear reports a total of 0, although SkupenČasSekund was 50.
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"DurationChange:0"}));
    EXPECT_EQ(model.ListCount(), 0);
    EXPECT_EQ(model.Selected, 0);
    EXPECT_EQ(model.Querying, 0);
    EXPECT_FALSE(model.picFaves.visible);
    EXPECT_EQ(model.picFaves.height, 0);
    EXPECT_FALSE(model.shpSelBorderB.visible);
    // After Clear, gHostName reads "0", not an empty text.
    EXPECT_EQ(model.gHostName, L"0");
    EXPECT_EQ(model.gTitle, L"");
}

TEST_F(ModelFixture, DeleteRemovesTheMarkedRows)
{
    Fill(5);
    model.SelectIndex(2);
    CtrlClick(4);
    ASSERT_EQ(Marked(), (std::vector<int>{2, 4}));
    model.KeyDown(kDelete, 0);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 1", L"Server 3", L"Server 5"}));
    EXPECT_TRUE(Marked().empty());
    ExpectLooksFollowState();

    // Without a multiple selection Delete takes the current row only.
    model.SelectIndex(1);
    // With no multiple selection, Delete removes the current row. That removal leaves no row
    // current, so the second Delete does nothing.
    model.KeyDown(kDelete, 0);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 3", L"Server 5"}));
    model.KeyDown(kDelete, 0); // nothing current now
    EXPECT_EQ(model.ListCount(), 2);
}

TEST_F(ModelFixture, APlainClickOnTheCurrentRowEndsAMultipleSelection)
{
    Fill(5);
    model.Press(2, 1);
    CtrlClick(4);
    ASSERT_EQ(Marked(), (std::vector<int>{2, 4}));
    model.Press(2, 1); // Ctrl released
    EXPECT_EQ(Marked(), (std::vector<int>{2}));
    EXPECT_FALSE(model.ZačetMS);
    EXPECT_EQ(model.Selected, 2);
    ExpectLooksFollowState();
    model.KeyDown(kDelete, 0);
    // Only row 2 goes, since the earlier Ctrl mark on row 4 was cleared.
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 1", L"Server 3", L"Server 4", L"Server 5"}));

    // A current row the host set without its look gets the look, and is brought into view.
    RecordedEvents tallEvents;
    RowModel tall(measurer, tallEvents, 18); // a row pitch of 20
    tall.SetControlSize(300, 100);
    for (int i = 0; i < 20; ++i)
        tall.AddItem(L"", L"", L"h", L"t");
    tall.Press(1, 1);
    // Selected is set directly, without the look. Pressing that row then applies the look and
    // scrolls it into view, to -101 as in the scroll test, and row 1 loses its mark.
    tall.Selected = 10;
    tall.Press(10, 1);
    EXPECT_EQ(tall.picFaves.top, -101);
    EXPECT_TRUE(tall.row(10).marked());
    EXPECT_TRUE(tall.row(10).shpSelected.visible);
    EXPECT_FALSE(tall.row(1).marked());
}

TEST_F(ModelFixture, EnterDuringAMultipleSelectionEndsItAndActivatesTheCurrentRow)
{
    Fill(5);
    model.Press(2, 1);
    model.KeyDown(kCtrlKey, 2);
    model.Press(4, 1);
    model.KeyDown(kEnter, 2); // Ctrl still held
    EXPECT_EQ(Marked(), (std::vector<int>{2}));
    EXPECT_FALSE(model.ZačetMS);
    EXPECT_TRUE(JoinLines().empty());
    EXPECT_EQ(model.Querying, 2);
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"Query:CTF 2"}));
    ExpectLooksFollowState();
    EXPECT_TRUE(model.MultiSelect) << "Ctrl is still held";
}

TEST_F(ModelFixture, DeleteTakesACtrlMarkedLastRowWithNoCurrentRow)
{
    Fill(5);
    model.SelectIndex(1);
    model.Remove(1); // no current row now
    CtrlClick(4);    // the last row
    CtrlClick(2);
    model.KeyDown(kDelete, 0);
    // After the removal, rows 4 and 2 hold Server 5 and Server 3. Both Ctrl-marked rows go,
    // although no row is current.
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 2", L"Server 4"}));
}

TEST_F(ModelFixture, DeleteKeepsACurrentRowUnmarkedWithCtrl)
{
    Fill(5);
    model.SelectIndex(2);
    CtrlClick(3);
    CtrlClick(2); // unmarks the current row
    ASSERT_EQ(model.Selected, 2);
    ASSERT_EQ(Marked(), (std::vector<int>{3}));
    model.KeyDown(kDelete, 0);
    // Only the marked row 3 goes. The current row 2 is kept because Ctrl unmarked it.
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 1", L"Server 2", L"Server 4", L"Server 5"}));
}

TEST_F(ModelFixture, LooksFollowTheRowsAfterRemovals)
{
    Fill(6);
    model.SelectIndex(2);
    ShiftClick(4);
    model.NePredvajaj = true;
    model.Query(5);
    model.NePredvajaj = false;
    model.Remove(1); // marks move up with their entries
    ExpectLooksFollowState();
    EXPECT_EQ(Marked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(JoinLines(), (std::vector<int>{1, 2}));
    model.Query(2);
    model.Remove(2); // the queried row
    ExpectLooksFollowState();
    model.SelectIndex(3);
    CtrlClick(1);
    // MultiIzbris removes whatever is marked, with a Ctrl mark on row 1 and row 3 current, and
    // leaves no row marked.
    model.MultiIzbris();
    ExpectLooksFollowState();
    EXPECT_TRUE(Marked().empty());
}

TEST(RowModelRemoval, MarkedRowsGoTogetherWithTheQueriedRowAndTheListInView)
{
    // Eight rows, one queried, some marked, in a control tall enough for all of them or for
    // under four; what stays, the queried row and the list's top after MultiIzbris.
    const struct {
        std::vector<int> marked;
        int queried;
        int height;
        std::vector<int> left;
        int queriedAfter;
        double top;
    } cases[] = {
        {{2, 3, 5, 6}, 7, 60, {1, 4, 7, 8}, 3, -5},
        {{1, 3, 5, 7}, 6, 60, {2, 4, 6, 8}, 3, -5},
        {{1, 2}, 8, 60, {3, 4, 5, 6, 7, 8}, 6, -37},
        {{7, 8}, 8, 60, {1, 2, 3, 4, 5, 6}, 0, -37},
        {{4}, 4, kHeight, {1, 2, 3, 5, 6, 7, 8}, 0, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 8, 60, {}, 0, 0},
    };
    // First case: rows 2, 3, 5 and 6 go from eight. The queried row 7 loses four rows above it and
    // becomes row 3. The four rows left take 16 x 4 + 1 = 65 pixels in a 60-pixel control, so the
    // top is 60 - 65 = -5. With six left, it is 60 - 97 = -37.
    for (const auto& c : cases) {
        FixedMeasurer measurer;
        RecordedEvents events;
        RowModel model(measurer, events);
        model.SetControlSize(kWidth, c.height);
        for (int n = 1; n <= 8; ++n)
            model.AddItem(L"CTF", L"", L"10.0.0." + std::to_wstring(n) + L":2302", L"Server " + std::to_wstring(n));
        model.Query(c.queried);
        model.SelectIndex(c.marked.front());
        model.NačinMultiSelect = 2;
        for (size_t k = 1; k < c.marked.size(); ++k)
            model.MS(c.marked[k]);
        model.MultiIzbris();
        std::vector<int> left;
        for (int i = 1; i <= model.ListCount(); ++i) {
            const Row& row = model.row(i);
            // substr(7) skips "Server " to recover the row's original number.
            left.push_back(std::stoi(row.lblIme.caption.substr(7)));
            EXPECT_EQ(row.lblBorder.caption, L"10.0.0." + std::to_wstring(left.back()) + L":2302");
            EXPECT_FALSE(row.marked() || row.shpSelected.visible || row.line1.visible);
            const TextLook& look = i == model.Querying ? model.lblImeB : model.row(0).lblIme.look;
            EXPECT_EQ(row.lblIme.look.bold, look.bold);
            // lblSpot shows exactly when the title is wider than the room up to the host column.
            EXPECT_EQ(row.lblSpot.visible, row.lblBorder.left - row.lblIme.left < row.lblIme.width);
        }
        EXPECT_EQ(left, c.left) << c.marked.size() << " marked";
        EXPECT_EQ(model.Querying, c.queriedAfter);
        EXPECT_EQ(model.Selected, 0);
        EXPECT_EQ(model.picFaves.top, c.top);
    }
}

TEST_F(ModelFixture, RowNumbersThatNameNoRowFailBeforeChangingAnything)
{
    Fill(3);
    model.SelectIndex(2);
    const std::vector<std::wstring> before = Titles();
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"RefreshTitle", [&] { model.RefreshTitle(L"x", 4); }},
        {"RefreshPassword", [&] { model.RefreshPassword(L"x", 4); }},
        {"RefreshHost", [&] { model.RefreshHost(L"x", 4); }},
        {"RefreshGameType", [&] { model.RefreshGameType(L"x", -1); }},
        {"AddPassWord", [&] { model.AddPassWord(L"x", 0); }},
        {"RefreshHostName", [&] { model.RefreshHostName(5, L"x", 9); }},
        {"SelectIndex", [&] { model.SelectIndex(4); }},
        {"SelectIndex 0", [&] { model.SelectIndex(0); }},
        {"MS toggle", [&] { model.NačinMultiSelect = 2; model.MS(7); }},
        {"GetData", [&] { model.GetData(4); }},
        {"GetHost", [&] { model.GetHost(4); }},
    };
    for (const Case& c : cases) {
        // gTitle is set before each call, so the check afterwards shows that a failed read left it
        // untouched.
        model.gTitle = L"kept";
        try {
            c.call();
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const ControlError& e) {
            // Every failure is a ControlError with kErrMissingElement, thrown before any change.
            // Titles, selection, marks and gTitle are compared with the state from before.
            EXPECT_EQ(e.number(), kErrMissingElement) << c.name;
            EXPECT_NE(e.description().find(L"doesn't exist"), std::wstring::npos);
        }
        EXPECT_EQ(Titles(), before) << c.name;
        EXPECT_EQ(model.Selected, 2) << c.name;
        EXPECT_EQ(Marked(), (std::vector<int>{2})) << c.name;
        EXPECT_FALSE(model.ZačetMS) << c.name;
        EXPECT_EQ(model.gTitle, L"kept") << c.name;
    }
    // 0 and below read as four empty texts.
    for (long index : {0L, -5L}) {
        model.GetData(index);
        EXPECT_EQ(model.gTitle + model.gHostName + model.gGameType + model.gPassWord, L"");
    }
    // A range reaching past the list is cut at its ends.
    model.NačinMultiSelect = 1;
    model.MS(40);
    EXPECT_EQ(Marked(), (std::vector<int>{2, 3}));
}

TEST_F(ModelFixture, ASelectedOrQueriedValueNamingNoRowCountsAsNone)
{
    Fill(3);
    model.Selected = 9; // as a host may set it
    model.Querying = 7;
    model.KeyDown(kEnter, 0); // no current row and no queried row
    model.KeyDown(kDelete, 0);
    // Neither Enter nor Delete acts, because 9 and 7 name no row.
    EXPECT_EQ(model.ListCount(), 3);
    model.Selected = 9;
    model.Press(2, 1);
    // A press still selects row 2, whatever the stale value 9 was.
    EXPECT_EQ(model.Selected, 2);
    EXPECT_EQ(Marked(), (std::vector<int>{2}));
    model.Selected = 9;
    model.KeyDown(kDown, 0);
    // Down from a current value that names no row starts at row 1.
    EXPECT_EQ(model.Selected, 1);
    for (int i = 1; i <= 3; ++i) {
        model.GetData(i);
        EXPECT_EQ(model.gTitle, L"Server " + std::to_wstring(i));
    }
}

TEST_F(ModelFixture, RowFieldsReadAndWrite)
{
    Fill(2);
    model.RefreshHost(L"10.0.0.5:2302", 2);
    model.GetData(2);
    EXPECT_EQ(model.gHostName, L"10.0.0.5:2302");
    model.GetHost(2);
    EXPECT_EQ(model.gHostName, L"10.0.0.5:2302");
    model.RefreshGameType(L"King", 2);
    model.AddPassWord(L"secret", 2);
    model.GetData(2);
    EXPECT_EQ(model.gGameType, L"King");
    EXPECT_EQ(model.gPassWord, L"secret");
    EXPECT_EQ(model.gTitle, L"Server 2");
}

TEST_F(ModelFixture, RefreshHostNameKeepsTheRunningTotal)
{
    Fill(1);
    model.RefreshHost(L"120", 1);
    model.SkupenČasSekund = 300;
    // The host field held 120 seconds. Setting 90 changes the total by 90 - 120 = -30, so 300
    // becomes 270, reported once.
    model.RefreshHostName(90, L"X", 1);
    EXPECT_EQ(model.SkupenČasSekund, 270);
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"DurationChange:270"}));
    // GetHost reads the seconds back as text, while GetData's gHostName reads the new text "X".
    model.GetHost(1);
    EXPECT_EQ(model.gHostName, L"90");
    model.GetData(1);
    EXPECT_EQ(model.gHostName, L"X");

    events.log.clear();
    model.RefreshHostName(90, L"other", 1); // same seconds: nothing
    EXPECT_TRUE(events.log.empty());
    model.GetData(1);
    EXPECT_EQ(model.gHostName, L"X");

    struct Case {
        std::wstring key;
        int32_t total;
        long error;
    } cases[] = {{L"10.0.0.1:2302", 0, kErrTypeMismatch}, {L"", 0, kErrTypeMismatch},
                 {L"-2147483000", 2147483000, kErrOverflow}};
    // A host that is not a number, or is empty, fails with kErrTypeMismatch. For -2147483000,
    // 2147483000 + (2000 + 2147483000) passes the 32-bit range, giving kErrOverflow. In every case
    // the total and the host stay as they were.
    for (const Case& c : cases) {
        model.RefreshHost(c.key, 1);
        model.SkupenČasSekund = c.total;
        try {
            model.RefreshHostName(2000, L"Y", 1);
            ADD_FAILURE() << "no error";
        } catch (const ControlError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(model.SkupenČasSekund, c.total);
        model.GetHost(1);
        EXPECT_EQ(model.gHostName, c.key);
    }
    model.RefreshHost(L" 2.5 ", 1); // a plain decimal number, whatever the locale
    model.SkupenČasSekund = 0;
    model.RefreshHostName(0, L"Z", 1);
    // 0 + (0 - 2.5) = -2.5, and the spaces around the number are accepted.
    EXPECT_EQ(model.SkupenČasSekund, -2); // -2.5 rounds to the even number
}

TEST_F(ModelFixture, DraggingARowMovesItsContentAndTheQueriedRowFollowsItsServer)
{
    Fill(5);
    model.NePredvajaj = true;
    model.Query(3);
    model.NePredvajaj = false;
    events.log.clear();

    model.Press(5, 1);
    model.Move(5, 1, -40); // two and a half rows up: position 2
    EXPECT_TRUE(model.pic1.visible);
    // pic1 shows during the drag at position 2's top less one pixel: 16 x 1 - 1 = 15.
    EXPECT_EQ(model.pic1.top, 15);
    model.Release(5, 1, -40);
    EXPECT_FALSE(model.pic1.visible);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 1", L"Server 5", L"Server 2", L"Server 3", L"Server 4"}));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(model.row(i).lblItem.caption, std::to_wstring(i) + L". ");
    EXPECT_EQ(model.row(2).lblItem.tag, L"pw 5");
    EXPECT_EQ(model.Selected, 2);
    // Server 3 was queried at row 3. The dragged row inserted above it pushes it to row 4, with no
    // event.
    EXPECT_EQ(model.Querying, 4);
    EXPECT_EQ(Title(model.Querying), L"Server 3");
    EXPECT_TRUE(events.log.empty());
    EXPECT_FALSE(model.NePredvajaj);
    ExpectLooksFollowState();

    // Past either end the row goes first or last; on its own place nothing moves.
    model.Press(3, 1);
    model.Move(3, 1, -500);
    // Past the top the row goes to position 1, with pic1 at -1. Past the bottom it goes to
    // position 5, with pic1 at 16 x 4 - 1 = 63.
    EXPECT_EQ(model.pic1.top, -1);
    model.Release(3, 1, -500);
    EXPECT_EQ(Title(1), L"Server 2");
    model.Press(1, 1);
    model.Move(1, 1, 900);
    EXPECT_EQ(model.pic1.top, 16 * 4 - 1);
    model.Release(1, 1, 900);
    EXPECT_EQ(Title(5), L"Server 2");
    const auto order = Titles();
    model.Press(2, 1);
    // A 3-pixel move stays within the row's own place, so nothing moves and the row stays current.
    model.Move(2, 1, 3);
    model.Release(2, 1, 3);
    EXPECT_EQ(Titles(), order);
    EXPECT_EQ(model.Selected, 2);
    EXPECT_TRUE(events.log.empty());

    // While Shift or Ctrl is held there is no drag.
    model.KeyDown(kShiftKey, 1);
    model.Move(2, 1, 40);
    EXPECT_FALSE(model.pic1.visible);
    // With Shift held, a double click raises no Query either.
    model.DoubleClick(2);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(ModelFixture, RightPressKeepsAMultipleSelectionAndAsksForTheMenu)
{
    Fill(6);
    model.SelectIndex(2);
    ShiftClick(5);
    // Button 2 on a marked row keeps every mark, makes row 4 current and raises ShowMenu.
    model.Press(4, 2);
    EXPECT_EQ(Marked(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(model.Selected, 4);
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"ShowMenu"}));
    // On an unmarked row it selects that row first.
    model.Press(6, 2);
    EXPECT_EQ(Marked(), (std::vector<int>{6}));
    // A button 2 press on empty space raises ShowMenu, and a button 1 press there raises nothing,
    // which leaves three events in all.
    model.PressEmpty(2);
    model.PressEmpty(1);
    EXPECT_EQ(events.log, (std::vector<std::wstring>{L"ShowMenu", L"ShowMenu", L"ShowMenu"}));
}

TEST_F(ModelFixture, TooltipShowsTheFullTitleOfACutRowOnly)
{
    model.AddItem(L"", L"", L"h", std::wstring(60, L'w'));
    model.AddItem(L"", L"", L"h", L"Fits");
    // Moving over a row sets its tooltip: the full title for a cut row (60 x 6 = 360, more than
    // 248) and empty text for one that fits.
    model.Move(1, 0, 4);
    model.Move(2, 0, 4);
    EXPECT_EQ(model.row(1).toolTip, std::wstring(60, L'w'));
    EXPECT_EQ(model.row(2).toolTip, L"");
}

TEST_F(ModelFixture, AListHoldsAtMostThe16BitRowCount)
{
    for (int i = 0; i < kMaxRows; ++i)
        model.AddItem(L"", L"", L"h", L"t");
    // kMaxRows rows fit, and the surface grows to 16 per row plus 1. One more row throws
    // kErrOverflow and leaves the count unchanged.
    EXPECT_EQ(model.ListCount(), kMaxRows);
    EXPECT_EQ(model.picFaves.height, 16.0 * kMaxRows + 1);
    try {
        model.AddItem(L"", L"", L"h", L"t");
        ADD_FAILURE() << "no error";
    } catch (const ControlError& e) {
        EXPECT_EQ(e.number(), kErrOverflow);
    }
    EXPECT_EQ(model.ListCount(), kMaxRows);
}

} // namespace
