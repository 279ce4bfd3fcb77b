// The five list files beside the program: reading and writing keys, the creators,
// appenders, savers and loaders over plain rows. Every write replaces the file in one step
// (a complete temporary file moved over the old one), so a failure or a crash leaves the
// old file whole; saves of one file run one at a time, a save asked for during another
// running after it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/listformat.h"

namespace core {

// The program's folder, without a trailing backslash; the program's one way to find it.
std::wstring AppFolder();

// A list file as a read found it. Files are read as the profile functions read them: 8-bit
// text, UTF-16 or UTF-8 after a byte-order mark, lines ended by CR LF, LF or CR alone.
struct ListFileContent {
    enum class State { Missing, Whole, Unreadable };
    State state = State::Missing;
    bool text = false; // the bytes were read to their end and are text of their form
    IniDocument doc;   // that text; empty when there is none
};
// Whole when the file could be opened and read to its end, is text of one of those forms
// and, for a counted list, holds the whole list (HoldsWholeList).
ListFileContent ReadListFile(const std::wstring& path, const CountedIniList* list);

// A list file that could not be read whole when it was loaded is kept as it is for the rest
// of the run: the savers leave it alone and every other write refuses. Names the file.
void KeepListFile(const std::wstring& path);
bool ListFileKept(const std::wstring& path);

// Deletes the temporary files a save left in `folder` when it was cut short (IsSaveTempName),
// except those some program still has open; nothing else is touched.
void RemoveLeftoverSaveFiles(const std::wstring& folder);

// A missing or unreadable file reads as an empty document.
IniDocument LoadIniFile(const std::wstring& path);
// Replaces the file with the document's text in the system's 8-bit code page, or in UTF-16
// after its byte-order mark when the code page cannot carry a character of it
// (EncodeListText). Throws base::Error (Fault::FileAccess) when it cannot, or when the
// file is kept.
void SaveIniFile(const std::wstring& path, const IniDocument& doc);

std::wstring ReadIni(const std::wstring& path, std::wstring_view section, std::wstring_view key);
// Never reports failure.
void WriteIni(const std::wstring& path, std::wstring_view section, std::wstring_view key, std::wstring_view value);

// `name` begins with "\" ("\favorites.ini"): a normal file of that name in the program's folder.
bool AppFileExists(std::wstring_view name);
// A normal file at a full path.
bool PathExists(const std::wstring& path);
// A folder at a full path.
bool FolderExists(const std::wstring& path);

void CreateFavoritesIni(const std::wstring& path);
void CreateBuddiesIni(const std::wstring& path);
void CreateMirrorsIni(const std::wstring& path, bool mirrorListEmpty);
void CreateSettingsIni(const std::wstring& path);

// The favourites editor's boxes.
struct FaveEditorFields {
    std::wstring txtID; // row number of the favourite being edited
    std::wstring txtServerName;
    std::wstring txtIP2;
    std::wstring txtPort2;
    std::wstring cmbGameType;
    std::wstring txtPass;
};

// Appenders: the entry goes to section count+1 and the count goes up; an empty file (0
// bytes) is an empty list. base::Error (Fault::NotANumber) when the count is no number (a
// missing file), passed to the caller;
// Fault::FileAccess, with the file unchanged, when it is kept or cannot be read whole now.
void AddFaveToIni(const std::wstring& path, int rowIndex, const std::wstring& title, const std::wstring& password,
                  const std::wstring& host, const std::wstring& gameType);
void AddFaveFromQuickConnect(const std::wstring& path, const std::wstring& txtIP, const std::wstring& txtPort);
void AddFaveFromEditor(const std::wstring& path, const FaveEditorFields& editor);
void AddBuddyToIni(const std::wstring& path, int rowIndex, const std::wstring& name, const std::wstring& lastServer);
void AddMirrorToIni(const std::wstring& path, const std::wstring& url);

// The balloon of Part-0.6 style calls: message, title.
using ShowPopupFn = std::function<void(const std::wstring& message, const std::wstring& title)>;

// Appends to buddies.ini in the program's folder; a failure shows the balloon instead.
void AddBuddy(const std::wstring& name, const std::wstring& lastServer, const ShowPopupFn& showPopup);
// The same for the buddies.ini at `path`; true when the buddy was appended.
bool AddBuddy(const std::wstring& path, const std::wstring& name, const std::wstring& lastServer,
              const ShowPopupFn& showPopup);

// Rewrites the favourite of section editor.txtID; the count stays.
void UpdateFaveFromEditor(const std::wstring& path, const FaveEditorFields& editor);

// Savers: the whole file from the rows, whether or not the file exists; nothing for a kept
// file (the player was told once when it was loaded).
void saveFaves(const std::wstring& path, const std::vector<FavoriteEntry>& rows);
void saveBuddies(const std::wstring& path, const std::vector<BuddyEntry>& rows);
// The mirror list's texts in order; "mirrorurl" stays with its mirror.
void saveMirrors(const std::wstring& path, const std::vector<std::wstring>& rows);

// Loaders: the rows for the list controls. A file that cannot be read whole gives no row and
// is kept.
std::vector<FavoriteEntry> LoadFavorites(const std::wstring& path);
// Nothing when the buddies list already has rows.
std::vector<BuddyEntry> LoadBuddies(const std::wstring& path, int buddiesListCount);
std::vector<std::wstring> LoadMirrors(const std::wstring& path);
// The mirror window's rows: each URL as shown, with its own section's web site.
std::vector<MirrorEntry> LoadMirrorRows(const std::wstring& path);

// True (after the duplicate balloon) when a favourite has exactly this host.
bool IsAlreadyFavorite(const std::vector<FavoriteEntry>& rows, std::wstring_view host, const ShowPopupFn& showPopup);

// servers.ini, written as the replies of a refresh arrive. The caller's thread only hands
// each record over; a worker of this object keeps the file's content (the file as it was,
// so records of an earlier, longer list stay, and every record handed over) and writes it
// after a burst of replies (a short quiet time), at least every few seconds while replies
// keep coming, when Flush asks and when the object goes. One write at a time: records
// handed over during a write go into the next one, which holds everything up to then.
class ServersIni {
public:
    // `burstMilliseconds`: the quiet time after the last record before the file is written.
    explicit ServersIni(std::wstring path, unsigned burstMilliseconds = kBurstMilliseconds);
    // Writes what is waiting and waits for it.
    ~ServersIni();
    ServersIni(const ServersIni&) = delete;
    ServersIni& operator=(const ServersIni&) = delete;

    // The record of a refresh's row (1 = first).
    void WriteServerToIni(int row, const StatusRow& server);
    // Returns once the file holds every record handed over before the call (the end of a
    // refresh, shutdown). Throws base::Error (Fault::FileAccess) when that write failed;
    // the records stay waiting for the next write.
    void Flush();
    // Records handed over that the file does not hold yet.
    bool dirty() const;

    static constexpr unsigned kBurstMilliseconds = 250;
    // Longest time records wait while replies keep coming.
    static constexpr unsigned kLongestDelayMilliseconds = 5000;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// The current date, "-", the current time, in the user's regional formats.
std::wstring DateTimeText();

namespace listfiles_testing {
// Runs after the temporary file is complete and before it replaces `path`; a throw makes
// the save fail there.
void SetBeforeReplaceHook(std::function<void(const std::wstring& path)> hook);
// The folder AppFolder gives (empty: the program's own again), so a test loads and saves
// list files in a folder of its own.
void SetAppFolder(const std::wstring& folder);
// Forgets which files are kept.
void ForgetKeptFiles();
} // namespace listfiles_testing

} // namespace core
