#include "app/buddies.h"

#include "app/services.h"
#include "core/listfiles.h"
#include "core/statusreply.h"

namespace app {

Buddies::Buddies(frmMain& form) : path(core::AppFolder() + core::kBuddiesFile), form_(form)
{
    BuddiesWindowHost host;
    host.searchPlayer = [this](const std::wstring& name) {
        frmMain::SetText(form_.txtPlayer, name);
        form_.cmdMenu_Click(cmd::PlayerSearch);
    };
    host.queryServer = [this](const std::wstring& server) {
        frmMain::SetText(form_.txtIP, server);
        if (form_.hwnd())
            SetForegroundWindow(form_.hwnd());
        form_.clickIt(cmd::Query);
        form_.clickIt(cmd::PlayersTab);
    };
    host.showPopup = [](const std::wstring& message, const std::wstring& title) { ShowPopup(message, title); };
    window_ = std::make_unique<frmBuddies>(std::move(host), path);

    onRow_ = form.events().statusRow.listen([this](const core::StatusRow& row, int) { CheckBuddies(row); });
    onToggle_ = form.events().buddiesToggle.listen([this] {
        frmBuddies& buddies = window();
        if (buddies.Visible())
            buddies.Hide();
        else
            buddies.Show();
    });
    const auto outOfTheWay = [this] {
        if (loaded() && window_->Visible())
            ShowWindow(window_->hwnd(), SW_MINIMIZE);
    };
    onPreJoin_ = form.events().preJoinSent.listen(outOfTheWay);
    onLaunching_ = form.events().gameLaunching.listen(outOfTheWay);
    onEnded_ = form.events().gameEnded.listen([this] {
        if (loaded() && window_->Visible())
            ShowWindow(window_->hwnd(), SW_RESTORE);
    });
}

Buddies::~Buddies() = default;

frmBuddies& Buddies::window()
{
    window_->Load();
    return *window_;
}

void Buddies::LoadBuddies() { window().LoadBuddies(); }

void Buddies::CheckBuddies(const core::StatusRow& row)
{
    frmBuddies& buddies = window();
    try {
        buddies.LoadBuddies();
    } catch (const std::exception&) {
    }
    FavesList& list = buddies.myFaves1;
    const int count = list.ListCount();
    if (count == 0 || row.playerNames.empty())
        return;
    std::vector<std::wstring> titles;
    titles.reserve(static_cast<size_t>(count));
    for (int j = 1; j <= count; ++j)
        titles.push_back(list.GetData(j).title);
    const std::wstring server = core::ServerHostText(row.server);
    for (const core::BuddyMatch& match : core::MatchBuddies(row.playerNames, titles)) {
        // The highlighted row stays the current one: Delete removes what the player sees
        // selected, not the buddy just sighted.
        const int j = static_cast<int>(match.buddy) + 1;
        list.RefreshHost(server, j);
        ShowPopMsg(core::BuddyOnlineMessage(row.playerNames[match.player]));
        scheduleSave();
    }
}

// One save after a run of sightings (a reply may name several buddies, a burst of replies
// many more).
void Buddies::scheduleSave()
{
    if (savePending_)
        return;
    savePending_ = form_.runNextPass([this] { saveNow(); });
    if (!savePending_)
        saveNow();
}

void Buddies::saveNow()
{
    savePending_ = false;
    if (!loaded())
        return;
    try {
        window_->saveBuddies();
    } catch (const std::exception&) {
        // The old file stays whole; the window's unload tries again.
    }
}

void Buddies::AddPlayer(const std::wstring& name, const std::wstring& lastServer)
{
    frmBuddies& buddies = window();
    // What the list changed by itself goes to the file first: the reload below reads it.
    if (buddies.changedSinceStored())
        saveNow();
    const bool added = core::AddBuddy(path, name, lastServer, [](const std::wstring& message, const std::wstring& title) {
        ShowPopup(message, title);
    });
    buddies.Show();
    if (!added && core::ListFileKept(path)) {
        // buddies.ini stays as it is; the buddy is in the list for this run.
        buddies.myFaves1.AddItem(L"", L"", lastServer, name);
        return;
    }
    buddies.myFaves1.Clear();
    buddies.LoadBuddies();
}

void InstallBuddies(frmMain& form) { form.addFeature(std::make_unique<Buddies>(form)); }

} // namespace app
