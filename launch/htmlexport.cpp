/*
 * Builds HTML pages: a numbered server list, and a game summary page made from template lines
 * whose %SERVER_ and player placeholders are filled from a GameSummary. Each template line becomes
 * a Line, a chain of markup pieces that later replacements search and escaped value pieces that
 * they never search again, so a value that itself contains a placeholder is never filled. FillLine
 * walks the plain placeholders in a fixed order and fills the team tables, the player list and the
 * player count at set points of that walk. BuildGameSummaryHtml joins the filled lines with CRLF.
 * HtmlEscape and EncodeLinkValue prepare values for element text, unquoted attributes and link
 * query strings.
 */
#include "launch/htmlexport.h"

#include "base/error.h"
#include "core/detailreply.h"
#include "launch/halourl.h"

#include <cstdio>
#include <iterator>

namespace launch {

namespace {

// Ends each filled team row and each line of the summary page.
constexpr wchar_t kCrLf[] = L"\r\n";

// Zero-pads to at least two digits for the list page's date: 3 gives "03", and 12 stays "12".
// Sixteen characters hold any int.
std::wstring TwoDigits(int number)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d", number);
    return text;
}

// A line of the summary page while it is filled: pieces of the template and of the
// program's own markup, which later steps read for placeholders, and inserted values, which
// no step reads again.
class Line {
public:
    Line() = default;
    // Markup pieces are searched by replace and holds; Value pieces are kept as given and skipped
    // by both.
    static Line Markup(std::wstring_view text) { return Line(text, true); }
    static Line Value(std::wstring_view text) { return Line(text, false); }

    // Appends piece by piece through add, so a leading markup piece of `other` merges into this
    // line's trailing markup.
    Line& operator+=(const Line& other)
    {
        for (const Piece& piece : other.pieces_)
            add(piece);
        return *this;
    }
    Line& operator+=(Line&& other)
    {
        for (Piece& piece : other.pieces_)
            add(std::move(piece));
        return *this;
    }
    // (Returning `a` itself moves it; returning the reference `a += b` gives would copy it.)
    friend Line operator+(Line a, const Line& b)
    {
        a += b;
        return a;
    }
    friend Line operator+(Line a, Line&& b)
    {
        a += std::move(b);
        return a;
    }

    // Only markup pieces are searched, so a placeholder inside an inserted value never counts.
    bool holds(std::wstring_view placeholder) const { return firstHolding(placeholder) < pieces_.size(); }

    // Every occurrence in the markup pieces, left to right; what is put in is not read again
    // by this replacement. The pieces before the first occurrence stay as they are.
    void replace(std::wstring_view placeholder, const Line& with)
    {
        // Only the tail from the first holding piece is taken apart and rebuilt, so a replacement
        // near the end of a long line costs about the length of that tail, not of the whole line.
        const size_t first = firstHolding(placeholder);
        if (first == pieces_.size())
            return;
        // The tail is moved out and re-added through add, so each markup remnant joins whatever
        // now precedes it, including the markup ends of `with`.
        std::vector<Piece> rest(std::make_move_iterator(pieces_.begin() + first),
                                std::make_move_iterator(pieces_.end()));
        pieces_.resize(first);
        for (Piece& piece : rest) {
            if (!piece.markup) {
                add(std::move(piece));
                continue;
            }
            size_t from = 0;
            // The search continues in the piece's own text after the last match, never in what was
            // appended. A `with` that holds the placeholder, such as FillAllPlayers' "<ul>
            // %SERVER_PLAYERS</ul>", is therefore not replaced again, and the loop ends.
            for (size_t at = piece.text.find(placeholder); at != std::wstring::npos;
                 at = piece.text.find(placeholder, from)) {
                add({piece.text.substr(from, at - from), true});
                *this += with;
                from = at + placeholder.size();
            }
            // The text after the last occurrence, or the whole piece when it held none.
            add({piece.text.substr(from), true});
        }
    }

    // The line between two texts of markup.
    void enclose(std::wstring_view before, std::wstring_view after)
    {
        // `before` joins the first markup piece when the line starts with one; otherwise it
        // becomes its own piece ahead of a leading value.
        if (!pieces_.empty() && pieces_.front().markup)
            pieces_.front().text.insert(0, before);
        else
            pieces_.insert(pieces_.begin(), Piece{std::wstring(before), true});
        add({std::wstring(after), true});
    }

