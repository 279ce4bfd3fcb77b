#include "app/gamelaunch.h"

#include "app/favorites.h"
#include "app/services.h"
#include "app/version.h"
#include "base/apperror.h"
#include "core/codepage.h"
#include "core/msgwait.h"
#include "core/registry.h"
#include "core/serveraddress.h"
#include "core/settings.h"
#include "launch/gamefolder.h"
#include "launch/webaddress.h"

namespace app {

namespace {

constexpr int kWatchIntervalMs = 2000;
constexpr size_t kMircSwitch = 5; // chkOptions(5): "Send Server Information to mIRC channel"

} // namespace

GameLaunch::GameLaunch(frmMain& form) : form_(form)
{
    announcer.version = ShortVersion();
    announcer.webAddress = launch::kWebAddress;
    wsPass.onDataArrival = [this](long bytesTotal) { wsPass_DataArrival(bytesTotal); };
    form.tmrRunning.attach([this] { tmrRunning_Timer(); }, 0, true);
    form.setCommandSteps(cmd::Launch, {[this] { QueryServerStatus(); }});
    // A protected favourite's password comes from the favourites list's rows.
    favourites = [&form] { return FavoriteRows(form.myFaves1); };
}

bool GameLaunch::ticked(HWND box) const { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void GameLaunch::QueryServerStatus()
{
    // The game is started with this server: a plain address and a real port only. The query
    // goes where the game is told to connect, to the numbers, whatever blanks, tabs or zeros
    // the boxes hold around them.
    const auto server = core::JoinableServer(frmMain::Text(form_.txtIP), frmMain::Text(form_.txtPort));
    if (!server) {
        ShowPopMsg(core::kJoinNeedsAddress);
        return;
    }
    const std::wstring host = server->AddressText();
    wsPass.SetRemoteHost(core::ToCodePage(host));
    wsPass.SetRemotePort(server->port);
    passGate.Queried(host, server->port);
    wsPass.SendData("\\");
    form_.events().preJoinSent.raise();
}

void GameLaunch::wsPass_DataArrival(long)
{
    launch::PreJoinInput input;
    try {
        const std::string bytes = wsPass.GetData();
        const long port = wsPass.PeerPort();
        const std::wstring address = core::FromCodePage(wsPass.RemoteHostIP());
        if (port <= 0 || port > 65535 || !passGate.Accept(address, static_cast<std::uint16_t>(port)))
            return;
        input.datagram = core::FromCodePage(bytes);
        input.sender = address + L":" + std::to_wstring(port);
    } catch (const base::Error& e) {
        // A failed read has no sender: it answers the query still waiting, if any.
        if (!passGate.AcceptFailure())
            return;
        input.readError = base::ToAppError(e).number();
    }
    input.choices.screenshot = ticked(form_.chkOptions[0]);
    input.choices.console = ticked(form_.chkOptions[1]);
    input.choices.noJoystick = ticked(form_.chkOptions[2]);
    input.choices.noVideo = ticked(form_.chkOptions[3]);
    input.choices.videoText = frmMain::Text(form_.cmbVid);
    input.choices.address = frmMain::Text(form_.txtIP);
    input.choices.port = frmMain::Text(form_.txtPort);
    input.gameFolder = frmMain::Text(form_.txtHaloPath);
    // A favourites list that cannot be read gives no password; the join goes on.
    try {
        if (favourites)
            input.favourites = favourites();
    } catch (...) {
        input.favourites.clear();
    }

    const launch::PreJoinPlan plan = launch::PlanPreJoin(input);
    if (plan.releaseSwitches) {
        form_.cmdMenu[cmd::AutoJoinOn].Value(false);
        form_.cmdMenu[cmd::BuddiesToggle].Value(false);
    }
    for (const std::wstring& toast : plan.toasts)
        ShowPopMsg(toast);
    if (!plan.launch)
        return;
    form_.events().gameLaunching.raise();

    std::optional<launch::LaunchedGame> started =
        launch::StartGame(plan.application, plan.commandLine, plan.workingFolder);
    if (!started) {
        ShowPopMsg(launch::UnableToLaunchText(plan.workingFolder));
        return;
    }
    // The game watched before, if any, is let go: its handles close here.
    game = std::move(started);
    frmMain::SetText(form_.lblProcess, launch::HandleText(game->process.get()));
    frmMain::SetText(form_.lblThread, launch::HandleText(game->thread.get()));
    frmMain::SetText(form_.lblThreadID, std::to_wstring(game->threadId));
    frmMain::SetText(form_.lblProcessID, std::to_wstring(game->processId));
    form_.tmrRunning.setInterval(kWatchIntervalMs);
    form_.tmrRunning.setEnabled(true);
    // Only a game that really started is announced.
    if (plan.announceName)
        announcer.MircAnnounceJoin(ticked(form_.chkOptions[kMircSwitch]), frmMain::Text(form_.mircChan),
                                   *plan.announceName, plan.announceHost);
}

void GameLaunch::tmrRunning_Timer()
{
    if (!game) {
        form_.tmrRunning.setEnabled(false);
        return;
    }
    if (!launch::GameEnded(*game))
        return;
    game->process.reset();
    game->thread.reset();
    game.reset();
    ShowPopMsg(launch::kWelcomeBack);
    announcer.MircAnnounceBack(ticked(form_.chkOptions[kMircSwitch]), frmMain::Text(form_.mircChan));
    form_.events().gameEnded.raise();
    if (HWND window = form_.hwnd(); window && (IsIconic(window) || IsZoomed(window)))
        ShowWindow(window, SW_RESTORE);
    form_.tmrRunning.setEnabled(false);
    clearProcessLabels();
}

void GameLaunch::clearProcessLabels()
{
    for (HWND label : {form_.lblProcess, form_.lblProcessID, form_.lblThread, form_.lblThreadID})
        frmMain::SetText(label, L"");
}

void InstallGameLaunch(frmMain& form) { form.addFeature(std::make_unique<GameLaunch>(form)); }

void ShowExePathStatus(frmMain& form, const std::wstring& gameFolder)
{
    form.cmdMenu[cmd::Launch].Enabled(false);
    // A game folder cleared on purpose keeps the box in the theme's shape colour.
    if (core::RegGetString(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir).empty())
        form.picExeStatus.setBackColor(form.shpInfo[8].fill);
    const launch::ExePathStatus status = launch::ExePathStatusFor(gameFolder);
    frmMain::SetShown(form.picExeStatus.hwnd, status.statusBoxShown);
    frmMain::SetText(form.lblText[44], status.label);
    form.cmdMenu[cmd::Launch].Enabled(status.launchEnabled);
}

void CheckExeLocated(frmMain& form)
{
    if (!core::DispatchPendingNow() || !form.Loaded())
        return;
    if (frmMain::Text(form.txtHaloPath) != core::kNotFound) {
        form.cmdMenu[cmd::Launch].Enabled(true);
        return;
    }
    form.cmdMenu[cmd::Launch].Enabled(false);
    if (!IsWindowVisible(form.hwnd()) && (!core::MsgWait(static_cast<int>(launch::kLocatePromptDelayMs)) || !form.Loaded()))
        return;
    ShowPopMsg(launch::kLocateGameToast);
}

} // namespace app
