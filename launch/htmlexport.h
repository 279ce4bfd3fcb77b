// The two HTML pages the browser writes: the server list, and one server's game summary
// filled into the user's template. Every value that comes from a server is written as text
// (HTML character references), never as markup. No window system here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace launch {

// Texts of the exports.
inline constexpr wchar_t kQueryMasterFirst[] = L"Please query the master server first.";
inline constexpr wchar_t kQueryServerFirst[] = L"Please query a server first.";
inline constexpr wchar_t kSaveAsTitle[] = L"Save As ...";
inline constexpr wchar_t kHtmlFilter[] = L"HTML Favorites (.HTML) Files|*.html|All Files [*.*]|*.*";
// The save dialog's default extension: a name typed without one gets ".html".
inline constexpr wchar_t kHtmlExtension[] = L"html";
inline constexpr wchar_t kSummaryTemplate[] = L"\\gameinfo\\export.htm";
inline constexpr wchar_t kSummaryPage[] = L"\\gameinfo\\1234.html";

// "&", "<", ">", both quotes as character references; with `inAttribute` (a value written
// into an attribute without quotes) also blanks and the other white space.
std::wstring HtmlEscape(std::wstring_view text, bool inAttribute = false);

// One grid row of the server list: name, address and port cells.
struct ServerListRow {
    std::wstring name;
    std::wstring address;
    std::wstring port;
};

struct ExportDate {
    int month = 1;
    int day = 1;
    int year = 2000;
};

// The whole server-list page (the file adds CR LF after it). `version`: major.minor.revision.
std::wstring ServerListPage(const std::vector<ServerListRow>& rows, const ExportDate& date,
                            std::wstring_view webAddress, std::wstring_view version);

// One player row of the detail view: name, score, team.
struct SummaryPlayer {
    std::wstring name;
    std::wstring score;
    std::wstring team;
};

// What the detail view shows, list by list (each list's value column, in its order).
struct GameSummary {
    std::vector<std::wstring> serverSettings; // ListView1
    std::vector<SummaryPlayer> players;       // ListView2 ("0 Players" alone for an empty server)
    std::vector<std::wstring> teamScores;     // ListView3: red, blue
    std::vector<std::wstring> gameSettings;   // ListView4
    std::vector<std::wstring> vehicles;       // ListView5
    std::wstring serverName;                  // lblData
    std::wstring playersText;                 // lblText(9)
    std::wstring address, port;               // txtIP, txtPort
    std::wstring date;                        // the local date and time, as the system writes it
    std::wstring version;                     // major "." minor
    std::wstring makerSite;                   // ends in "/"
    // The system's 8-bit code page (for the download link's values); by default characters
    // above 255 become "?".
    std::function<std::string(const std::wstring&)> toCodePage;
};

// The template's lines as the file holds them (CR LF, LF or CR ends a line).
std::vector<std::wstring> SplitLines(std::wstring_view text);

// The page: each template line filled, followed by CR LF. A line holding "%" reads every
// plain value; a list shorter than the page needs raises base::Error (IndexOutOfRange).
// Values are inserted once and never read again for placeholders.
std::wstring BuildGameSummaryHtml(const std::vector<std::wstring>& templateLines, const GameSummary& summary);

// Every byte of the value (pairs of blanks made one, trimmed) as "%" and two upper-case hex
// digits.
std::wstring EncodeLinkValue(std::wstring_view text,
                             const std::function<std::string(const std::wstring&)>& toCodePage = {});

bool IsEven(long long number);

} // namespace launch