    // The total character count of all pieces, used to reserve the page in one step.
    size_t size() const
    {
        size_t size = 0;
        for (const Piece& piece : pieces_)
            size += piece.text.size();
        return size;
    }
    void appendTo(std::wstring& text) const
    {
        for (const Piece& piece : pieces_)
            text += piece.text;
    }

private:
    struct Piece {
        std::wstring text;
        bool markup = true;
    };
    Line(std::wstring_view text, bool markup) { add({std::wstring(text), markup}); }
    // The index of the first markup piece holding the placeholder, or pieces_.size() when none
    // does.
    size_t firstHolding(std::wstring_view placeholder) const
    {
        size_t i = 0;
        while (i < pieces_.size() && !(pieces_[i].markup && pieces_[i].text.find(placeholder) != std::wstring::npos))
            ++i;
        return i;
    }
    // Neighbouring markup pieces are one text, as the page will be.
    void add(Piece piece)
    {
        // Empty pieces are dropped, so an empty value leaves its neighbouring markup as one piece.
        // That piece can hold a placeholder that neither side held alone.
        if (piece.text.empty())
            return;
        if (piece.markup && !pieces_.empty() && pieces_.back().markup)
            pieces_.back().text += piece.text;
        else
            pieces_.push_back(std::move(piece));
    }
    std::vector<Piece> pieces_;
};

Line Markup(std::wstring_view text) { return Line::Markup(text); }
Line Value(std::wstring_view text) { return Line::Value(HtmlEscape(text)); }
Line AttributeValue(std::wstring_view text) { return Line::Value(HtmlEscape(text, true)); }

// One-based access: number 5 reads list[4]. Zero or anything past the end throws base::Error with
// IndexOutOfRange, naming the list.
const std::wstring& Item(const std::vector<std::wstring>& list, size_t number, const wchar_t* listName)
{
    if (number < 1 || number > list.size())
        throw base::Error(base::Fault::IndexOutOfRange,
                          std::wstring(L"Item ") + std::to_wstring(number) + L" of " + listName + L" is missing");
    return list[number - 1];
}

// Throws on an empty player list, so every call of EmptyServer does too.
const SummaryPlayer& FirstPlayer(const GameSummary& s)
{
    if (s.players.empty())
        throw base::Error(base::Fault::IndexOutOfRange, L"The player list has no item 1");
    return s.players.front();
}

// A list whose first name equals core::kNoPlayers stands for a server without players.
bool EmptyServer(const GameSummary& s) { return FirstPlayer(s).name == core::kNoPlayers; }

// The per-team constants of FillTeam and ScoreText. The two row templates alternate by row number,
// `nobody` replaces the block on a server without players, and `blue` picks ScoreText's openings.
struct Team {
    const wchar_t* name;        // "Red", "Blue"
    const wchar_t* placeholder; // where the rows go
    const wchar_t* evenRow;
    const wchar_t* oddRow;
    const wchar_t* nobody;
    bool blue;
};

// Both row templates put %URL_PLAYER_NAME inside an unquoted href, which is why FillTeam fills it
// with an AttributeValue.
constexpr Team kRed{L"Red",
                    L"%SERVER_RPLAYERS",
                    L"<tr class=evenrow><td class=redteam> <a href=halo://player/%URL_PLAYER_NAME title='Add %PLAYER_NAME "
                    L"to your Torvane X Buddy List!'>%PLAYER_NAME</a> </td><td class=redscore>&nbsp;&nbsp; %PLAYER_INFO "
                    L"&nbsp;</td></tr>",
                    L"<tr class=oddrow><td class=redteam> <a href=halo://player/%URL_PLAYER_NAME title='Add %PLAYER_NAME "
                    L"to your Torvane X Buddy List!'>%PLAYER_NAME</a> </td><td class=redscore>&nbsp;&nbsp; %PLAYER_INFO "
                    L"&nbsp;</td></tr>",
                    L"No players on red team.",
                    false};
constexpr Team kBlue{L"Blue",
                     L"%SERVER_BPLAYERS",
                     L"<tr class=evenrow><td class=blueteam>&nbsp; <a href=halo://player/%URL_PLAYER_NAME title='Add "
                     L"%PLAYER_NAME to your Torvane X Buddy List!'>%PLAYER_NAME</a> &nbsp;</td><td "
                     L"class=bluescore>&nbsp;&nbsp; %PLAYER_INFO &nbsp;</td></tr>",
                     L"<tr class=oddrow><td class=blueteam>&nbsp;  <a href=halo://player/%URL_PLAYER_NAME title='Add "
                     L"%PLAYER_NAME to your Torvane X Buddy List!'>%PLAYER_NAME</a> &nbsp;</td><td "
                     L"class=bluescore>&nbsp;&nbsp; %PLAYER_INFO &nbsp;</td></tr>",
                     L"No players on blue team.",
                     true};

// The score as escaped text between bold markup whose unit follows the game type. CTF red gives
// "<b>  7 Flag Captures</b>" and CTF blue gives "<b>7 Flag Captures</b>". Assault, Slayer (Kills)
// and King or Oddball (Seconds) keep two blanks for both teams. Any other type gives " Points",
// after one blank for blue and two for red.
Line ScoreText(const Team& team, const std::wstring& gameType, const std::wstring& score)
{
    const wchar_t* opening = L"<b>  ";
    const wchar_t* closing = L" Points</b>";
    if (gameType == L"CTF") {
        opening = team.blue ? L"<b>" : L"<b>  ";
        closing = L" Flag Captures</b>";
    } else if (gameType == L"Assault") {
        closing = L" Flag Captures</b>";
    } else if (gameType == L"Slayer") {
        closing = L" Kills</b>";
    } else if (gameType == L"King" || gameType == L"Oddball") {
        closing = L" Seconds</b>";
    } else if (team.blue) {
        opening = L"<b> ";
    }
    return Markup(opening) + Value(score) + Markup(closing);
}

constexpr const wchar_t* kRowPlaceholders[] = {L"%URL_PLAYER_NAME", L"%PLAYER_NAME", L"%PLAYER_INFO"};

// The team's rows, each where the line holds the placeholder, its player's values wherever
// the line holds theirs, and the placeholder again at the line's end for the next row. Once
// the line holds none of these placeholders (a value left empty can join two pieces of the
// template into one), a row only follows the one before it and is filled on its own.
void FillTeam(Line& line, const Team& team, const GameSummary& s, const std::wstring& gameType)
{
    // With no players the row loop and the table are skipped, and EmptyServer below then throws.
    if (!s.players.empty()) {
        // `row` counts this team's rows from 2 upward, so the first row takes evenRow, the second
        // oddRow, and so on.
        long long row = 1;
        bool rowsAlone = false; // the line holds none of the placeholders
        for (const SummaryPlayer& player : s.players) {
            if (player.team != team.name)
                continue;
            Line filled = Markup(std::wstring(IsEven(++row) ? team.evenRow : team.oddRow) + kCrLf);
            // Until rowsAlone is set, each row is spliced into the whole line and filled there.
            // After that, it is filled inside `filled` alone and appended.
            Line& target = rowsAlone ? filled : line;
            if (!rowsAlone) {
                // From the second row on, the previous row has consumed the placeholder, so it is
                // put back at the line's end to receive this row.
                if (row > 2)
                    line += Markup(team.placeholder);
                line.replace(team.placeholder, filled);
            }
            // Each replace covers the whole target. In line mode, any %PLAYER_NAME the template
            // itself holds also gets this player's value. The name is URL-encoded for the link and
            // then attribute-escaped.
            target.replace(kRowPlaceholders[0], AttributeValue(UrlEncodeSpaces(player.name)));
            target.replace(kRowPlaceholders[1], Value(player.name));
            target.replace(kRowPlaceholders[2], ScoreText(team, gameType, player.score));
            if (rowsAlone) {
                line += std::move(filled);
            } else {
                // Once the line holds none of these placeholders, filling the next row inside the
                // line or alone and appending it gives the same text, and the switch keeps each
                // later row's cost to its own length. With ordinary names this happens after the
                // first row.
                rowsAlone = !line.holds(team.placeholder);
                for (const wchar_t* placeholder : kRowPlaceholders)
                    rowsAlone = rowsAlone && !line.holds(placeholder);
            }
        }
        // With at least one row, the placeholder is appended after the rows, so the steps below
        // can either put the nobody text there or drop it.
        if (row > 1)
            line += Markup(team.placeholder);
        // The whole line, not just the rows, goes between <table> and </table>. This happens
        // whenever the player list is not empty, even when this team has no row.
        line.enclose(L"<table>", L"</table>");
    }
    // On a server without players, a one-entry list resets the line to the bare placeholder,
    // dropping the template and the table, so only the nobody text remains. A longer list puts the
    // nobody text wherever the placeholder is left.
    if (EmptyServer(s)) {
        if (s.players.size() == 1)
            line = Markup(team.placeholder);
        line.replace(team.placeholder, Markup(team.nobody));
    }
    // Any placeholder still left is removed.
    line.replace(team.placeholder, Line());
}

// Every player in turn where the line holds the placeholder: all the items are made once and
// put in at each place, followed by the placeholder, as one item after the other would leave it.
void FillAllPlayers(Line& line, const GameSummary& s, const std::wstring& gameType)
{
    constexpr wchar_t placeholder[] = L"%SERVER_PLAYERS";
    // The placeholder is first wrapped in a list. Because replace does not reread its own
    // insertion, the copy inside <ul> survives for the steps below.
    line.replace(placeholder, Markup(L"<ul> %SERVER_PLAYERS</ul>"));
    if (!s.players.empty() && !EmptyServer(s)) {
        const wchar_t* closing = L") </li>";
        if (gameType == L"CTF" || gameType == L"Assault")
            closing = L" Flag Captures) </li>";
        else if (gameType == L"Slayer")
            closing = L" Kills) </li>";
        Line items;
        for (const SummaryPlayer& player : s.players)
            items += Markup(L"<li> <b>") + Value(player.name) + Markup(L"</b> - (") + Value(player.score) + Markup(closing);
        // All items are made once and inserted at every occurrence, and the trailing placeholder
        // each insertion leaves is then removed. For example, two CTF players give "<ul> <li>
        // <b>A</b> - (3 Flag Captures) </li><li> <b>B</b> - (1 Flag Captures) </li></ul>", listing
        // every team in list order.
        line.replace(placeholder, std::move(items) + Markup(placeholder));
        line.replace(placeholder, Line());
    } else {
        EmptyServer(s); // an empty list is no server at all
        // The notice lands inside the <ul> set up above.
        line.replace(placeholder, Markup(L"No players are connected."));
    }
}

// Counts players whose team text equals `team` exactly, checking every entry of the list.
size_t TeamCount(const GameSummary& s, const wchar_t* team)
{
    size_t count = 0;
    for (const SummaryPlayer& player : s.players)
        if (player.team == team)
            ++count;
    return count;
}

// One byte per character. Values up to 0xFF are kept, so U+00E9 becomes byte 0xE9; anything above
// becomes '?'.
std::string Latin1(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text)
        bytes += static_cast<unsigned>(c) <= 0xFF ? static_cast<char>(c) : '?';
    return bytes;
}

