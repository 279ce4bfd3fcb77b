// The join: what the pre-join reply, the option boxes and the favourites make of the game's
// command line, and what the reply handler does in which order. No window system here.
#pragma once

#include "core/listformat.h"
#include "core/statusreply.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launch {

inline constexpr wchar_t kGameProgram[] = L"haloce.exe";

// Toasts of the join and the watch.
inline constexpr wchar_t kLocateGameFirst[] = L"Please go to Settings, and locate HaloCE.exe";
inline constexpr wchar_t kJoiningPrefix[] = L"Joining: ";
inline constexpr wchar_t kServerGone[] = L"Server may not be up anymore. Launching Halo CE.";
inline constexpr wchar_t kWelcomeBack[] = L"Welcome back.";

// "Unable to launch game ", CR LF, "Directory: " folder, CR LF, "Exe: haloce.exe".
std::wstring UnableToLaunchText(std::wstring_view workingFolder);

// What the command line is made of: the four option boxes (ticked, not grey), a stored
// password, the video combo's text and the query boxes, each as it stands.
struct LaunchChoices {
    bool screenshot = false;  // chkOptions(0)
    bool console = false;     // chkOptions(1)
    bool noJoystick = false;  // chkOptions(2)
    bool noVideo = false;     // chkOptions(3)
    std::optional<std::wstring> password;
    std::wstring videoText;   // cmbVid
    std::wstring address;     // txtIP
    std::wstring port;        // txtPort
};

// The game's command line: console, screenshot, no-video and no-joystick parts, the
// password part, a blank, the trimmed video text and the connect part, with nothing between
// them and no program name in front. The password and the server each reach the game as
// exactly one argument: a password of blanks only counts as none, and the connect part is
// made of the address and port that pass `core::IsJoinableServer`, as numbers, or left out.
// A quote the video text leaves open is closed after it, so it never takes in what follows.
std::wstring LaunchOptions(const LaunchChoices& choices);

// `value` as exactly one argument when the game splits its command line (by the rules of
// the system's CommandLineToArgvW): as it is when it holds no blank, tab or double quote,
// else in double quotes with every double quote, and the backslashes before it or before
// the closing quote, escaped.
std::wstring CommandLineArgument(std::wstring_view value);

// A password that says something: more than blanks and tabs.
bool IsPasswordGiven(std::wstring_view password);

// The reply marks the server as protected: a "password" key (at a key position) whose value
// is missing or anything but "0".
bool ReportsPassword(const core::StatusReply& reply);

// The first favourite with a stored password (more than blanks) for the server the game is
// told to join: the query boxes' address and port, and the favourite's host split as the
// address box splits it, compared as numbers (blanks and leading zeros aside). None when the
// boxes name no such server.
std::optional<std::wstring> FavoritePassword(const std::vector<core::FavoriteEntry>& favourites,
                                             std::wstring_view address, std::wstring_view port);

// The game's working folder: every "\"-separated part of the folder text followed by "\".
std::wstring GameWorkingFolder(std::wstring_view gameFolder);

// A folder text the game can be started from: neither "Not Found" nor empty or blank (which
// would name the root of the current drive).
bool IsGameFolderKnown(std::wstring_view gameFolder);

// The pre-join reply is taken from the queried server only, once per press of Launch.
// Addresses are compared as numbers (dotted text, blanks around allowed).
class PreJoinGate {
public:
    // A server that is no dotted address is never answered for.
    void Queried(std::wstring_view address, std::uint16_t port);
    // The datagram's sender; true (once) when it is the queried server.
    bool Accept(std::wstring_view address, std::uint16_t port);
    // A failed read has no sender: it answers the query still waiting, if any.
    bool AcceptFailure();
    bool Waiting() const { return waiting_.has_value(); }

private:
    std::optional<std::pair<std::uint32_t, std::uint16_t>> waiting_;
};

// Everything the reply handler reads.
struct PreJoinInput {
    std::optional<std::wstring> datagram; // empty when the read failed
    long readError = 0;                   // its error number
    std::wstring sender;                  // the datagram's sender, address ":" port
    LaunchChoices choices;                // password not yet set
    std::wstring gameFolder;              // txtHaloPath
    std::vector<core::FavoriteEntry> favourites;
};

// What the handler then does, in this order: release the auto-join and buddy-list buttons,
// show `toasts`, and when `launch` is set minimise the buddies window and start the
// program with the command line in the working folder; after a successful start the join
// is announced when `announceName` is set.
struct PreJoinPlan {
    bool releaseSwitches = false;
    std::vector<std::wstring> toasts;
    bool launch = false;
    std::wstring application;
    std::wstring commandLine;
    std::wstring workingFolder;
    std::optional<std::wstring> announceName; // with `announceHost`
    std::wstring announceHost;
};

PreJoinPlan PlanPreJoin(const PreJoinInput& input);

} // namespace launch
