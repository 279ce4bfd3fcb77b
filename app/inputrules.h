// The rules of the main window's small inputs that need no window: which typed characters
// the address, port and player-search boxes take, the favourite editor's information lines,
// which favourite an Update may write, the player list's sort column and the row text of
// the player search. No window-system header.
#pragma once

#include "app/commands.h"
#include "core/detailreply.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The five boxes with a key rule.
enum class InputBox { txtIP, txtPort, txtIP2, txtPort2, txtPlayer };

struct Balloon {
    std::wstring message;
    std::wstring title;
    friend bool operator==(const Balloon&, const Balloon&) = default;
};

inline constexpr wchar_t kOnlyDigitsAndDot[] = L"Only 0-9 and \".\" is allowed";
inline constexpr wchar_t kInvalidIpTitle[] = L"Invalid IP!";
inline constexpr wchar_t kOnlyDigits[] = L"Only 0-9 is allowed";
inline constexpr wchar_t kInvalidKeyTitle[] = L"Invalid key!";

struct KeyOutcome {
    bool swallow = false;                // the character does not reach the box
    std::optional<Balloon> balloon;      // shown when the character is refused
    std::optional<CommandIndex> command; // run after the character was handled
    bool playerSearch = false;           // show the player-search window for the box's text
    friend bool operator==(const KeyOutcome&, const KeyOutcome&) = default;
};

// What a typed character (its code, 13 for Enter) does in the box; `boxText` is the box's
// text before the character.
KeyOutcome KeyPressRule(InputBox box, wchar_t key, std::wstring_view boxText);

// The favourite editor's information lines for a favourite. The password is never shown:
// a fixed mask stands for it, nothing for an empty one.
inline constexpr wchar_t kPasswordMask[] = L"********";
std::vector<std::wstring> FaveInfoLines(const std::wstring& title, const std::wstring& host,
                                        const std::wstring& gameType, const std::wstring& password);
inline constexpr wchar_t kEditingLinePrefix[] = L"Editing: Favorite # ";

// Which row an Update may write. `txtID` is the editor's row-number box, `rememberedHost`
// the host the favourite had when Edit or activation filled that box, `hostOfRow` the host
// row n holds now (nullopt when there is no row n).
struct UpdateTarget {
    enum Kind { NotANumber, Stale, Row } kind;
    int row = 0;
};
template <typename HostOfRow>
UpdateTarget FaveUpdateTarget(std::wstring_view txtID, const std::optional<std::wstring>& rememberedHost,
                              HostOfRow hostOfRow);
std::optional<int> FaveRowNumber(std::wstring_view txtID);

// The sort column of the player list for a clicked header (0 player, 1 score, 2 team).
int PlayerSortColumn(std::wstring_view headerText, int position);
inline constexpr int kScoreColumn = 1;
// The player-list column a sort column orders by (any other column as the player's name).
core::PlayerColumn PlayerColumnOf(int sortColumn);

// The server of a player-search row: the text after the last TAB (a player's name may hold
// TABs of its own); empty when there is no TAB.
std::wstring PlayerSearchRowServer(std::wstring_view row);

template <typename HostOfRow>
UpdateTarget FaveUpdateTarget(std::wstring_view txtID, const std::optional<std::wstring>& rememberedHost,
                              HostOfRow hostOfRow)
{
    const std::optional<int> row = FaveRowNumber(txtID);
    if (!row)
        return {UpdateTarget::NotANumber};
    const std::optional<std::wstring> host = *row >= 1 ? hostOfRow(*row) : std::nullopt;
    if (!host || !rememberedHost || *host != *rememberedHost)
        return {UpdateTarget::Stale};
    return {UpdateTarget::Row, *row};
}

} // namespace app
