// The list files' layout (favorites.ini, buddies.ini, mirrors.ini, settings.ini,
// servers.ini) over an in-memory INI document: what the creators, appenders and savers
// write and what the loaders read. No file access here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/inidoc.h"
#include "core/statusreply.h"

namespace core {

inline constexpr wchar_t kFavoritesFile[] = L"\\favorites.ini";
inline constexpr wchar_t kBuddiesFile[] = L"\\buddies.ini";
inline constexpr wchar_t kMirrorsFile[] = L"\\mirrors.ini";
inline constexpr wchar_t kSettingsFile[] = L"\\settings.ini";
inline constexpr wchar_t kServersFile[] = L"\\servers.ini";

// A counted list: marker line, count section with one count key, then sections "1".."n".
struct CountedIniList {
    const wchar_t* marker;
    const wchar_t* countSection;
    const wchar_t* countKey;
};
inline constexpr CountedIniList kFavoritesList{L"[TORVANE FAVORITES]", L"FAVECOUNT", L"Favorites"};
inline constexpr CountedIniList kBuddiesList{L"[TORVANE MOFOS]", L"MOFOCOUNT", L"Buddies"};
inline constexpr CountedIniList kMirrorsList{L"[TORVANE MAP MIRRORS]", L"MIRRORCOUNT", L"Mirrors"};

namespace inikey {
inline constexpr wchar_t name[] = L"name";
inline constexpr wchar_t hostname[] = L"hostname";
inline constexpr wchar_t gametype[] = L"gametype";
inline constexpr wchar_t password[] = L"password";
inline constexpr wchar_t buddyname[] = L"buddyname";
inline constexpr wchar_t lastserver[] = L"lastserver";
inline constexpr wchar_t Mirror[] = L"Mirror";
inline constexpr wchar_t mirror[] = L"mirror"; // the default entry's spelling
inline constexpr wchar_t mirrorurl[] = L"mirrorurl";
inline constexpr wchar_t ip[] = L"ip";
inline constexpr wchar_t port[] = L"port";
inline constexpr wchar_t mapname[] = L"mapname";
inline constexpr wchar_t players[] = L"players";
inline constexpr wchar_t Servers[] = L"Servers";
inline constexpr wchar_t Time[] = L"Time";
inline constexpr wchar_t picture[] = L"picture";
} // namespace inikey

inline constexpr wchar_t kSettingsMarker[] = L"[SETTINGS]";
inline constexpr wchar_t kFavesPicSection[] = L"FAVESPIC";
inline constexpr wchar_t kServerCountSection[] = L"SERVERCOUNT";
inline constexpr wchar_t kUndefinedGameType[] = L"Undefined";

// The mirror written into a new mirrors.ini while the mirror list is empty.
inline constexpr wchar_t kDefaultMirrorUrl[] = L"http://mirror.torvanex.example/repository/";
inline constexpr wchar_t kDefaultMirrorSiteUrl[] = L"http://mirror.torvanex.example/";

struct FavoriteEntry {
    std::wstring title;
    std::wstring host; // address ":" port
    std::wstring gameType;
    std::wstring password;
    bool operator==(const FavoriteEntry&) const = default;
};

struct BuddyEntry {
    std::wstring name;
    std::wstring lastServer;
    bool operator==(const BuddyEntry&) const = default;
};

struct MirrorEntry {
    std::wstring url;
    std::wstring siteUrl; // "mirrorurl"; only the default mirror has one
    bool operator==(const MirrorEntry&) const = default;
};

// The creators' content.
IniDocument NewFavoritesIni();
IniDocument NewBuddiesIni();
// With the default mirror when `mirrorListEmpty`, else with a count of 0.
IniDocument NewMirrorsIni(bool mirrorListEmpty);
IniDocument NewSettingsIni();

// The count of a counted list as a 16-bit number; base::Error Fault::NotANumber when it is
// no number (a missing file reads as empty text), Fault::NumberTooLarge when out of range.
int ReadListCount(const IniDocument& doc, const CountedIniList& list);
// Appends one entry as section count+1 (keys in the given order) and raises the count.
void AppendListEntry(IniDocument& doc, const CountedIniList& list,
                     const std::vector<std::pair<std::wstring, std::wstring>>& keys);

void AppendFavorite(IniDocument& doc, const FavoriteEntry& entry);
void AppendBuddy(IniDocument& doc, const BuddyEntry& entry);
void AppendMirror(IniDocument& doc, std::wstring_view url);
// The favourites editor's rewrite of one section; the count stays.
void UpdateFavorite(IniDocument& doc, std::wstring_view section, const FavoriteEntry& entry);

// Whole files as the savers write them, rows in list order. The mirror saver keeps the
// "mirrorurl" of a row whose URL the previous file gave one.
IniDocument FavoritesIniFor(const std::vector<FavoriteEntry>& rows);
IniDocument BuddiesIniFor(const std::vector<BuddyEntry>& rows);
IniDocument MirrorsIniFor(const std::vector<std::wstring>& rows, const IniDocument& previous);

// The loaders' reading. A count that is no whole number loads nothing.
std::vector<FavoriteEntry> FavoritesFrom(const IniDocument& doc);
std::vector<BuddyEntry> BuddiesFrom(const IniDocument& doc);
std::vector<std::wstring> MirrorsFrom(const IniDocument& doc); // as the mirror list shows them
// The same rows, each with the web site of its own section (a skipped entry takes its
// site with it).
std::vector<MirrorEntry> MirrorRowsFrom(const IniDocument& doc);
std::vector<MirrorEntry> MirrorEntriesFrom(const IniDocument& doc);

// The text of a list file's bytes, read as the profile functions read files: UTF-16 (little
// endian) after its byte-order mark, UTF-8 after its mark, else 8-bit text in the system's
// code page, which `fromCodePage` converts. Nothing when the bytes are no text of their
// form: UTF-16 of an odd length or with a broken pair, UTF-8 that is not, NUL bytes.
std::optional<std::wstring> DecodeListText(std::string_view bytes,
                                           const std::function<std::wstring(std::string_view)>& fromCodePage);
// A list file's bytes for its text: the text in the system's code page when `toCodePage`
// gives it whole, else UTF-16 (little endian) after its byte-order mark, which the profile
// functions read as Unicode.
std::string EncodeListText(std::wstring_view text,
                           const std::function<std::optional<std::string>(const std::wstring&)>& toCodePage);
// A list file that holds nothing but blank lines (0 bytes) is an empty list: it takes the
// marker line and a count of 0, so an entry can be appended. Any other document stays.
void StartEmptyList(IniDocument& doc, const CountedIniList& list);
// Whether a list file's document holds the whole list: a count from 0 to 32767 and a section
// for each of its entries, or nothing but blank lines (an empty file). A file that does not
// is never written over.
bool HoldsWholeList(const IniDocument& doc, const CountedIniList& list);
// The one notice of start-up for list files that could not be read ("favorites.ini").
std::wstring UnreadableListsMessage(const std::vector<std::wstring>& fileNames);
// A name the list files' saves give their temporary files: "tvx", one to four hexadecimal
// digits, ".tmp", in any case.
bool IsSaveTempName(std::wstring_view name);

// One servers.ini record (ServerIniFields) and the "SERVERCOUNT" keys.
void WriteServerRecord(IniDocument& doc, int row, const StatusRow& server, std::wstring_view timeText);

// Row whose host equals `host` exactly (1-based), or 0.
int FindFavoriteHost(const std::vector<FavoriteEntry>& rows, std::wstring_view host);
std::wstring AlreadyFavoriteMessage(int row);

} // namespace core
