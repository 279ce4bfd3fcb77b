/*
 * Builds, reads and rewrites the counted list files (favourites, buddies, mirrors) as IniDocument
 * values, and turns list text into file bytes and back. A counted list keeps its entry count under
 * a count key, and each entry in a section named by its 1-based number. The New* functions start a
 * list at count 0, the Append* functions add the entry at count+1 through AppendListEntry, and the
 * *From functions read sections 1 to count back into rows. DecodeListText and EncodeListText
 * choose between UTF-16 LE or UTF-8 after a byte-order mark and the caller's 8-bit code page.
 * HoldsWholeList and StartEmptyList judge whether a read document is a complete list or an empty
 * one.
 */
#include "core/listformat.h"

#include <optional>

#include "base/error.h"
#include "core/smallservices.h"
#include "core/wholenumber.h"

namespace core {

namespace {

// Writes the marker line first, then a count of "0"; the *IniFor builders start from this, so a
// list with no rows is still a valid counted list.
IniDocument NewCountedList(const CountedIniList& list)
{
    IniDocument doc;
    doc.AppendLine(list.marker);
    doc.Write(list.countSection, list.countKey, L"0");
    return doc;
}

// A list count: a number as the program reads numbers ("5.6" is 6), up to 16 bits.
std::optional<long> WholeNumber(std::wstring_view text)
{
    // The wide range lets ReadListCount tell a count such as 40000 (NumberTooLarge) apart from
    // text that is no number (NotANumber).
    const auto n = ToWholeNumber(text, -999999999LL, 999999999LL);
    return n ? std::optional<long>(static_cast<long>(*n)) : std::nullopt;
}

// Used by the loaders: a count that ToInt16 rejects, or one of 0 or below, gives 0 rows rather
// than an error, unlike ReadListCount, which throws.
int LoadCount(const IniDocument& doc, const CountedIniList& list)
{
    const auto count = ToInt16(doc.Read(list.countSection, list.countKey));
    return count && *count > 0 ? *count : 0;
}

// Entry 3 lives in section "3".
std::wstring Section(int number) { return std::to_wstring(number); }

std::wstring WithSlash(std::wstring url)
{
    if (!url.empty() && url.back() != L'/')
        url += L'/';
    return url;
}

} // namespace

IniDocument NewFavoritesIni() { return NewCountedList(kFavoritesList); }
IniDocument NewBuddiesIni() { return NewCountedList(kBuddiesList); }

// An empty mirror list gets count 1 and the default mirror with its site in section 1; otherwise
// the count is 0 and the caller appends. MirrorsIniFor passes rows.empty(), so saving no mirrors
// writes the default one.
IniDocument NewMirrorsIni(bool mirrorListEmpty)
{
    IniDocument doc;
    doc.AppendLine(kMirrorsList.marker);
    if (mirrorListEmpty) {
        doc.Write(kMirrorsList.countSection, kMirrorsList.countKey, L"1");
        doc.Write(L"1", inikey::mirror, kDefaultMirrorUrl);
        doc.Write(L"1", inikey::mirrorurl, kDefaultMirrorSiteUrl);
    } else {
        doc.Write(kMirrorsList.countSection, kMirrorsList.countKey, L"0");
    }
    return doc;
}

IniDocument NewSettingsIni()
{
    IniDocument doc;
    doc.AppendLine(kSettingsMarker);
    doc.Write(kFavesPicSection, inikey::picture, L"");
    return doc;
}

// A count inside -32768..32767 is returned as it is, negative values included.
int ReadListCount(const IniDocument& doc, const CountedIniList& list)
{
    const auto count = WholeNumber(doc.Read(list.countSection, list.countKey));
    if (!count)
        throw base::Error(base::Fault::NotANumber, L"list count [" + std::wstring(list.countSection) + L"] " +
                                                       std::wstring(list.countKey) + L" is no number");
    if (*count < -32768 || *count > 32767)
        throw base::Error(base::Fault::NumberTooLarge, L"list count " + std::to_wstring(*count) + L" does not fit 16 bits");
    return static_cast<int>(*count);
}

// Refuses at 32767 so that count+1 still fits 16 bits. The keys go into the new section before the
// count is raised: with a count of 2, the entry is written to section "3" and the count becomes
// "3".
void AppendListEntry(IniDocument& doc, const CountedIniList& list,
                     const std::vector<std::pair<std::wstring, std::wstring>>& keys)
{
    const int count = ReadListCount(doc, list);
    if (count >= 32767)
        throw base::Error(base::Fault::NumberTooLarge, L"list is full at 32767 entries");
    const std::wstring section = Section(count + 1);
    for (const auto& [key, value] : keys)
        doc.Write(section, key, value);
    doc.Write(list.countSection, list.countKey, Section(count + 1));
}

void AppendFavorite(IniDocument& doc, const FavoriteEntry& entry)
{
    AppendListEntry(doc, kFavoritesList,
                    {{inikey::name, entry.title},
                     {inikey::hostname, entry.host},
                     {inikey::gametype, entry.gameType},
                     {inikey::password, entry.password}});
}

void AppendBuddy(IniDocument& doc, const BuddyEntry& entry)
{
    AppendListEntry(doc, kBuddiesList, {{inikey::buddyname, entry.name}, {inikey::lastserver, entry.lastServer}});
}

void AppendMirror(IniDocument& doc, std::wstring_view url)
{
    AppendListEntry(doc, kMirrorsList, {{inikey::Mirror, std::wstring(url)}});
}

// Overwrites the four keys of the given section; the count is neither checked nor changed.
void UpdateFavorite(IniDocument& doc, std::wstring_view section, const FavoriteEntry& entry)
{
    doc.Write(section, inikey::name, entry.title);
    doc.Write(section, inikey::hostname, entry.host);
    doc.Write(section, inikey::gametype, entry.gameType);
    doc.Write(section, inikey::password, entry.password);
}

IniDocument FavoritesIniFor(const std::vector<FavoriteEntry>& rows)
{
    IniDocument doc = NewFavoritesIni();
    for (const FavoriteEntry& row : rows)
        AppendFavorite(doc, row);
    return doc;
}

IniDocument BuddiesIniFor(const std::vector<BuddyEntry>& rows)
{
    IniDocument doc = NewBuddiesIni();
    for (const BuddyEntry& row : rows)
        AppendBuddy(doc, row);
    return doc;
}

// Each saved URL takes the mirrorurl of the first earlier entry, then of the default mirror, whose
// URL matches apart from a trailing slash and whose site is not empty. A URL with no match is
// written without mirrorurl.
IniDocument MirrorsIniFor(const std::vector<std::wstring>& rows, const IniDocument& previous)
{
    std::vector<MirrorEntry> known = MirrorEntriesFrom(previous);
    known.push_back({kDefaultMirrorUrl, kDefaultMirrorSiteUrl});
    IniDocument doc = NewMirrorsIni(rows.empty());
    for (const std::wstring& url : rows) {
        std::vector<std::pair<std::wstring, std::wstring>> keys{{inikey::Mirror, url}};
        for (const MirrorEntry& old : known)
            if (!old.siteUrl.empty() && WithSlash(old.url) == WithSlash(url)) {
                keys.emplace_back(inikey::mirrorurl, old.siteUrl);
                break;
            }
        AppendListEntry(doc, kMirrorsList, keys);
    }
    return doc;
}

// One row per number from 1 to the count, in order; sections beyond the count are ignored.
std::vector<FavoriteEntry> FavoritesFrom(const IniDocument& doc)
{
    std::vector<FavoriteEntry> rows;
    const int count = LoadCount(doc, kFavoritesList);
    for (int i = 1; i <= count; ++i) {
        const std::wstring s = Section(i);
        rows.push_back({doc.Read(s, inikey::name), doc.Read(s, inikey::hostname), doc.Read(s, inikey::gametype),
                        doc.Read(s, inikey::password)});
    }
    return rows;
}

std::vector<BuddyEntry> BuddiesFrom(const IniDocument& doc)
{
    std::vector<BuddyEntry> rows;
    const int count = LoadCount(doc, kBuddiesList);
    for (int i = 1; i <= count; ++i)
        rows.push_back({doc.Read(Section(i), inikey::buddyname), doc.Read(Section(i), inikey::lastserver)});
    return rows;
}

std::vector<MirrorEntry> MirrorEntriesFrom(const IniDocument& doc)
{
    std::vector<MirrorEntry> rows;
    const int count = LoadCount(doc, kMirrorsList);
    for (int i = 1; i <= count; ++i)
        rows.push_back({doc.Read(Section(i), inikey::Mirror), doc.Read(Section(i), inikey::mirrorurl)});
    return rows;
}

// Drops an empty URL and any one-character URL other than "/", and ends each kept URL with a
// slash: "x" is dropped, "ab" becomes "ab/", and "/" stays.
std::vector<MirrorEntry> MirrorRowsFrom(const IniDocument& doc)
{
    std::vector<MirrorEntry> shown;
    for (MirrorEntry& entry : MirrorEntriesFrom(doc)) {
        if (entry.url.empty() || (entry.url.back() != L'/' && entry.url.size() < 2))
            continue;
        if (entry.url.back() != L'/')
            entry.url += L'/';
        shown.push_back(std::move(entry));
    }
    return shown;
}

// The same filtered, slash-ended URLs, without their sites.
std::vector<std::wstring> MirrorsFrom(const IniDocument& doc)
{
    std::vector<std::wstring> shown;
    for (const MirrorEntry& entry : MirrorRowsFrom(doc))
        shown.push_back(entry.url);
    return shown;
}

namespace {

// The high and low halves of a UTF-16 surrogate pair.
bool IsHigh(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// An odd byte count, a zero unit, a lone low half or a high half not followed by a low one rejects
// the whole text. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::optional<std::wstring> FromUtf16Le(std::string_view bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const char32_t unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit == 0 || IsLow(unit))
            return std::nullopt;
        if (!IsHigh(unit)) {
            text += static_cast<wchar_t>(unit);
            continue;
        }
        // The pair needs the four bytes from i to i+3.
        if (i + 3 >= bytes.size())
            return std::nullopt;
        const char32_t low = static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3]) << 8;
        if (!IsLow(low))
            return std::nullopt;
        base::AppendCodePoint(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
    }
    return text;
}

