#include "launch/launchoptions.h"

#include "core/serveraddress.h"
#include "core/settings.h"

namespace launch {

namespace {

std::wstring_view TrimBlanks(std::wstring_view text)
{
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

const wchar_t* Part(bool set, const wchar_t* option) { return set ? option : L" "; }

// A favourite's host split as the address box splits it: the address before the first ":",
// the port up to the next one.
std::optional<core::Endpoint> HostServer(std::wstring_view host)
{
    const size_t colon = host.find(L':');
    if (colon == std::wstring_view::npos)
        return std::nullopt;
    const std::wstring_view rest = host.substr(colon + 1);
    return core::JoinableServer(host.substr(0, colon), rest.substr(0, rest.find(L':')));
}

// The video options as typed, with a quote they leave open closed, so that nothing in them
// reaches the arguments after them. Quotes are read as the system splits a command line
// (CommandLineToArgvW, and the game's runtime alike): a quote after an odd number of
// backslashes is a literal one; a run of quotes adds one to a count for each quote, a count
// of 3 is a literal quote and starts again from 0, and a run that ends at 2 ends at 0; the
// text is inside quotes while the count is 1.
std::wstring ClosedOptions(std::wstring_view options)
{
    int count = 0;
    size_t backslashes = 0;
    for (size_t at = 0; at < options.size();) {
        if (options[at] == L'\\') {
            ++backslashes;
            ++at;
            continue;
        }
        if (options[at] != L'"') {
            backslashes = 0;
            ++at;
            continue;
        }
        if (backslashes % 2 == 0)
            ++count;
        backslashes = 0;
        for (++at; at < options.size() && options[at] == L'"'; ++at)
            if (++count == 3)
                count = 0;
        if (count == 2)
            count = 0;
    }
    std::wstring closed(options);
    if (count == 0)
        return closed;
    // Backslashes before the closing quote would escape it: doubled, they stay as typed.
    closed.append(backslashes, L'\\');
    closed += L'"';
    return closed;
}

} // namespace

std::wstring UnableToLaunchText(std::wstring_view workingFolder)
{
    return L"Unable to launch game \r\nDirectory: " + std::wstring(workingFolder) + L"\r\nExe: " + kGameProgram;
}

std::wstring LaunchOptions(const LaunchChoices& c)
{
    std::wstring line;
    line += Part(c.console, L" -console");
    line += Part(c.screenshot, L" -screenshot");
    line += Part(c.noVideo, L" -novideo");
    line += Part(c.noJoystick, L" -nojoystick");
    line += c.password && IsPasswordGiven(*c.password) ? L" -password " + CommandLineArgument(*c.password) + L" " : L" ";
    line += L" ";
    line += ClosedOptions(TrimBlanks(c.videoText));
    if (const auto server = core::JoinableServer(c.address, c.port)) {
        line += L" -connect " + CommandLineArgument(server->AddressText() + L":" + std::to_wstring(server->port));
    } else if (c.address.empty() && !c.port.empty()) {
        line += L" ";
    }
    return line;
}

std::wstring CommandLineArgument(std::wstring_view value)
{
    if (!value.empty() && value.find_first_of(L" \t\"") == std::wstring_view::npos)
        return std::wstring(value);
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : value) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a double quote: then each one is doubled, and the
        // quote itself takes one more.
        if (c == L'"')
            quoted.append(2 * backslashes + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote must stay a delimiter.
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

bool IsPasswordGiven(std::wstring_view password) { return password.find_first_not_of(L" \t") != std::wstring_view::npos; }

bool ReportsPassword(const core::StatusReply& reply)
{
    for (const core::ReplyPair& pair : reply.pairs)
        if (pair.key == L"password" && (!pair.hasValue || pair.value != L"0"))
            return true;
    return false;
}

std::optional<std::wstring> FavoritePassword(const std::vector<core::FavoriteEntry>& favourites,
                                             std::wstring_view address, std::wstring_view port)
{
    const auto server = core::JoinableServer(address, port);
    if (!server)
        return std::nullopt;
    for (const core::FavoriteEntry& row : favourites)
        if (IsPasswordGiven(row.password) && HostServer(row.host) == server)
            return row.password;
    return std::nullopt;
}

std::wstring GameWorkingFolder(std::wstring_view gameFolder)
{
    std::wstring folder;
    for (;;) {
        const auto slash = gameFolder.find(L'\\');
        folder += gameFolder.substr(0, slash);
        folder += L'\\';
        if (slash == std::wstring_view::npos)
            return folder;
        gameFolder.remove_prefix(slash + 1);
    }
}

bool IsGameFolderKnown(std::wstring_view gameFolder)
{
    return gameFolder != core::kNotFound && gameFolder.find_first_not_of(L" \t") != std::wstring_view::npos;
}

void PreJoinGate::Queried(std::wstring_view address, std::uint16_t port)
{
    waiting_.reset();
    if (const auto number = core::ParseIPv4(address))
        waiting_.emplace(*number, port);
}

bool PreJoinGate::Accept(std::wstring_view address, std::uint16_t port)
{
    const auto number = core::ParseIPv4(address);
    if (!waiting_ || !number || waiting_->first != *number || waiting_->second != port)
        return false;
    waiting_.reset();
    return true;
}

bool PreJoinGate::AcceptFailure()
{
    if (!waiting_)
        return false;
    waiting_.reset();
    return true;
}

PreJoinPlan PlanPreJoin(const PreJoinInput& input)
{
    PreJoinPlan plan;
    if (!input.datagram && input.readError == 10054) {
        plan.releaseSwitches = true;
        plan.toasts.push_back(kServerGone);
    }
    // An unreadable reply counts as empty text: no fields, so no name.
    const core::StatusReply reply = core::SplitStatusReply(input.datagram.value_or(std::wstring()));
    const bool hasFields = !(reply.fieldCount == 1 && reply.name.empty());

    LaunchChoices choices = input.choices;
    choices.password.reset();
    if (hasFields && ReportsPassword(reply))
        choices.password = FavoritePassword(input.favourites, choices.address, choices.port);

    plan.workingFolder = GameWorkingFolder(input.gameFolder);
    if (!IsGameFolderKnown(input.gameFolder)) {
        plan.toasts.push_back(kLocateGameFirst);
        return plan;
    }
    if (!choices.address.empty() && hasFields) {
        plan.toasts.push_back(kJoiningPrefix + reply.name);
        plan.announceName = reply.name;
        plan.announceHost = input.sender;
    }
    plan.launch = true;
    plan.application = input.gameFolder + L"\\" + kGameProgram;
    plan.commandLine = LaunchOptions(choices);
    return plan;
}

} // namespace launch
