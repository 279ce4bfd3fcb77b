/*
 * Connects the main form to the frmPlayers search window. The host callbacks let the window read
 * the search box and the button colour, set the server box, start a query and show notices. Three
 * form events drive it: refreshStarted empties the window, playerSearch shows it, and each
 * statusRow runs that reply's player names through the matcher. Every use goes through window(),
 * which loads the window first.
 */
#include "app/playersearch.h"

#include "core/statusreply.h"

namespace app {

PlayerSearch::PlayerSearch(frmMain& form) : form_(form)
{
    PlayersWindowHost host;
    host.searchText = [this] { return frmMain::Text(form_.txtPlayer); };
    host.buttonTextColour = [this] { return form_.cmdMenu[cmd::CurrentGameTab].ForeColor(); };
    host.setServer = [this](const std::wstring& server) { frmMain::SetText(form_.txtIP, server); };
    host.query = [this] { form_.clickIt(cmd::Query); };
    host.showNotice = [this](const std::wstring& text) { form_.showNotice(text); };
    window_ = std::make_unique<frmPlayers>(std::move(host));

    onStarted_ = form.events().refreshStarted.listen([this] {
        // Going through window() loads the window before it is cleared; the search text is then
        // taken again from txtPlayer.
        window().Clear();
        window_->SetSearchFor(frmMain::Text(form_.txtPlayer));
    });
    onSearch_ = form.events().playerSearch.listen([this](const std::wstring& text) { ShowSearch(text); });
    onRow_ = form.events().statusRow.listen(
        [this](const core::StatusRow& row, int rowNumber) { CheckPlayers(row, rowNumber); });
}

PlayerSearch::~PlayerSearch() = default;

frmPlayers& PlayerSearch::window()
{
    window_->Load();
    return *window_;
}

void PlayerSearch::ShowSearch(const std::wstring& text)
{
    window().Show();
    window_->SetSearchFor(text);
}

void PlayerSearch::CheckPlayers(const core::StatusRow& row, int rowNumber)
{
    const std::wstring searched = frmMain::Text(form_.txtPlayer);
    // An empty search box matches nobody, but the queried count below still updates.
    if (!searched.empty()) {
        for (const std::wstring& name : row.playerNames) {
            if (!core::PlayerSearchMatches(name, searched))
                continue;
            // The window appears on the first match; each matching name is added with the row's
            // server, so one reply can add several entries.
            window().Show();
            window_->AddPlayer(core::PlayerSearchEntry(name, row.server));
            window_->SetCaption(core::kPlayerFoundCaption);
        }
    }
    // The count of servers queried is shown only while the window is visible.
    if (window_->Visible())
        window_->SetStatus(core::ServersQueriedText(rowNumber));
}

void InstallPlayerSearch(frmMain& form) { form.addFeature(std::make_unique<PlayerSearch>(form)); }

} // namespace app