// The plain placeholders of a template line with "%", in the order they are filled.
struct Plain {
    const wchar_t* placeholder;
    Line value;
};

// Every value is built for each line that holds a '%'. A short list therefore throws through Item
// even when the line never names that placeholder: at least 13 server settings, 2 team scores, 16
// game settings and 3 vehicles are required.
std::vector<Plain> PlainValues(const GameSummary& s)
{
    const auto& l1 = s.serverSettings;
    const auto& l3 = s.teamScores;
    const auto& l4 = s.gameSettings;
    const auto& l5 = s.vehicles;
    // Address and port are attribute-escaped because they sit in unquoted href values.
    const Line server = AttributeValue(s.address) + Markup(L":") + AttributeValue(s.port);
    const std::wstring& map = Item(l1, 5, L"the server settings");
    // EncodeLinkValue turns the button's query values into pure %XX sequences, so they can sit in
    // raw markup.
    const auto encode = [&](const std::wstring& text) { return EncodeLinkValue(text, s.toCodePage); };
    // Longer placeholders come before those that are their prefixes: %SERVER_TKPEN before
    // %SERVER_TK, and %SERVER_DEDICATED before %SERVER_DED. Otherwise the shorter one would eat
    // the start of the longer.
    return {
        {L"%SERVER_RSCORE", Value(Item(l3, 1, L"the team scores"))},
        {L"%SERVER_URL", Markup(L"<a href=halo://") + server + Markup(L"/>") + Value(s.serverName) + Markup(L"</a>")},
        {L"%SERVER_JOIN_URL", Markup(L"<a href=halo://") + server + Markup(L"/join>[Join Server]</a>")},
        {L"%SERVER_NAME", Value(s.serverName)},
        {L"%SERVER_BSCORE", Value(Item(l3, 2, L"the team scores"))},
        {L"%SERVER_VRESPAWN", Value(Item(l5, 1, L"the vehicles"))},
        {L"%SERVER_RVEH", Value(Item(l5, 2, L"the vehicles"))},
        {L"%SERVER_BVEH", Value(Item(l5, 3, L"the vehicles"))},
        {L"%SERVER_LIVES", Value(Item(l4, 1, L"the game settings"))},
        {L"%SERVER_WEAPONS", Value(Item(l4, 2, L"the game settings"))},
        {L"%SERVER_TKPEN", Value(Item(l4, 4, L"the game settings"))},
        {L"%SERVER_TK", Value(Item(l4, 3, L"the game settings"))},
        {L"%SERVER_RESPAWN", Value(Item(l4, 5, L"the game settings"))},
        {L"%SERVER_SPEN", Value(Item(l4, 6, L"the game settings"))},
        {L"%SERVER_RADAR", Value(Item(l4, 7, L"the game settings"))},
        {L"%SERVER_CFRIENDS", Value(Item(l4, 8, L"the game settings"))},
        {L"%SERVER_CFLAGS", Value(Item(l4, 9, L"the game settings"))},
        {L"%SERVER_HEALTH", Value(Item(l4, 10, L"the game settings"))},
        {L"%SERVER_INVIS", Value(Item(l4, 11, L"the game settings"))},
        {L"%SERVER_EQUIP", Value(Item(l4, 12, L"the game settings"))},
        {L"%SERVER_NADES", Value(Item(l4, 13, L"the game settings"))},
        {L"%SERVER_SHIELDS", Value(Item(l4, 14, L"the game settings"))},
        {L"%SERVER_GROWTH", Value(Item(l4, 15, L"the game settings"))},
        {L"%SERVER_OMOUT", Value(Item(l4, 16, L"the game settings"))},
        // The player blocks go here (filled apart).
        {L"%SERVER_GAMEVER", Value(Item(l1, 1, L"the server settings"))},
        {L"%SERVER_PORT", Value(Item(l1, 2, L"the server settings"))},
        {L"%SERVER_PMAX", Value(Item(l1, 3, L"the server settings"))},
        {L"%SERVER_PW", Value(Item(l1, 4, L"the server settings"))},
        {L"%SERVER_MAP", Markup(L"<a href=halo://map/") + AttributeValue(map) + Markup(L">") + Value(map) + Markup(L"</a>")},
        {L"%SERVER_DEDICATED", Value(Item(l1, 6, L"the server settings"))},
        {L"%SERVER_GMODE", Value(Item(l1, 7, L"the server settings"))},
        {L"%SERVER_CMODE", Value(Item(l1, 8, L"the server settings"))},
        {L"%SERVER_PCOUNT", Value(s.playersText)},
        {L"%SERVER_GTYPE", Value(Item(l1, 10, L"the server settings"))},
        {L"%SERVER_TPLAY", Value(Item(l1, 11, L"the server settings"))},
        {L"%SERVER_GVAR", Value(Item(l1, 12, L"the server settings"))},
        {L"%SERVER_MAXFRAGS", Value(Item(l1, 13, L"the server settings"))},
        {L"%SERVER_DATE", Value(s.date)},
        {L"%SERVER_DED", Value(Item(l1, 6, L"the server settings"))},
        {L"%SERVER_TVNEVER", Value(s.version)},
        // The number of players goes here (filled apart).
        {L"%SERVER_BUTTON",
         Markup(L"<a href=" + s.makerSite + L"?pellowname=" + encode(s.serverName) + L"&pellowserver=" +
                encode(s.address + L":" + s.port) +
                L"><img src=images/tvnex-button.gif alt='Download Torvane X!' border=0 vspacing=4 hspacing=4 "
                L"align=left></a>")},
    };
}

