/*
 * Holds the window-free rules of the main window's inputs. KeyPressRule maps a box and a typed
 * character to a KeyOutcome that the caller acts on. The other functions turn favourite and
 * player-list data into text lines, row numbers and column indexes.
 */
#include "app/inputrules.h"

#include "core/wholenumber.h"

namespace app {

namespace {

// Character codes as a typed character arrives: Enter 13, Tab 9, Backspace 8.
constexpr wchar_t kEnter = 13;
constexpr wchar_t kTab = 9;
constexpr wchar_t kBackspace = 8;

bool IsDigit(wchar_t key) { return key >= L'0' && key <= L'9'; }

} // namespace

KeyOutcome KeyPressRule(InputBox box, wchar_t key, std::wstring_view boxText)
{
    KeyOutcome outcome;
    switch (box) {
    case InputBox::txtIP:
    case InputBox::txtPort:
        if (key == kEnter) {
            outcome.swallow = true;
            outcome.command = cmd::Query;
        }
        break;
    case InputBox::txtIP2:
        // Tab and Backspace pass so the box can still be left and edited. For example, 'a' gives
        // swallow and the digits-and-dot balloon, while '7' leaves the outcome empty.
        if (key != kTab && key != kBackspace && key != L'.' && !IsDigit(key)) {
            outcome.swallow = true;
            outcome.balloon = Balloon{kOnlyDigitsAndDot, kInvalidIpTitle};
        }
        break;
    case InputBox::txtPort2:
        if (key != kTab && key != kBackspace && !IsDigit(key)) {
            outcome.swallow = true;
            outcome.balloon = Balloon{kOnlyDigits, kInvalidKeyTitle};
        }
        break;
    case InputBox::txtPlayer:
        // Enter is swallowed even in an empty box, but only a box with text runs the refresh and
        // the search.
        if (key == kEnter) {
            outcome.swallow = true;
            if (!boxText.empty()) {
                outcome.command = cmd::ListRefresh;
                outcome.playerSearch = true;
            }
        }
        break;
    }
    return outcome;
}

std::vector<std::wstring> FaveInfoLines(const std::wstring& title, const std::wstring& host,
                                        const std::wstring& gameType, const std::wstring& password)
{
    return {title, L"halo://" + host + L"/", L"GameType: " + gameType,
            L"Stored Password: " + std::wstring(password.empty() ? L"" : kPasswordMask)};
}

// The row number must read as a 16-bit whole number, as ToInt16 parses it; anything else gives
// nullopt.
std::optional<int> FaveRowNumber(std::wstring_view txtID) { return core::ToInt16(txtID); }

int PlayerSortColumn(std::wstring_view headerText, int position)
{
    if (headerText == L"Player")
        return 0;
    if (headerText == L"Score")
        return 1;
    if (headerText == L"Team")
        return 2;
    // Any other header falls back to its position less one, so position 1 gives column 0.
    return position - 1;
}

core::PlayerColumn PlayerColumnOf(int sortColumn)
{
    switch (sortColumn) {
    // kScoreColumn is 1 and 2 is the team column; every other value, 0 and negatives included,
    // orders by name.
    case kScoreColumn:
        return core::PlayerColumn::Score;
    case 2:
        return core::PlayerColumn::Team;
    default:
        return core::PlayerColumn::Name;
    }
}

std::wstring PlayerSearchRowServer(std::wstring_view row)
{
    // rfind takes the last TAB, so TABs inside a name stay out of the server: "a\tb\thost" gives
    // "host".
    const size_t tab = row.rfind(L'\t');
    return tab == std::wstring_view::npos ? std::wstring() : std::wstring(row.substr(tab + 1));
}

} // namespace app