// An invalid sequence or a zero code point anywhere rejects the whole text.
std::optional<std::wstring> FromUtf8(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const base::Utf8Sequence sequence = base::FirstUtf8Sequence(bytes.substr(i));
        if (!sequence.point || *sequence.point == 0)
            return std::nullopt;
        base::AppendCodePoint(text, *sequence.point);
        i += sequence.length;
    }
    return text;
}

bool IsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

} // namespace

// The byte-order mark is stripped before decoding. Without a mark, a zero byte (for example UTF-16
// with no mark) means the bytes are not text; anything else goes through the caller's code-page
// conversion.
std::optional<std::wstring> DecodeListText(std::string_view bytes,
                                           const std::function<std::wstring(std::string_view)>& fromCodePage)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return FromUtf16Le(bytes.substr(2));
    if (bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF')
        return FromUtf8(bytes.substr(3));
    if (bytes.find('\0') != std::string_view::npos)
        return std::nullopt;
    return fromCodePage(bytes);
}

// The code-page conversion is tried first; when it gives nothing, the text is written as UTF-16 LE
// after the FF FE mark.
std::string EncodeListText(std::wstring_view text,
                           const std::function<std::optional<std::string>(const std::wstring&)>& toCodePage)
{
    if (std::optional<std::string> eightBit = toCodePage(std::wstring(text)))
        return std::move(*eightBit);
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    const auto unit = [&bytes](char32_t u) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>((u >> 8) & 0xFF);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        // With a 16-bit wchar_t the mask drops nothing, and a high unit followed by a low one is
        // copied unchanged as a pair.
        if constexpr (sizeof(wchar_t) == 2) {
            c &= 0xFFFF;
            if (IsHigh(c) && i + 1 < text.size() && IsLow(static_cast<char32_t>(text[i + 1]) & 0xFFFF)) {
                unit(c);
                unit(static_cast<char32_t>(text[++i]));
                continue;
            }
        }
        // Half a pair would make the file unreadable.
        if (IsHigh(c) || IsLow(c) || c > 0x10FFFF)
            c = 0xFFFD;
        // Reached only with a wider wchar_t: 0x1F600 gives the units 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return bytes;
}

