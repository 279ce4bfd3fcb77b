/*
 * Turns echo round-trip times into the text and colour of the grid's ping cell and the query
 * pane's ping box, and runs the sweep that pings each row still showing the pending text. Run
 * writes cells only through the PingSweepRows interface, and running_ turns away a nested call
 * made while an echo lets other handlers run.
 */
#include "core/ping.h"

#include "core/statusreply.h"
#include "core/wholenumber.h"

namespace core {

Rgb PingBandColour(unsigned long ms)
{
    if (ms < 80)
        return {0, 255, 0};
    if (ms < 100)
        return {255, 255, 0};
    // The bands step at 80, 100 and 130: 79 is green, 99 yellow, 100 and 130 orange, 131 red.
    if (ms <= 130)
        return {255, 128, 0};
    return kRed;
}

PingPresentation PingCellFor(EchoTime time)
{
    // A missing time and kNoAnswerTime both read as no answer; only the grid cell adds the warning
    // picture.
    if (!time || *time == kNoAnswerTime)
        return {kFirewallPing, kRed, true};
    return {std::to_wstring(*time) + L" ms", PingBandColour(*time)};
}

PingPresentation PingBoxFor(EchoTime time)
{
    if (!time || *time == kNoAnswerTime)
        return {kTimeoutPing, kRed};
    return {std::to_wstring(*time) + L" ms", PingBandColour(*time)};
}

PingPresentation NoAddressCell()
{
    return {kNoAddressPing, kRed};
}

bool PingSweep::Run(PingSweepRows& rows, const Echo& echo)
{
    if (running_)
        return true;
    running_ = true;
    // Clears running_ on every way out of Run, an exception included, so a later tick can sweep
    // again.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};

    const int count = rows.RowCount();
    // The count taken at the start keeps rows added meanwhile for the next sweep, while the live
    // count stops the loop early when rows go away.
    for (int row = 1; row <= count && row <= rows.RowCount(); ++row) {
        if (rows.Address(row).empty()) {
            rows.SetPing(row, NoAddressCell());
            continue;
        }
        if (rows.PingText(row) != kPingPending)
            continue;
        const std::wstring address = rows.Address(row);
        const EchoTime time = echo(address);
        // The echo let other handlers run: the grid may have been cleared or refilled.
        if (row > rows.RowCount() || rows.Address(row) != address ||
            rows.PingText(row) != kPingPending)
            continue;
        rows.SetPing(row, PingCellFor(time));
    }

    for (int row = 1; row <= rows.RowCount(); ++row)
        if (rows.PingText(row) == kPingPending)
            return true;
    return false;
}

bool ShouldRequery(bool detailViewShown, std::wstring_view portText)
{
    return detailViewShown && ToWholeNumber(portText, 0, 65535).has_value();
}

} // namespace core
