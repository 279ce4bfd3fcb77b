/*
 * Checks GridModel on its own, without a window: column lookup by key, append-mode growth, cell
 * contents, hidden rows and the shown order, clearing and shrinking. Errors are compared by the
 * number base::ToAppError gives them, and index errors are expected to be number 9.
 */
#include "platform/grid/gridmodel.h"

#include "base/apperror.h"

#include <gtest/gtest.h>

using grid::GridModel;

namespace {

// Three columns built from key and header only, so alignment, picture and width keep their
// defaults.
GridModel ThreeColumns()
{
    GridModel m;
    m.addColumn({L"cName", L"Server Name "});
    m.addColumn({L"cIP", L"IP"});
    m.addColumn({L"cPort", L"Port"});
    return m;
}

// Returns the number of the base::Error that f raises, or 0 when f returns normally.
int ErrorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const base::Error& e) {
        return static_cast<int>(base::ToAppError(e).number());
    }
    return 0;
}

} // namespace

TEST(GridModel, ColumnsByKeyAndPosition)
{
    GridModel m = ThreeColumns();
    EXPECT_EQ(m.columns(), 3);
    EXPECT_EQ(m.columnIndex(L"cIP"), 2);
    EXPECT_EQ(m.columnIndex(L"cMissing"), 0);
    EXPECT_EQ(m.column(1).header, L"Server Name ");
    m.setRows(2);
    m.addColumn({L"cMap", L"Map"}); // existing rows get the new cell
    EXPECT_EQ(m.cellText(2, 4), L"");
}

TEST(GridModel, AppendModeAddsOnlyTheNextRow)
{
    GridModel m = ThreeColumns();
    struct Case {
        bool append;
        int row;
        int errorNumber;
        int rowsAfter;
    } cases[] = {
        {false, 1, 9, 0}, // no append: writing past the end is an error
        {true, 1, 0, 1},  // append: the row after the last is created
        {true, 3, 9, 1},  // a gap is still an error
        {true, 2, 0, 2},
        {true, 0, 9, 2},
    };
    // The cases share one model and run in order, so each rowsAfter counts the rows left by the
    // cases before it: the gap case finds 1 row and writes row 3, two past the end.
    for (const Case& c : cases) {
        m.setAppendMode(c.append);
        EXPECT_EQ(ErrorNumber([&] { m.setCellText(c.row, 1, L"x"); }), c.errorNumber) << c.row;
        EXPECT_EQ(m.rows(), c.rowsAfter) << c.row;
    }
    // Column 4 does not exist, so reading it is error 9 even on an existing row.
    EXPECT_EQ(ErrorNumber([&] { (void)m.cellText(1, 4); }), 9);
}

TEST(GridModel, CellsKeepTextColourPictureAndFlags)
{
    GridModel m = ThreeColumns();
    m.setRows(1);
    m.setCellText(1, 1, L"Bloodgulch");
    m.setCellForeColor(1, 1, 0x0000FFu);
    m.setCellDetails(1, 2, L"10.0.0.2", 0x20u, 4);
    EXPECT_EQ(m.cellText(1, 1), L"Bloodgulch");
    EXPECT_EQ(m.cellForeColor(1, 1), 0x0000FFu);
    EXPECT_FALSE(m.cellForeColor(1, 2).has_value());
    EXPECT_EQ(m.cellPicture(1, 2), 4);
    EXPECT_EQ(m.cell(1, 2).textFlags, 0x20u);
    EXPECT_EQ(m.cellPicture(1, 3), -1);
}

TEST(GridModel, HiddenRowsKeepTheirNumbers)
{
    GridModel m = ThreeColumns();
    m.setAppendMode(true);
    for (int r = 1; r <= 6; ++r)
        m.setCellText(r, 1, L"server " + std::to_wstring(r));
    m.setSelectedRow(4);
    // Hiding rows 2 and 4 out of 6 leaves shown positions 0..3 holding rows 1, 3, 5 and 6.
    m.setRowVisible(2, false);
    m.setRowVisible(4, false);
    EXPECT_EQ(m.selectedRow(), 0) << "hiding the selected row drops the selection";
    EXPECT_EQ(m.rows(), 6);
    EXPECT_EQ(m.shownCount(), 4);
    const int shown[] = {1, 3, 5, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.rowAtShown(i), shown[i]);
        EXPECT_EQ(m.shownPosition(shown[i]), i);
    }
    EXPECT_EQ(m.shownPosition(4), -1);
    EXPECT_EQ(m.rowAtShown(4), 0);
    EXPECT_EQ(m.cellText(4, 1), L"server 4") << "a hidden row keeps its cells";
    // Rows appended after hiding continue the numbering and are shown.
    m.setCellText(7, 1, L"server 7");
    // Row 7 is appended while shown_ is dirty, yet after the rebuild it takes position 4, after
    // row 6.
    EXPECT_EQ(m.rowAtShown(4), 7);
    m.setSelectedRow(2);
    EXPECT_EQ(m.selectedRow(), 0) << "a hidden row cannot be selected";
    m.setRowVisible(2, true);
    // Showing row 2 again puts it back between rows 1 and 3, at position 1.
    EXPECT_EQ(m.rowAtShown(1), 2);
    EXPECT_EQ(m.shownCount(), 6);
}

TEST(GridModel, ClearKeepsColumnsUnlessAsked)
{
    GridModel m = ThreeColumns();
    m.setRows(3);
    m.setRowVisible(1, false);
    m.setSelectedRow(2);
    m.clear();
    EXPECT_EQ(m.rows(), 0);
    EXPECT_EQ(m.shownCount(), 0);
    EXPECT_EQ(m.selectedRow(), 0);
    EXPECT_EQ(m.columns(), 3);
    // After clear the shown order is current and empty, so the appended row is at position 0 at
    // once.
    m.setRows(1);
    EXPECT_EQ(m.rowAtShown(0), 1);
    m.clear(true);
    EXPECT_EQ(m.columns(), 0);
}

TEST(GridModel, ShrinkingDropsRowsFromTheEnd)
{
    GridModel m = ThreeColumns();
    m.setRows(5);
    m.setRowVisible(5, false);
    m.setSelectedRow(4);
    // Dropping rows 4 and 5 takes the hidden row 5 out of the count and the selected row 4 out of
    // the selection, so all 3 remaining rows are shown.
    m.setRows(3);
    EXPECT_EQ(m.rows(), 3);
    EXPECT_EQ(m.shownCount(), 3);
    EXPECT_EQ(m.selectedRow(), 0);
}
