#include "app/links.h"

#include "app/buddies.h"
#include "app/mapcheck.h"
#include "app/playersearch.h"
#include "app/services.h"
#include "base/apperror.h"
#include "core/detailreply.h"
#include "core/listfiles.h"
#include "core/listformat.h"
#include "core/msgwait.h"
#include "core/registry.h"
#include "core/smallservices.h"
#include "launch/halourl.h"

#include <algorithm>
#include <optional>

namespace app {

namespace {

// How long a server link waits for the server's answer: as long as the re-query leaves a
// server between two queries. A look at the answer every step.
constexpr int kAnswerWaitMilliseconds = 5000;
// 5000 / 50 gives at most about 100 message-pumping steps; the last step is shortened to whatever
// is left before the bound.
constexpr int kAnswerWaitStepMilliseconds = 50;

std::wstring ModulePath()
{
    // 32768 characters covers the longest extended-length path. GetModuleFileNameW returns the
    // number of characters it wrote, so the resize trims the buffer to the path, or to empty when
    // the call fails and returns 0.
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// The system's own upper case (program paths may hold any letter).
std::wstring Upper(std::wstring text)
{
    if (!text.empty())
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

} // namespace

Links::Links(frmMain& form)
    : programPath(ModulePath()), regSetValue(core::RegSetValue), buddiesIni(core::AppFolder() + core::kBuddiesFile),
      form_(form)
{
    // By default the previous-instance check does nothing. InitUrlProtocol calls it both before
    // and after registration.
    checkPrevInstance = [] {};
    addBuddy = [this](const std::wstring& name) {
        // Without the buddies feature, the name is written through core::AddBuddyToIni. With it,
        // the name goes into the buddies window's box and is added as a click would add it.
        Buddies* buddies = form_.feature<Buddies>();
        if (!buddies) {
            core::AddBuddyToIni(buddiesIni, 0, name, L"");
            return;
        }
        frmBuddies& window = buddies->window();
        frmMain::SetText(window.txtBuddy, name);
        window.clickBuddy();
    };
    showPlayerSearch = [this] {
        PlayerSearch* search = form_.feature<PlayerSearch>();
        if (!search)
            return;
        frmPlayers& window = search->window();
        if (!window.Visible())
            window.Show();
        SetFocus(window.hwnd());
    };
}

void Links::InitUrlProtocol(const std::wstring& commandLine)
{
    // The steps run in this order, each one through base::RunTrapped. A failure numbered 0 or 424
    // is passed over, and the next step runs. Any other number shows its toast and skips the steps
    // that are left. For example, a failed registration leaves the command line's link unhandled.
    const std::vector<std::function<void()>> steps = {
        [this] { checkPrevInstance(); },
        [this] {
            if (!IsUrlProtocolRegistered(launch::kUrlProtocol))
                RegisterUrlProtocol(launch::kUrlProtocol, launch::kUrlProtocol, programPath);
        },
        [this] { checkPrevInstance(); },
        [this, &commandLine] { HandleUrlCommand(launch::CommandLineArguments(commandLine)); },
    };
    for (const auto& step : steps) {
        const std::optional<base::AppError> failure = base::RunTrapped(step);
        if (!failure || failure->number() == 0 || failure->number() == 424)
            continue;
        ShowPopMsg(L"Error # " + std::to_wstring(failure->number()) + L": " + failure->description());
        return;
    }
}

bool Links::IsUrlProtocolRegistered(const std::wstring& protocol) const
{
    const std::wstring command =
        core::RegGetString(HKEY_CURRENT_USER, classesKey + L"\\" + launch::OpenCommandKey(protocol), L"");
    // Both the stored command and programPath are upper-cased, so the match ignores letter case.
    return launch::CommandNamesProgram(Upper(command), Upper(programPath));
}

void Links::RegisterUrlProtocol(const std::wstring& protocol, const std::wstring&, const std::wstring& path)
{
    // Each key, name and string from launch::UrlProtocolValues is written as REG_SZ under
    // classesKey through regSetValue, with the path upper-cased.
    for (const launch::RegistryText& value : launch::UrlProtocolValues(protocol, Upper(path)))
        regSetValue(HKEY_CURRENT_USER, classesKey + L"\\" + value.key, value.name, REG_SZ, value.data);
    // A write that did not take leaves no toast; the next start tries again.
    if (IsUrlProtocolRegistered(protocol))
        ShowPopMsg(launch::kProtocolAssociated);
}

void Links::showMainWindow(bool focus)
{
    if (!IsWindowVisible(form_.hwnd()))
        form_.Show();
    if (focus)
        SetFocus(form_.hwnd());
}

bool Links::waitForAnswer(const bool& answered)
{
    // The bound is absolute, so time spent handling messages counts against the five seconds. Each
    // step waits min(50, what is left); with 30 ms left, the step waits 30 ms.
    const ULONGLONG end = GetTickCount64() + kAnswerWaitMilliseconds;
    for (ULONGLONG now = GetTickCount64(); !answered && now < end; now = GetTickCount64()) {
        // The window may be closed while messages run.
        if (!core::MsgWait(static_cast<int>(std::min<ULONGLONG>(kAnswerWaitStepMilliseconds, end - now))) ||
            !form_.Loaded())
            return false;
    }
    // The result is true both when the answer came and when the bound passed; the caller reads
    // `answered` to tell the two apart.
    return true;
}

void Links::HandleUrlCommand(const std::wstring& text)
{
    const launch::LinkAction link = launch::ParseHaloUrl(text);
    if (link.refused()) {
        ShowPopMsg(link.refusal);
        return;
    }
    switch (link.kind) {
    case launch::LinkKind::Map: {
        // The toast shows the map in ASCII upper case, while the mirror window gets it in lower
        // case. Without the map-check feature, only the toast and the main window appear.
        ShowPopMsg(launch::kMapDownloadPrefix + core::AsciiUpper(link.value));
        showMainWindow(false);
        MapCheck* maps = form_.feature<MapCheck>();
        if (!maps)
            return;
        maps->mirror.setMap(core::AsciiLower(link.value));
        if (!maps->mirror.visible())
            maps->mirror.show();
        ShowPopMsg(launch::kMapSearchNotice);
        maps->mirror.setFocus();
        return;
    }
    case launch::LinkKind::Player:
        showMainWindow(true);
        // The name goes into the find-player box before the search command runs, so the search
        // uses it.
        frmMain::SetText(form_.txtPlayer, link.value);
        form_.clickIt(cmd::PlayerSearch);
        ShowPopMsg(launch::kPlayerSearchNotice);
        showPlayerSearch();
        return;
    case launch::LinkKind::Join:
        frmMain::SetText(form_.txtIP, link.value);
        ShowPopMsg(launch::kJoiningServerPrefix + link.value);
        frmMain::SetText(form_.txtIP, link.value);
        form_.clickIt(cmd::Launch);
        // After the launch command runs, the main window is minimized.
        ShowWindow(form_.hwnd(), SW_MINIMIZE);
        return;
    case launch::LinkKind::Buddy:
        addBuddy(link.value);
        return;
    case launch::LinkKind::Server: {
        if (link.value.empty())
            return;
        frmMain::SetText(form_.txtIP, link.value);
        // serverText is read back from the query boxes, so the toasts show the address and port as
        // the form holds them.
        const ServerText server = form_.currentServer();
        const std::wstring serverText = server.address + L":" + server.port;
        // Listening before the query: a reply on the loopback can arrive while it runs. The
        // link's query is the first to go out; the reply to another (the player's, while the
        // link waits) or one that cannot be read is no answer of the link's server.
        std::optional<core::Endpoint> asked;
        bool answered = false;
        std::wstring name;
        // Only the first queried endpoint is kept. A later query, such as the player's own while
        // the link waits, does not replace it.
        const core::Subscription onQuery = form_.events().detailQueried.listen([&asked](const core::Endpoint& to) {
            if (!asked)
                asked = to;
        });
        // Only the first readable answer from the asked endpoint is taken. Both lambdas capture
        // locals by reference, which holds because the subscriptions end with this block.
        const core::Subscription onAnswer = form_.events().detailAnswered.listen([&](const DetailAnswer& answer) {
            if (answered || !answer.readable || !asked || answer.server != *asked)
                return;
            answered = true;
            name = answer.hostName;
        });
        // A query that failed has shown why; the label would only hide that.
        if (!form_.clickIt(cmd::Query))
            return;
        // A false wait means the program is closing or the window is gone, and nothing more is
        // shown.
        if (!waitForAnswer(answered))
            return;
        if (!answered)
            ShowPopMsg(std::wstring(launch::kServerDidNotAnswer) + L"\r\n" + serverText);
        else if (name.empty() || name == core::kEmptyInfo)
            ShowPopMsg(std::wstring(launch::kServerAnsweredWithoutName) + L"\r\n" + serverText);
        else
            ShowPopMsg(name);
        return;
    }
    }
}

// Ownership of the Links object passes to the form through addFeature.
void InstallLinks(frmMain& form) { form.addFeature(std::make_unique<Links>(form)); }

} // namespace app
