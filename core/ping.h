// What the ping column and the ping box show, and the sweep that fills the ping column.
#pragma once

#include "core/rgb.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A round-trip time in milliseconds, or nothing when the echo failed or timed out.
using EchoTime = std::optional<unsigned long>;

// What a failed echo left in the platform's reply record; shown as no answer too.
inline constexpr unsigned long kNoAnswerTime = 65556;

inline constexpr wchar_t kNoAddressPing[] = L"???";
inline constexpr wchar_t kFirewallPing[] = L"firewall";
inline constexpr wchar_t kTimeoutPing[] = L" timeout";
inline constexpr int kWarningPicture = 5; // the grid image list's warning triangle

// Below 80 green, 80-99 yellow, 100-130 orange, above 130 red.
Rgb PingBandColour(unsigned long milliseconds);

struct PingPresentation {
    std::wstring text;
    Rgb colour;
    bool warningPicture = false;
    bool operator==(const PingPresentation&) const = default;
};

// The grid's ping cell: "N ms" in the band's colour, or "firewall" in red with the warning
// picture.
PingPresentation PingCellFor(EchoTime time);
// The query pane's ping box: "N ms" in the band's colour, or " timeout" in red.
PingPresentation PingBoxFor(EchoTime time);
// A row without an address: "???" in red, never pinged.
PingPresentation NoAddressCell();

// The rows a sweep reads and writes (1-based), as the grid offers them.
class PingSweepRows {
public:
    virtual ~PingSweepRows() = default;
    virtual int RowCount() const = 0;
    virtual std::wstring Address(int row) const = 0;
    virtual std::wstring PingText(int row) const = 0;
    virtual void SetPing(int row, const PingPresentation& cell) = 0;
};

// One sweep over the rows that still show "...": one echo per row, rows present when the
// sweep starts, in order. The echo may dispatch messages, so rows can be added (or the grid
// cleared) meanwhile; a tick that arrives during a sweep does nothing.
class PingSweep {
public:
    using Echo = std::function<EchoTime(const std::wstring& address)>;

    // Runs one sweep; true when "..." rows remain afterwards (rows added during the sweep),
    // so the timer must stay armed. A nested call while a sweep runs returns true at once.
    bool Run(PingSweepRows& rows, const Echo& echo);
    bool Running() const { return running_; }

private:
    bool running_ = false;
};

// The re-query tick queries while a detail view of the selected server is shown and the
// port box holds a number.
bool ShouldRequery(bool detailViewShown, std::wstring_view portText);

} // namespace core
