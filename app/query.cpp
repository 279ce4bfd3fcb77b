/*
 * Runs the detail query for the server in the IP and port boxes over a UDP socket and fills the
 * detail lists and labels from its reply. QueryCurrentServer sends a single backslash, registers
 * the endpoint with detailGate, then pings the server. wsHaloData_DataArrival, wired in the
 * constructor, drops arrivals the gate rejects, parses the rest and writes them out while
 * FillWithoutRedraw holds the lists' repainting. The constructor also registers the steps of the
 * clear and query commands.
 */
#include "app/query.h"
#include "app/version.h"

#include "app/address.h"
#include "app/ping.h"
#include "app/playerlist.h"
#include "app/services.h"
#include "base/apperror.h"
#include "core/codepage.h"
#include "core/detailreply.h"
#include "core/msgwait.h"
#include "core/smallservices.h"
#include "core/wholenumber.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace app {

namespace {

constexpr wchar_t kErrorQueryingServer[] = L"Error Querying Server";
constexpr int kPersonImage = 0; // ImageList1's first picture

// Holds the lists' repainting while they are filled: a list that repaints after every item
// freezes the window for seconds on a long player list. Turning repainting back on costs a
// long list some time of its own, so it runs at the next pass of the message loop, apart
// from the fill; one repaint follows.
class FillWithoutRedraw {
public:
    FillWithoutRedraw(frmMain& form, std::initializer_list<HWND> lists) : form_(form), lists_(lists)
    {
        for (HWND list : lists_)
            SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    }
    ~FillWithoutRedraw()
    {
        // The lambda copies the handles because it may run after this object is gone; a list
        // destroyed by then is skipped.
        const auto redraw = [lists = lists_] {
            for (HWND list : lists) {
                if (!IsWindow(list))
                    continue;
                SendMessageW(list, WM_SETREDRAW, TRUE, 0);
                RedrawWindow(list, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
            }
        };
        // When runNextPass declines or throws, the lists are redrawn right here, so none stays
        // frozen.
        bool later = false;
        try {
            later = form_.runNextPass(redraw);
        } catch (...) {
        }
        if (!later)
            redraw();
    }
    FillWithoutRedraw(const FillWithoutRedraw&) = delete;
    FillWithoutRedraw& operator=(const FillWithoutRedraw&) = delete;

private:
    frmMain& form_;
    std::vector<HWND> lists_;
};

} // namespace

void AddListItem(HWND list, const std::wstring& text, int image, std::initializer_list<std::wstring> subItems)
{
    LVITEMW item{};
    // The image is set only when image is 0 or more, and the row is appended after the last one. A
    // failed insert adds no sub-items; otherwise they go to columns 1, 2, ... in order.
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.iImage = image;
    const int at = ListView_InsertItem(list, &item);
    if (at < 0)
        return;
    int column = 1;
    for (const std::wstring& sub : subItems) {
        ListView_SetItemText(list, at, column, const_cast<wchar_t*>(sub.c_str()));
        ++column;
    }
}

DetailQuery::DetailQuery(frmMain& form) : form_(form)
{
    wsHaloData.onDataArrival = [this](long bytesTotal) { wsHaloData_DataArrival(bytesTotal); };

    // Only these three lists show ImageList1's pictures; rows of ListView1 and ListView4 are added
    // with no image.
    for (HWND list : {form.ListView2, form.ListView3, form.ListView5})
        ListView_SetImageList(list, form.ImageList1.get(), LVSIL_SMALL);
    settingsTips.Attach(form.ListView1);
    gameTips.Attach(form.ListView4);
    vehicleTips.Attach(form.ListView5);

    // Clearing runs three steps: empty the boxes, cancel the pending query and reset the shown
    // details, then disable Launch.
    form.setCommandSteps(cmd::ClearServer, {[this] {
                                                frmMain::SetText(form_.txtIP, L"");
                                                frmMain::SetText(form_.txtPort, L"");
                                            },
                                            [this] {
                                                detailGate.Cancel();
                                                form_.ResetServerInfo();
                                            },
                                            [this] { form_.cmdMenu[cmd::Launch].Enabled(false); }});
    form.setCommandSteps(cmd::Query, {[this] { QueryCurrentServer(); }});
}

void DetailQuery::QueryCurrentServer()
{
    const std::wstring ip = frmMain::Text(form_.txtIP);
    if (ip.empty()) {
        ShowPopMsg(core::kQueryNeedsAddress);
        return;
    }
    form_.showTab(frmMain::Text(form_.cmbShowTab));
    form_.cmdMenu[cmd::Launch].Enabled(true);
    form_.ResetListViews();

    const std::wstring portText = frmMain::Text(form_.txtPort);
    // Any number will do here; one outside the port range fails below, and the player is told.
    const auto sendable = [&] { return core::IsDottedAddress(ip) && core::IsNumber(portText); };
    if (sendable()) {
        // An out-of-range port gives no value: "70000" throws NumberTooLarge, while "27015" goes
        // on.
        const auto port = core::ToWholeNumber(portText, 0, 65535);
        if (!port)
            throw base::Error(base::Fault::NumberTooLarge, L"port " + portText + L" is outside 0..65535");
        wsHaloData.SetRemoteHost(core::ToCodePage(Trimmed(ip)));
        wsHaloData.SetRemotePort(static_cast<long>(*port));
        // The box may hold a host name: the answer comes from the address it resolved to.
        detailGate.Cancel();
        wsHaloData.SendData("\\");
        const core::Endpoint asked{wsHaloData.SentToAddress(), static_cast<std::uint16_t>(*port)};
        detailGate.Queried(asked);
        form_.events().detailQueried.raise(asked);
    }
    // When DispatchPendingNow returns false the method ends before the ping, after the lists were
    // reset and any query sent.
    if (!core::DispatchPendingNow())
        return;
    // sendable re-checks the same copied texts, so the ping happens only for an address that was
    // queried.
    if (sendable())
        if (Pings* pings = form_.feature<Pings>())
            pings->PingSelectedServer();
}

void DetailQuery::wsHaloData_DataArrival(long)
{
    std::string bytes;
    try {
        bytes = wsHaloData.GetData();
    } catch (const base::Error& e) {
        // Socket errors other than a connection reset, and every other fault, drop this arrival
        // silently.
        if (e.fault() != base::Fault::Socket || e.code() != base::kErrConnectionReset)
            return;
        // The re-query would raise the same error on every tick.
        form_.tmrRefresh.setEnabled(false);
        form_.cmdMenu[cmd::AutoJoinOn].Value(false);
        form_.cmdMenu[cmd::BuddiesToggle].Value(false);
        // balloonOpen_ stops an arrival reached while ShowPopup is still running from opening a
        // second balloon; the catch ensures the flag is cleared even when ShowPopup throws.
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
    // A port outside 1..65535 cannot fit the endpoint's 16-bit field, so the arrival is ignored.
    if (peerPort <= 0 || peerPort > 65535)
        return;
    const core::Endpoint sender{wsHaloData.PeerAddress(), static_cast<std::uint16_t>(peerPort)};
    // Arrivals the gate rejects are dropped before any parsing.
    if (!detailGate.Accept(sender))
        return;

    auto& f = form_;
    const std::optional<core::DetailReply> reply = core::ParseDetailReply(core::FromCodePage(bytes));
    if (!reply) {
        // Nothing of the last server may stay beside an unreadable answer.
        f.ResetListViews();
        // lblText 4 and 6 to 10 hold the status line, map, game type, variant, players and team
        // killing; each is set to the empty marker.
        for (size_t i : {4, 6, 7, 8, 9, 10})
            frmMain::SetText(f.lblText[i], core::kEmptyInfo);
        SetControlColors(f.lblText[4], RGB(247, 247, 247), ToColorRef(core::kStatusLineDesignColour));
        f.events().detailAnswered.raise(DetailAnswer{sender, false, {}});
        return;
    }
    if (reply->passwordRequired)
        ShowPopMsg(core::kPasswordRequired);

    // From here every list fills with repainting held; it resumes when held goes out of scope at
    // the method's end.
    const FillWithoutRedraw held(f, {f.ListView1, f.ListView2, f.ListView3, f.ListView4, f.ListView5});
    AddListItem(f.ListView3, core::kRedTeam, kPersonImage, {std::to_wstring(reply->redScore)});
    AddListItem(f.ListView3, core::kBlueTeam, kPersonImage, {std::to_wstring(reply->blueScore)});

    for (const core::DetailSetting& setting : reply->settings) {
        // A setting marked showsQueryPort shows the port box's text instead of the reply's value.
        if (setting.showsQueryPort)
            AddListItem(f.ListView1, setting.text, -1, {frmMain::Text(f.txtPort)});
        else
            AddListItem(f.ListView1, setting.text, -1, {setting.value});
    }

    PlayerList* playerList = f.feature<PlayerList>();
    // Players sort by the player list's reply order, or by score when that feature is not
    // installed.
    const core::PlayerColumn sortBy = playerList ? playerList->replyOrder() : core::PlayerColumn::Score;
    const std::vector<core::PlayerRow> players = core::SortedPlayerRows(reply->players, sortBy, true);
    // Reserving room for the rows ahead keeps the list from growing once per player.
    ListView_SetItemCount(f.ListView2, ListView_GetItemCount(f.ListView2) + static_cast<int>(players.size()));
    for (const core::PlayerRow& player : players)
        AddListItem(f.ListView2, player.name, kPersonImage, {player.score, player.team});
    // A reply with no players still gets one row, the no-players marker.
    if (players.empty())
        AddListItem(f.ListView2, core::kNoPlayers, kPersonImage, {});

    const auto orEmpty = [](const std::wstring& text) { return text.empty() ? std::wstring(core::kEmptyInfo) : text; };
    frmMain::SetText(f.lblData, reply->serverName);
    frmMain::SetText(f.lblText[4], orEmpty(reply->statusLine));
    SetControlColors(f.lblText[4], RGB(247, 247, 247), ToColorRef(reply->statusColour));
    InvalidateRect(f.lblText[4], nullptr, TRUE);
    frmMain::SetText(f.lblText[6], reply->mapLabel);
    frmMain::SetText(f.lblText[7], reply->gameTypeLabel);
    frmMain::SetText(f.lblText[8], reply->gameVariantLabel);
    frmMain::SetText(f.lblText[9], orEmpty(reply->playersLabel));
    if (reply->gameSettings) {
        for (const core::GameSettingRow& row : reply->gameSettings->game)
            AddListItem(f.ListView4, row.text, -1, {row.value});
        for (const core::GameSettingRow& row : reply->gameSettings->vehicles)
            AddListItem(f.ListView5, row.text, -1, {row.value});
        frmMain::SetText(f.lblText[10], reply->gameSettings->teamKilling);
    } else {
        frmMain::SetText(f.lblText[10], core::kEmptyInfo);
    }
    // The window caption is rebuilt from the reply, the version and whether the servers tab is
    // chosen.
    frmMain::SetText(f.hwnd(), core::DetailCaption(*reply, FullVersion(), f.cmdMenu[cmd::ServersTab].Value()));
    // A name the map rule refuses reaches the check too, which then offers no map.
    if (reply->hasMapName)
        f.events().detailMap.raise(reply->mapName);
    f.events().detailAnswered.raise(DetailAnswer{sender, reply->opensWithHostName, reply->serverName});
}

void InstallDetailQuery(frmMain& form) { form.addFeature(std::make_unique<DetailQuery>(form)); }

} // namespace app
