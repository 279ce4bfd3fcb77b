/*
 * Tests how ping results are shown and how PingSweep walks a grid. PingSweep echoes each row whose
 * ping text is still "...", writes the result back, and reports whether pending rows remain. Runs
 * of PingSweep that start while one is already running do nothing. An answer that arrives after
 * its row was replaced is dropped. ShouldRequery is tested at the end.
 */
#include "core/ping.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace core;

TEST(Ping, BandsAndNoAnswer)
{
    // The boundaries give green below 80 ms, yellow for 80 to 99, orange for 100 to 130 and red
    // from 131.
    const Rgb green{0, 255, 0}, yellow{255, 255, 0}, orange{255, 128, 0};
    const std::pair<unsigned long, Rgb> bands[] = {
        {0, green},    {79, green},   {80, yellow}, {99, yellow}, {100, orange},
        {130, orange}, {131, kRed},   {5000, kRed},
    };
    for (auto [ms, colour] : bands) {
        EXPECT_EQ(PingCellFor(ms), (PingPresentation{std::to_wstring(ms) + L" ms", colour})) << ms;
        EXPECT_EQ(PingBoxFor(ms), (PingPresentation{std::to_wstring(ms) + L" ms", colour})) << ms;
    }
    // A default EchoTime and kNoAnswerTime both mean no answer. The cell shows "firewall" with the
    // warning picture, and the box shows " timeout" with a leading space.
    for (EchoTime silent : {EchoTime{}, EchoTime{kNoAnswerTime}}) {
        EXPECT_EQ(PingCellFor(silent), (PingPresentation{L"firewall", kRed, true}));
        EXPECT_EQ(PingBoxFor(silent), (PingPresentation{L" timeout", kRed}));
    }
    EXPECT_EQ(NoAddressCell(), (PingPresentation{L"???", kRed}));
}

namespace {

// Rows are numbered from 1, as the sweep uses them. at() throws if the sweep asks for a row that
// no longer exists.
struct FakeGrid : PingSweepRows {
    std::vector<std::pair<std::wstring, std::wstring>> rows; // address, ping text
    std::vector<PingPresentation> set;

    int RowCount() const override { return static_cast<int>(rows.size()); }
    std::wstring Address(int row) const override { return rows.at(row - 1).first; }
    std::wstring PingText(int row) const override { return rows.at(row - 1).second; }
    void SetPing(int row, const PingPresentation& cell) override
    {
        rows.at(row - 1).second = cell.text;
        set.push_back(cell);
    }
    // New rows start with "...", which is the text the sweep treats as still to ping.
    void Add(std::wstring address) { rows.emplace_back(std::move(address), L"..."); }
};

} // namespace

TEST(PingSweep, OneEchoPerPendingRowInOrder)
{
    FakeGrid grid;
    grid.Add(L"127.0.0.1");
    grid.Add(L"");
    grid.Add(L"127.0.0.2");
    // A row that already has a result is left alone and never echoed.
    grid.rows.emplace_back(L"127.0.0.3", L"12 ms"); // swept before
    grid.Add(L"127.0.0.4");

    std::map<std::wstring, EchoTime> times{
        {L"127.0.0.1", 79}, {L"127.0.0.2", EchoTime{}}, {L"127.0.0.4", 131}};
    std::vector<std::wstring> pinged;
    PingSweep sweep;
    // Run returns true while rows still show "...", which tells the caller to keep the timer
    // armed.
    bool again = sweep.Run(grid, [&](const std::wstring& address) {
        pinged.push_back(address);
        return times.at(address);
    });

    EXPECT_FALSE(again);
    EXPECT_FALSE(sweep.Running());
    EXPECT_EQ(pinged, (std::vector<std::wstring>{L"127.0.0.1", L"127.0.0.2", L"127.0.0.4"}));
    EXPECT_EQ(grid.PingText(1), L"79 ms");
    EXPECT_EQ(grid.PingText(2), L"???");
    EXPECT_EQ(grid.PingText(3), L"firewall");
    EXPECT_EQ(grid.PingText(4), L"12 ms");
    EXPECT_EQ(grid.PingText(5), L"131 ms");
    EXPECT_TRUE(grid.set[2].warningPicture);

    // A second sweep finds nothing left to ping.
    pinged.clear();
    EXPECT_FALSE(sweep.Run(grid, [&](const std::wstring& a) { pinged.push_back(a); return EchoTime{1}; }));
    EXPECT_TRUE(pinged.empty());
}

TEST(PingSweep, RowsAddedMidSweepArePingedByTheNextSweep)
{
    FakeGrid grid;
    grid.Add(L"127.0.0.1");
    grid.Add(L"127.0.0.2");
    PingSweep sweep;
    int nestedResult = -1;
    std::vector<std::wstring> pinged;
    // The first echo adds a row and re-enters Run, as a timer tick would during the wait.
    auto echo = [&](const std::wstring& address) {
        pinged.push_back(address);
        if (pinged.size() == 1) {
            // While the echo waits, a status reply adds a row and the timer ticks again.
            grid.Add(L"127.0.0.9");
            // The nested Run returns true without echoing, because a sweep is already in progress.
            // It still reports the pending new row.
            nestedResult = sweep.Run(grid, [](const std::wstring&) { return EchoTime{1}; });
        }
        return EchoTime{20};
    };
    EXPECT_TRUE(sweep.Run(grid, echo)); // "..." left: stays armed
    EXPECT_EQ(nestedResult, 1);         // the nested tick did nothing
    EXPECT_EQ(pinged, (std::vector<std::wstring>{L"127.0.0.1", L"127.0.0.2"}));
    // The row added mid-sweep is not reached by the outer sweep that was already under way.
    EXPECT_EQ(grid.PingText(3), L"...");

    EXPECT_FALSE(sweep.Run(grid, echo));
    EXPECT_EQ(grid.PingText(3), L"20 ms");
}

TEST(PingSweep, GridClearedDuringAnEcho)
{
    FakeGrid grid;
    grid.Add(L"127.0.0.1");
    grid.Add(L"127.0.0.2");
    PingSweep sweep;
    bool cleared = false;
    // The first echo replaces every row, so its answer belongs to a row that is gone.
    auto echo = [&](const std::wstring&) {
        if (!cleared) {
            cleared = true;
            grid.rows.clear(); // a new refresh
            grid.Add(L"127.0.0.5");
        }
        return EchoTime{30};
    };
    // The first row's answer belongs to the old server: it is not written to the new row.
    EXPECT_TRUE(sweep.Run(grid, echo));
    // The new row has the same number but is not the row that was pinged. It stays pending, and
    // the first Run returns true.
    EXPECT_EQ(grid.PingText(1), L"...");
    EXPECT_FALSE(sweep.Run(grid, echo));
    EXPECT_EQ(grid.PingText(1), L"30 ms");
}

TEST(Requery, OnlyWithADetailViewAndAPort)
{
    // A requery needs both an open detail view and a text that parses as a port. "port" and an
    // empty text are rejected.
    EXPECT_TRUE(ShouldRequery(true, L"2302"));
    EXPECT_FALSE(ShouldRequery(false, L"2302"));
    EXPECT_FALSE(ShouldRequery(true, L""));
    EXPECT_FALSE(ShouldRequery(true, L"port"));
}