Line FillLine(const std::wstring& templateLine, const GameSummary& s)
{
    // A line without '%' needs no filling, and it skips PlainValues and its throws.
    if (templateLine.find(L'%') == std::wstring::npos)
        return Markup(templateLine);
    const std::vector<Plain> plain = PlainValues(s);
    // Index 9 is item 10, the same one %SERVER_GTYPE shows. PlainValues has already checked that
    // the server settings reach 13 items.
    const std::wstring& gameType = s.serverSettings[9];
    Line line = Markup(templateLine);
    const auto fill = [&line](const Plain& step) { line.replace(step.placeholder, step.value); };
    for (size_t i = 0; i < plain.size(); ++i) {
        const std::wstring_view placeholder = plain[i].placeholder;
        // At %SERVER_GAMEVER's turn, before it is filled, the red block, the blue block and then
        // the all-player list go in. Their row placeholders are markup and are filled there, while
        // later plain steps skip the inserted values.
        if (placeholder == L"%SERVER_GAMEVER") {
            if (line.holds(kRed.placeholder))
                FillTeam(line, kRed, s, gameType);
            if (line.holds(kBlue.placeholder))
                FillTeam(line, kBlue, s, gameType);
            if (line.holds(L"%SERVER_PLAYERS"))
                FillAllPlayers(line, s, gameType);
        }
        // %SERVER_NUMPLAYERS is filled just before %SERVER_BUTTON: "0" on a server without
        // players, otherwise the list's length. An empty list throws through EmptyServer.
        if (placeholder == L"%SERVER_BUTTON" && line.holds(L"%SERVER_NUMPLAYERS"))
            line.replace(L"%SERVER_NUMPLAYERS", Markup(EmptyServer(s) ? L"0" : std::to_wstring(s.players.size())));
        // Each step fills every occurrence of its placeholder in the markup.
        fill(plain[i]);
    }
    // The team counts are filled last, as unescaped digits.
    if (line.holds(L"%SERVER_RCOUNT"))
        line.replace(L"%SERVER_RCOUNT", Markup(std::to_wstring(TeamCount(s, kRed.name))));
    if (line.holds(L"%SERVER_BCOUNT"))
        line.replace(L"%SERVER_BCOUNT", Markup(std::to_wstring(TeamCount(s, kBlue.name))));
    return line;
}

} // namespace

