#include "app/ping.h"

#include "app/address.h"
#include "app/gridcolumns.h"
#include "app/icons.h"
#include "app/refresh.h"
#include "core/echo.h"
#include "core/msgwait.h"

namespace app {

namespace {

constexpr int kPingInterval = 11000;

// The grid as the ping sweep reads and writes it.
class GridPingRows : public core::PingSweepRows {
public:
    explicit GridPingRows(grid::vbalGrid& grid)
        : grid_(grid), address_(grid.model().columnIndex(column::IP)), ping_(grid.model().columnIndex(column::Ping))
    {
    }
    int RowCount() const override { return grid_.rows(); }
    std::wstring Address(int row) const override { return grid_.cellText(row, address_); }
    std::wstring PingText(int row) const override { return grid_.cellText(row, ping_); }
    void SetPing(int row, const core::PingPresentation& cell) override
    {
        grid_.setCellText(row, ping_, cell.text);
        grid_.setCellForeColor(row, ping_, ToColorRef(cell.colour));
        if (cell.warningPicture)
            grid_.setCellPicture(row, ping_, icon::Warning);
    }

private:
    grid::vbalGrid& grid_;
    int address_, ping_;
};

} // namespace

Pings::Pings(frmMain& form) : form_(form), refresh_(form.feature<ListRefresh>())
{
    echo = [](const std::wstring& address) { return core::Ping(address); };
    form.tmrPing.attach([this] { tmrPing_Timer(); }, kPingInterval, false);
    onRow_ = form.events().statusRow.listen([this](const core::StatusRow&, int) {
        if (!form_.tmrPing.Enabled())
            form_.tmrPing.setEnabled(true);
    });
    onListDone_ = form.events().listDone.listen([this] {
        if (sweepAfterList_ && form_.tmrPing.Enabled())
            tmrPing_Timer();
    });
}

void Pings::tmrPing_Timer()
{
    if (pingSweep.Running())
        return;
    // Echo waits inside the sending run's waits would hold the sending back: the sweep
    // waits for the list to be sent (the timer stays on in case the list never ends).
    if (refresh_ && refresh_->session.Sending()) {
        sweepAfterList_ = true;
        return;
    }
    sweepAfterList_ = false;
    GridPingRows rows(form_.grdServers);
    // An echo answered at once lets no message run; over a long list the sweep would hold
    // the window for seconds, so what is queued runs after each echo.
    const bool more = pingSweep.Run(rows, [this](const std::wstring& address) {
        const core::EchoTime time = echo(address);
        core::DispatchPendingNow();
        return time;
    });
    form_.tmrPing.setEnabled(more);
}

void Pings::PingSelectedServer()
{
    const core::EchoTime time = echo(Trimmed(frmMain::Text(form_.txtIP)));
    if (!core::DispatchPendingNow() || !core::MsgWait(50))
        return;
    const core::PingPresentation box = core::PingBoxFor(time);
    SetControlColors(form_.txtPing, ToColorRef(box.colour), RGB(255, 255, 255));
    frmMain::SetText(form_.txtPing, box.text);
    InvalidateRect(form_.txtPing, nullptr, TRUE);
}

void InstallPings(frmMain& form) { form.addFeature(std::make_unique<Pings>(form)); }

} // namespace app
