#include "core/listformat.h"

#include <optional>

#include "base/error.h"
#include "core/wholenumber.h"

namespace core {

namespace {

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
    const auto n = ToWholeNumber(text, -999999999LL, 999999999LL);
    return n ? std::optional<long>(static_cast<long>(*n)) : std::nullopt;
}

int LoadCount(const IniDocument& doc, const CountedIniList& list)
{
    const auto count = ToInt16(doc.Read(list.countSection, list.countKey));
    return count && *count > 0 ? *count : 0;
}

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

std::vector<std::wstring> MirrorsFrom(const IniDocument& doc)
{
    std::vector<std::wstring> shown;
    for (const MirrorEntry& entry : MirrorEntriesFrom(doc)) {
        if (!entry.url.empty() && entry.url.back() == L'/')
            shown.push_back(entry.url);
        else if (entry.url.size() >= 2)
            shown.push_back(entry.url + L"/");
    }
    return shown;
}

void WriteServerRecord(IniDocument& doc, int row, const StatusRow& server, std::wstring_view timeText)
{
    const std::wstring section = Section(row);
    for (const auto& [key, value] : ServerIniFields(server))
        doc.Write(section, key, value);
    doc.Write(kServerCountSection, inikey::Servers, section);
    doc.Write(kServerCountSection, inikey::Time, timeText);
}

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