namespace {
// True when the text holds only spaces, tabs, CRs and LFs.
bool HoldsNothing(const IniDocument& doc) { return doc.Text().find_first_not_of(L" \t\r\n") == std::wstring::npos; }
} // namespace

// A document with no count key and only blank text becomes a new list at count 0, so a 0-byte file
// takes appends. Other text without a count is left for ReadListCount to reject.
void StartEmptyList(IniDocument& doc, const CountedIniList& list)
{
    if (!doc.HasKey(list.countSection, list.countKey) && HoldsNothing(doc))
        doc = NewCountedList(list);
}

// Without a count key, the document is whole only when it is blank. With one, the count must be a
// 16-bit number of at least 0, and every section from 1 to the count must exist: a count of 3 with
// only sections 1 and 3 is not whole. Sections beyond the count are allowed.
bool HoldsWholeList(const IniDocument& doc, const CountedIniList& list)
{
    if (!doc.HasKey(list.countSection, list.countKey))
        return HoldsNothing(doc);
    const auto count = ToInt16(doc.Read(list.countSection, list.countKey));
    if (!count || *count < 0)
        return false;
    for (int i = 1; i <= *count; ++i)
        if (!doc.HasSection(Section(i)))
            return false;
    return true;
}

// {"a", "b", "c"} gives "a, b and c could not be read and are left unchanged."; a single name
// takes "is".
std::wstring UnreadableListsMessage(const std::vector<std::wstring>& fileNames)
{
    std::wstring names;
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (i > 0)
            names += i + 1 == fileNames.size() ? L" and " : L", ";
        names += fileNames[i];
    }
    return names + (fileNames.size() > 1 ? L" could not be read and are left unchanged."
                                         : L" could not be read and is left unchanged.");
}

