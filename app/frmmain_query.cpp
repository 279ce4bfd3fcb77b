// The main window's network work: the list refresh (command 32 and the status replies on
// ws2), the detail query of the current server (commands 12, 11, 23, 18 and the reply on
// wsHaloData), the pings and the re-query timer with its auto-join and auto-refresh switches.
#include "app/frmMain.h"
#include "app/version.h"

#include "app/icons.h"
#include "app/services.h"
#include "core/apperror.h"
#include "core/autoswitch.h"
#include "core/codepage.h"
#include "core/detailreply.h"
#include "core/echo.h"
#include "core/msgwait.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/smallservices.h"
#include "core/wholenumber.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>


namespace app {

namespace {

constexpr wchar_t kErrorQueryingServer[] = L"Error Querying Server";
constexpr wchar_t kDefaultQueryTab[] = L"Players";
constexpr CommandIndex kListRefresh = 32;
constexpr CommandIndex kPlayerSearch = 23;
constexpr CommandIndex kClearServer = 11;
constexpr CommandIndex kQuery = 12;
constexpr CommandIndex kServersTab = 9;
// tmrRefresh_Timer re-queries only while one of these four tab buttons is pressed.
constexpr CommandIndex kDetailTabs[] = {1, 2, 3, 4}; // Current Game, Players, Misc., Vehicles
constexpr int kPersonImage = 0;                       // ImageList1's first picture
// Single line, ellipsis where the name is cut.
constexpr uint32_t kNameTextFlags = 0x40020;



std::wstring Trimmed(std::wstring text)
{
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

COLORREF ToColorRef(core::Rgb colour) { return RGB(colour.r, colour.g, colour.b); }

std::wstring ProgramFolderPath()
{
    // GetModuleFileNameW returns the full buffer size when it has to cut the path. The buffer
    // doubles from MAX_PATH until the returned length fits below its size.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // The trailing separator is kept, so file names can be appended directly. With no separator,
    // npos + 1 wraps to 0 and the result is empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

void AddListItem(HWND list, const std::wstring& text, int image, std::initializer_list<std::wstring> subItems)
{
    LVITEMW item{};
    // The item is appended after the last row, and an image is set only for a non-negative index.
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.iImage = image;
    const int at = ListView_InsertItem(list, &item);
    // Sub-items fill columns 1, 2 and so on in the order given. If the insert fails, they are
    // skipped.
    if (at < 0)
        return;
    int column = 1;
    for (const std::wstring& sub : subItems) {
        ListView_SetItemText(list, at, column, const_cast<wchar_t*>(sub.c_str()));
        ++column;
    }
}

// The grid as the ping sweep reads and writes it.
class GridPingRows : public core::PingSweepRows {
public:
    // Ping sweeps use grid column 3 for the address and column 2 for the ping text.
    explicit GridPingRows(grid::vbalGrid& grid) : grid_(grid) {}
    int RowCount() const override { return grid_.rows(); }
    std::wstring Address(int row) const override { return grid_.cellText(row, 3); }
    std::wstring PingText(int row) const override { return grid_.cellText(row, 2); }
    void SetPing(int row, const core::PingPresentation& cell) override
    {
        grid_.setCellText(row, 2, cell.text);
        grid_.setCellForeColor(row, 2, ToColorRef(cell.colour));
        if (cell.warningPicture)
            grid_.setCellPicture(row, 2, icon::Warning);
    }

private:
    grid::vbalGrid& grid_;
};

} // namespace

// ---------------------------------------------------------------- wiring

void frmMain::InstallQueryCommands()
{
    // The default ping is installed only when no echo function has been set before this point.
    if (!echo)
        echo = [](const std::wstring& address) { return core::Ping(address); };
    // Each server the master announces is registered with refreshGate, so ws2 replies are accepted
    // only from those address and port pairs. Non-IPv4 text and ports outside 1 to 65535 are not
    // registered.
    master.onQueryServer = [this](const std::string& host, long port) {
        const auto address = core::ParseIPv4(core::FromCodePage(host));
        if (address && port > 0 && port <= 65535)
            refreshGate.Probed(*address, static_cast<std::uint16_t>(port));
    };
    // A failed read comes as an error event and then a data event whose GetData fails;
    // only the data event is handled, so a failure makes no row.
    master.ws2.onDataArrival = [this](long bytesTotal) { ws2_DataArrival(bytesTotal); };
    // This picks up a sweep that tmrPing_Timer deferred while the master list was still being
    // sent.
    master.onListQueried = [this] {
        if (sweepAfterList_ && tmrPing.Enabled())
            tmrPing_Timer();
    };
    wsHaloData.onDataArrival = [this](long bytesTotal) { wsHaloData_DataArrival(bytesTotal); };
    wsPass.onDataArrival = [this](long bytesTotal) {
        if (onPreJoinReply)
            onPreJoinReply(bytesTotal);
    };

    for (HWND list : {ListView2, ListView3, ListView5})
        ListView_SetImageList(list, ImageList1, LVSIL_SMALL);

    // The tab a query shows, as stored.
    if (Text(cmbShowTab).empty()) {
        std::wstring tab = core::RegGetString(HKEY_CURRENT_USER, core::kParametersKey, core::setting::querytab);
        if (tab == core::kNotFound || tab.empty())
            tab = kDefaultQueryTab;
        if (SendMessageW(cmbShowTab, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(tab.c_str())) ==
            CB_ERR)
            SendMessageW(cmbShowTab, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(kDefaultQueryTab));
    }

    setCommandSteps(kListRefresh, {[this] { RefreshServerList(); }});
    // An empty name runs nothing. Otherwise the list refresh runs first, then the search is shown
    // for the name.
    setCommandSteps(kPlayerSearch, {[this] {
                        const std::wstring name = Text(txtPlayer);
                        if (name.empty())
                            return;
                        CommandIndex refresh = kListRefresh;
                        cmdMenu_Click(refresh);
                        if (showPlayerSearch)
                            showPlayerSearch(name);
                    }});
    setCommandSteps(kClearServer, {[this] {
                                       SetText(txtIP, L"");
                                       SetText(txtPort, L"");
                                   },
                                   [this] {
                                       // Cancelling the detail gate before the panes are cleared
                                       // is meant to keep a late reply from refilling them.
                                       detailGate.Cancel();
                                       ResetServerInfo();
                                   },
                                   [this] { cmdMenu[kLaunchButton].Enabled(false); }});
    setCommandSteps(kQuery, {[this] { QueryCurrentServer(); }});
    setCommandSteps(kLaunchButton, {[this] { SendPreJoinQuery(); }});

    // The four auto-switch commands share the same four steps, in this order: press the switch
    // button, turn the re-query timer on or off, store the choice, and picture the join or refresh
    // panel.
    for (CommandIndex index : {CommandIndex{0}, CommandIndex{10}, CommandIndex{30}, CommandIndex{31}}) {
        const core::AutoSwitchCommand* command = core::FindAutoSwitchCommand(index);
        setCommandSteps(index, {[this, command] {
                                    cmdMenu[static_cast<size_t>(command->button)].Value(command->buttonValue);
                                },
                                [this, command] { tmrRefresh.setEnabled(command->timerOn); },
                                [command] { core::SaveAutoSwitch(*command); },
                                [this, command] {
                                    Panel& panel = command->panel == core::SwitchPanel::Join ? picJoin : picRefresh;
                                    panel.setPicture(ImageList1, ListImageIndex(command->picture));
                                }});
    }
}

// ---------------------------------------------------------------- list refresh

void frmMain::RefreshServerList()
{
    // Redraw is off while the grid empties and the totals, boxes and count return to zero. The
    // gate is reset before the master is asked for the list again.
    grdServers.setRedraw(false);
    grdServers.clear();
    totals = {};
    for (HWND box : {txtPlayers, txtCTF, txtSlayer, txtOther})
        SetText(box, L"0");
    SetText(lblCount, core::ServerCountText(0));
    grdServers.setRedraw(true);
    refreshGate.StartRefresh();
    master.ReconnectMaster();
}

void frmMain::ws2_DataArrival(long)
{
    std::string bytes;
    try {
        // An unreadable reply makes no row and raises nothing.
        bytes = master.ws2.GetData();
    } catch (const core::AppError&) {
        return;
    }
    const std::string& host = master.ws2.RemoteHostIP();
    const long port = master.ws2.PeerPort();
    // Replies from a port outside 1 to 65535, or from an address and port the gate does not
    // accept, are dropped.
    if (port <= 0 || port > 65535 || !refreshGate.Accept(host, static_cast<std::uint16_t>(port)))
        return;
    const std::wstring address = core::FromCodePage(host);
    const core::StatusRow row =
        core::MakeStatusRow(core::SplitStatusReply(core::FromCodePage(bytes)), address, static_cast<unsigned short>(port));

    // Row, totals and count are taken and written with no wait in between.
    if (grdServers.columns() < 1)
        SetupServerGrid();
    grdServers.setAppendMode(true);
    // r is the next row. Its cells are name, ping, address, port, map, players (coloured), game
    // type and password in columns 1 to 8.
    const int r = grdServers.rows() + 1;
    grdServers.setCellDetails(r, 1, row.name, kNameTextFlags, -1);
    grdServers.setCellText(r, 2, row.ping);
    grdServers.setCellText(r, 3, row.address);
    grdServers.setCellText(r, 4, std::to_wstring(row.port));
    grdServers.setCellText(r, 5, row.map);
    grdServers.setCellText(r, 6, row.players);
    grdServers.setCellForeColor(r, 6, ToColorRef(row.PlayersColour()));
    grdServers.setCellText(r, 7, row.gameType);
    grdServers.setCellText(r, 8, row.password);
    totals += row.counts;
    // The boxes repaint as their text is set: they show the totals once a pass.
    if (!countsPending_ && hwnd_ && PostMessageW(hwnd_, kShowCountsMessage, 0, 0))
        countsPending_ = true;
    if (!countsPending_)
        showCounts();

    try {
        // servers.ini is opened on first use, beside the program unless serversIniPath names
        // another file. Each row is recorded under its grid row number.
        if (!serversIni)
            serversIni = std::make_unique<core::ServersIni>(
                serversIniPath.empty() ? ProgramFolderPath() + L"servers.ini" : serversIniPath);
        serversIni->WriteServerToIni(r, row.name, row.address, std::to_wstring(row.port), row.map, row.players,
                                     row.gameType, row.password);
    } catch (const std::exception&) {
        // The record file is a by-product; the row stands without it.
    }
    // A new row turns the ping timer on, so its ping cell gets filled.
    if (!tmrPing.Enabled())
        tmrPing.setEnabled(true);
    if (onStatusRow)
        onStatusRow(row, r);
}

void frmMain::showCounts()
{
    // The flag clears first, so the next reply posts the message again.
    countsPending_ = false;
    SetText(txtPlayers, std::to_wstring(totals.players));
    SetText(txtCTF, std::to_wstring(totals.ctf));
    SetText(txtSlayer, std::to_wstring(totals.slayer));
    SetText(txtOther, std::to_wstring(totals.other));
    SetText(lblCount, core::ServerCountText(grdServers.rows()));
}

// ---------------------------------------------------------------- pings

void frmMain::tmrPing_Timer()
{
    // Only one sweep runs at a time. Run reports whether rows remain, and the timer stays on only
    // while they do.
    if (pingSweep.Running())
        return;
    // Echo waits inside the sending run's waits would hold the sending back: the sweep
    // waits for the list to be sent (the timer stays on in case the list never ends).
    if (master.Sending()) {
        sweepAfterList_ = true;
        return;
    }
    sweepAfterList_ = false;
    GridPingRows rows(grdServers);
    const bool more = pingSweep.Run(rows, echo);
    tmrPing.setEnabled(more);
}

void frmMain::PingSelectedServer()
{
    // When MsgWait returns false, the ping box is left as it was.
    const core::EchoTime time = echo(Trimmed(Text(txtIP)));
    if (!core::MsgWait(50))
        return;
    const core::PingPresentation box = core::PingBoxFor(time);
    SetControlColors(txtPing, ToColorRef(box.colour), RGB(255, 255, 255));
    SetText(txtPing, box.text);
    InvalidateRect(txtPing, nullptr, TRUE);
}

void frmMain::tmrRefresh_Timer()
{
    // The re-query runs only while a detail tab is pressed and ShouldRequery allows it for the
    // port text. It goes through the dispatcher like a click on command 12.
    const bool detailShown = std::any_of(std::begin(kDetailTabs), std::end(kDetailTabs),
                                         [this](CommandIndex tab) { return cmdMenu[static_cast<size_t>(tab)].Value(); });
    if (!core::ShouldRequery(detailShown, Text(txtPort)))
        return;
    CommandIndex query = kQuery;
    cmdMenu_Click(query);
}

// ---------------------------------------------------------------- detail query

void frmMain::QueryCurrentServer()
{
    const std::wstring ip = Text(txtIP);
    // An empty address shows a notice and sends nothing, and the tab, lists and Launch button stay
    // unchanged.
    if (ip.empty()) {
        ShowPopMsg(core::kQueryNeedsAddress);
        return;
    }
    std::wstring tab = Text(cmbShowTab);
    showTab(tab);
    cmdMenu[kLaunchButton].Enabled(true);
    // The lists are cleared before the send, so the reply handler always fills empty lists.
    ResetListViews();

    const std::wstring portText = Text(txtPort);
    // A dotted address and a whole-number port of any size allow a send; only then is the port
    // range checked. "70000" passes the first check and then raises error 6 to the dispatcher's
    // trap. "abc" sends nothing and pings nothing.
    const auto sendable = [&] { return core::IsDottedAddress(ip) && core::ToWholeNumber(portText, LLONG_MIN, LLONG_MAX); };
    if (sendable()) {
        const auto port = core::ToWholeNumber(portText, 0, 65535);
        if (!port)
            throw core::AppError(6, L"Overflow");
        const std::wstring host = Trimmed(ip);
        wsHaloData.SetRemoteHost(core::ToCodePage(host));
        wsHaloData.SetRemotePort(static_cast<long>(*port));
        // The gate is told before the send, so the reply's address and port are accepted when they
        // arrive.
        detailGate.Queried(host, static_cast<std::uint16_t>(*port));
        wsHaloData.SendData("\\");
    }
    // Pending messages run here, so a reply can be handled before the ping. A false result stops
    // the query.
    if (!core::MsgWait(0))
        return;
    // The lambda reads the same two strings as before the wait, so the ping follows exactly the
    // queries that were sent.
    if (sendable())
        PingSelectedServer();
}

void frmMain::SendPreJoinQuery()
{
    const std::wstring ip = Text(txtIP);
    const std::wstring port = Text(txtPort);
    // The game is later started with this server: a plain address and a real port only.
    if (ip.empty() || !core::IsJoinableServer(ip, port)) {
        ShowPopMsg(core::kJoinNeedsAddress);
        return;
    }
    wsPass.SetRemoteHost(core::ToCodePage(Trimmed(ip)));
    wsPass.SetRemotePort(static_cast<long>(*core::ParsePort(port)));
    wsPass.SendData("\\");
    if (minimizeBuddiesWindow)
        minimizeBuddiesWindow();
}

void frmMain::wsHaloData_DataArrival(long)
{
    std::string bytes;
    try {
        bytes = wsHaloData.GetData();
    } catch (const core::AppError& e) {
        // Only a connection reset is acted on; every other read error drops the reply.
        if (e.number() != core::kErrConnectionReset)
            return;
        // The re-query would raise the same error on every tick.
        tmrRefresh.setEnabled(false);
        cmdMenu[kAutoJoinOn].Value(false);
        cmdMenu[kBuddiesButton].Value(false);
        if (balloonOpen_)
            return;
        balloonOpen_ = true;
        try {
            ShowPopup(kConnectionResetMessage, kErrorQueryingServer);
        } catch (...) {
        }
        balloonOpen_ = false;
        return;
    }
    const long peerPort = wsHaloData.PeerPort();
    // Only a reply from the address and port last queried through the gate is shown.
    if (peerPort <= 0 || peerPort > 65535 ||
        !detailGate.Accept(wsHaloData.RemoteHostIP(), static_cast<std::uint16_t>(peerPort)))
        return;

    const std::optional<core::DetailReply> reply = core::ParseDetailReply(core::FromCodePage(bytes));
    if (!reply) {
        // Nothing of the last server may stay beside an unreadable answer.
        ResetListViews();
        for (size_t i : {4, 6, 7, 8, 9, 10})
            SetText(lblText[i], core::kEmptyInfo);
        SetControlColors(lblText[4], RGB(247, 247, 247), ToColorRef(core::kStatusLineDesignColour));
        return;
    }
    if (reply->passwordRequired)
        ShowPopMsg(core::kPasswordRequired);

    AddListItem(ListView3, core::kRedTeam, kPersonImage, {std::to_wstring(reply->redScore)});
    AddListItem(ListView3, core::kBlueTeam, kPersonImage, {std::to_wstring(reply->blueScore)});

    for (const core::DetailSetting& setting : reply->settings) {
        // A setting marked as the query port shows the port box's text instead of the reply's
        // value.
        if (setting.showsQueryPort)
            AddListItem(ListView1, setting.text, -1, {Text(txtPort)});
        else
            AddListItem(ListView1, setting.text, -1, {setting.value});
    }

    std::vector<core::PlayerRow> players = reply->players;
    // Rows are copied and stable-sorted by score, so rows the comparison ranks higher come first
    // and equal scores keep the reply's order.
    std::stable_sort(players.begin(), players.end(), [](const core::PlayerRow& a, const core::PlayerRow& b) {
        return core::ComparePlayerRows(a, b, core::PlayerColumn::Score) > 0;
    });
    for (const core::PlayerRow& player : players)
        AddListItem(ListView2, player.name, kPersonImage, {player.score, player.team});
    // An empty player list still gets one placeholder row.
    if (players.empty())
        AddListItem(ListView2, core::kNoPlayers, kPersonImage, {});

    SetText(lblData, reply->serverName);
    SetText(lblText[4], reply->statusLine.empty() ? std::wstring(core::kEmptyInfo) : reply->statusLine);
    SetControlColors(lblText[4], RGB(247, 247, 247), ToColorRef(reply->statusColour));
    InvalidateRect(lblText[4], nullptr, TRUE);
    SetText(lblText[6], reply->mapLabel);
    SetText(lblText[7], reply->gameTypeLabel);
    SetText(lblText[8], reply->gameVariantLabel);
    SetText(lblText[9], reply->playersLabel.empty() ? std::wstring(core::kEmptyInfo) : reply->playersLabel);
    // Without game settings, the game and vehicle lists stay empty and team killing shows the
    // empty text.
    if (reply->gameSettings) {
        for (const core::GameSettingRow& row : reply->gameSettings->game)
            AddListItem(ListView4, row.text, -1, {row.value});
        for (const core::GameSettingRow& row : reply->gameSettings->vehicles)
            AddListItem(ListView5, row.text, -1, {row.value});
        SetText(lblText[10], reply->gameSettings->teamKilling);
    } else {
        SetText(lblText[10], core::kEmptyInfo);
    }
    SetText(hwnd(), core::DetailCaption(*reply, FullVersion(), cmdMenu[kServersTab].Value()));
    // The map check runs only when the reply marks the map name as safe and a checker is
    // installed.
    if (reply->mapNameSafe && checkMapInstalled)
        checkMapInstalled(reply->mapName);
}

} // namespace app