// Both modes escape & < > " and '. In an attribute, blank, tab, LF, CR, FF and ` also become
// decimal references, so " " gives "&#32;" and a tab gives "&#9;", keeping an unquoted value as
// one attribute.
std::wstring HtmlEscape(std::wstring_view text, bool inAttribute)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&#39;"; break;
        case L' ':
        case L'\t':
        case L'\n':
        case L'\r':
        case L'\f':
        case L'`':
            if (inAttribute)
                out += L"&#" + std::to_wstring(static_cast<int>(c)) + L";";
            else
                out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

// Rows are numbered from 1; odd rows get #999999 and even rows #333333. Address and port are
// attribute-escaped for the link and text-escaped for its caption. The web address and the version
// go in as given.
std::wstring ServerListPage(const std::vector<ServerListRow>& rows, const ExportDate& date, std::wstring_view webAddress,
                            std::wstring_view version)
{
    const std::wstring w(webAddress);
    std::wstring page = L"<html>\r\n<head>\r\n<title>Pellow's Torvane X - Halo CE Server List</title>\r\n";
    page += L"<meta http-equiv=Content-Type content=&quot;text/html; iso-8859-1&quot; />"
            L"<meta name=&quot;keywords&quot; content=&quot;Torvane Favorites &quot; />"
            L"<meta http-equiv=&quot;Pragma&quot; content=&quot;no-cache&quot; />"
            L"<meta name=&quot;doc-rights&quot; content=&quot;public&quot; />"
            L"<meta name=&quot;doc-class&quot; content=&quot;Completed&quot; />"
            L"<meta name=&quot;ROBOTS&quot; content=&quot;INDEX,FOLLOW&quot; />"
            L"<meta name=&quot;revisit-after&quot; content=&quot;15 days&quot; />"
            L"<meta name=&quot;rating&quot; content=&quot;14 Years&quot; />";
    page += L"\r\n</head>\r\n";
    page += L"<body bgcolor=#333333 text=white link=white vlink=lime><font face=verdana size=2><center>[ <a href=" + w +
            L">Visit Torvane X</a> ]<br /><br /></center>\r\n";
    page += L"<table width=95% border=1 cellspacing=0 bordercolor=#666666 bgcolor=#999999>\r\n<tr bordercolor=0 "
            L"bgcolor=#00FF00><td colspan=3>\r\n<div align=center><font size=3 face=verdana color=black><strong>Torvane "
            L"Server List\r\n</strong></font></div></td></tr>";
    long long number = 0;
    for (const ServerListRow& row : rows) {
        ++number;
        const std::wstring back = IsEven(number) ? L"#333333" : L"#999999";
        const std::wstring target = HtmlEscape(row.address, true) + L":" + HtmlEscape(row.port, true);
        const std::wstring caption = HtmlEscape(row.address) + L":" + HtmlEscape(row.port);
        page += L"<tr><td width=5% bgcolor=" + back + L"><font face=verdana size=2><b>" + std::to_wstring(number) +
                L".</b></font></td><td width=20% bgcolor=" + back + L"><font face=verdana size=2><b> " +
                HtmlEscape(row.name) + L"</b></font></td><td width=75% bgcolor=" + back + L"><a href=halo://" + target +
                L">halo://" + caption + L"</a></td></tr>\r\n";
    }
    // The date reads month-day-year with month and day zero-padded: month 3 and day 7 give
    // "03-07-", followed by the year as is.
    page += L"</table><font size=1 color=silver face=verdana><b><i>Generated by <a href=" + w + L">Torvane X</a> on " +
            TwoDigits(date.month) + L"-" + TwoDigits(date.day) + L"-" + std::to_wstring(date.year) + L" (version " +
            std::wstring(version) + L" )</i></b></font></body></html>";
    return page;
}