// Case-insensitively "tvx", then 1 to 4 hex digits, then ".tmp", which makes 8 to 11 characters:
// "TVX1A.TMP" matches, while "tvx.tmp" and "tvxg1.tmp" do not.
bool IsSaveTempName(std::wstring_view name)
{
    const std::wstring lower = AsciiLower(name);
    if (lower.size() < 8 || lower.size() > 11 || lower.compare(0, 3, L"tvx") != 0 ||
        lower.compare(lower.size() - 4, 4, L".tmp") != 0)
        return false;
    for (size_t i = 3; i < lower.size() - 4; ++i)
        if (!IsHexDigit(lower[i]))
            return false;
    return true;
}

// The Servers key is set to the row just written, not to the highest row, and Time is rewritten
// with every record.
void WriteServerRecord(IniDocument& doc, int row, const StatusRow& server, std::wstring_view timeText)
{
    const std::wstring section = Section(row);
    for (const auto& [key, value] : ServerIniFields(server))
        doc.Write(section, key, value);
    doc.Write(kServerCountSection, inikey::Servers, section);
    doc.Write(kServerCountSection, inikey::Time, timeText);
}

// The 1-based position of the first row whose host matches exactly, case included; 0 when none
// does.
int FindFavoriteHost(const std::vector<FavoriteEntry>& rows, std::wstring_view host)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].host == host)
            return static_cast<int>(i + 1);
    return 0;
}

std::wstring AlreadyFavoriteMessage(int row)
{
    return L"It's in your faves already. Favorite # " + std::to_wstring(row);
}

} // namespace core