// CR, LF and CRLF each end a line; a final break adds no empty line, and empty text gives no
// lines. For example, "a\r\nb\n\nc" gives "a", "b", "" and "c", while "\r\r" gives two empty
// lines.
std::vector<std::wstring> SplitLines(std::wstring_view text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // Only a CR directly followed by LF counts as one break.
        start = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
    }
    return lines;
}

// Every template line, the last included, ends in CRLF. Any Item or FirstPlayer throw leaves this
// function before a page is made.
std::wstring BuildGameSummaryHtml(const std::vector<std::wstring>& templateLines, const GameSummary& summary)
{
    // The page is put together once all its lines are filled, in one text of its final size.
    std::vector<Line> lines;
    size_t size = 0;
    for (const std::wstring& line : templateLines) {
        lines.push_back(FillLine(line, summary));
        // The 2 counts the CRLF, so the reserve below is exact.
        size += lines.back().size() + 2;
    }
    std::wstring page;
    page.reserve(size);
    for (const Line& line : lines) {
        line.appendTo(page);
        page += kCrLf;
    }
    return page;
}

// Each pair of neighbouring blanks becomes one, so three blanks leave two and four leave two. The
// result is trimmed, turned into bytes by toCodePage (or by Latin1 when none is given), and every
// byte is written as %XX in upper-case hex: "A b" gives "%41%20%62".
std::wstring EncodeLinkValue(std::wstring_view text, const std::function<std::string(const std::wstring&)>& toCodePage)
{
    std::wstring single;
    for (size_t i = 0; i < text.size(); ++i) {
        single += text[i];
        if (text[i] == L' ' && i + 1 < text.size() && text[i + 1] == L' ')
            ++i;
    }
    const std::string bytes = toCodePage ? toCodePage(TrimBlanks(single)) : Latin1(TrimBlanks(single));
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring encoded;
    for (unsigned char byte : bytes) {
        encoded += L'%';
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 0x0F];
    }
    return encoded;
}

// Tests the low bit, which also gives the right answer for negative numbers.
bool IsEven(long long number) { return (number & 1) == 0; }

} // namespace launch
