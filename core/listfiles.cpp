/*
 * Keeps the program's INI and list files on disk. Every save goes through ReplaceFileBytes, which
 * runs one save at a time per file (keyed by the lower-cased full path) and writes a temporary
 * file that is then moved over the target. List edits go through ChangeFile, which first reads the
 * whole file and refuses to change one that cannot be read whole. Loaders mark such files as kept,
 * and later saves of a kept file are refused or skipped. ServersIni passes server records to a
 * worker thread that gathers bursts of them into one change and save of its own document, and
 * Flush waits for the worker's outcome.
 */
#include "core/listfiles.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "base/apperror.h"
#include "base/error.h"
#include "core/codepage.h"
#include "platform/window/handles.h"

namespace core {

namespace {

// Called with the target path just before each move; set only through listfiles_testing.
std::function<void(const std::wstring&)> g_beforeReplace;
std::wstring g_appFolder; // a test's folder, else empty

base::Error FileAccessError(const std::wstring& what) { return base::Error(base::Fault::FileAccess, what); }

std::wstring FileName(const std::wstring& path)
{
    // Both slash kinds count as separators.
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Writes a complete temporary file beside `path` and moves it over `path` in one step.
void WriteAndReplace(const std::wstring& path, const std::string& bytes)
{
    const size_t slash = path.find_last_of(L"\\/");
    // A path with no folder part puts the temporary file in the current folder.
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    wchar_t temp[MAX_PATH + 1] = {};
    // With a unique value of 0 the call itself creates an empty file named "tvx" plus hex digits
    // plus ".tmp", the pattern RemoveLeftoverSaveFiles looks for.
    if (GetTempFileNameW(folder.c_str(), L"tvx", 0, temp) == 0)
        throw FileAccessError(L"cannot create a temporary file in " + folder);
    try {
        // No sharing, so nothing else opens the temporary file while it is written; CREATE_ALWAYS
        // truncates the empty file just made.
        HANDLE file = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            throw FileAccessError(std::wstring(L"cannot open ") + temp);
        DWORD written = 0;
        // A short write counts as a failure, and the flush puts the bytes on disk before the move
        // makes them the file's content.
        const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size() && FlushFileBuffers(file);
        // Closed before the move, because the file was opened with no sharing.
        CloseHandle(file);
        if (!ok)
            throw FileAccessError(std::wstring(L"cannot write ") + temp);
        if (g_beforeReplace)
            g_beforeReplace(path);
        // The target is overwritten, and the call returns only after the move itself is written
        // through.
        if (!MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            throw FileAccessError(std::wstring(L"cannot replace ") + path);
    } catch (...) {
        // Any failure, including one thrown by the test hook, removes the temporary file before
        // rethrowing.
        DeleteFileW(temp);
        throw;
    }
}

// One save at a time per file; a save asked for meanwhile (from a handler that runs during
// the save, or another thread) is written right after by the save that runs, the last one
// asked for winning.
struct SaveSlot {
    // True while one call is writing this file.
    bool busy = false;
    // The newest bytes asked for during that write; each new request replaces the one before.
    std::optional<std::string> waiting;
};
std::mutex g_slotsMutex; // guards the slots and the kept files
std::map<std::wstring, SaveSlot> g_slots;
// Keys of files found unreadable; saving any of them is refused until the process ends or a test
// clears the set.
std::set<std::wstring> g_kept;

std::wstring SlotKey(const std::wstring& path)
{
    wchar_t full[32768];
    const DWORD length = GetFullPathNameW(path.c_str(), 32768, full, nullptr);
    // When the full path cannot be had or does not fit, the path as given becomes the key.
    std::wstring key = length > 0 && length < 32768 ? std::wstring(full, length) : path;
    // Lower-cased in place, so differently cased spellings of one path share a slot and a kept
    // mark.
    CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

base::Error KeptError(const std::wstring& path)
{
    return FileAccessError(FileName(path) + L" could not be read and is left unchanged");
}

bool IsKept(const std::wstring& key)
{
    const std::lock_guard<std::mutex> lock(g_slotsMutex);
    return g_kept.count(key) > 0;
}

void ReplaceFileBytes(const std::wstring& path, std::string bytes)
{
    const std::wstring key = SlotKey(path);
    {
        const std::lock_guard<std::mutex> lock(g_slotsMutex);
        if (g_kept.count(key) > 0)
            throw KeptError(path);
        SaveSlot& slot = g_slots[key];
        // A caller whose bytes are parked returns at once and never learns whether the running
        // save wrote them.
        if (slot.busy) {
            slot.waiting = std::move(bytes);
            return;
        }
        slot.busy = true;
    }
    std::optional<base::Error> failure;
    for (;;) {
        try {
            WriteAndReplace(path, bytes);
            // Only the last write's outcome is reported: a success clears an earlier failure.
            failure.reset();
        } catch (const base::Error& error) {
            failure = error;
        } catch (...) {
            // Any other exception, such as running out of memory, is reported as a file access
            // failure.
            failure = FileAccessError(L"cannot save " + path);
        }
        // Checking for parked bytes and clearing busy under one lock means a request arriving
        // meanwhile is either picked up here or starts its own save.
        const std::lock_guard<std::mutex> lock(g_slotsMutex);
        // Slots are never erased, and a std::map element's address stays valid across inserts.
        SaveSlot& slot = g_slots[key];
        if (!slot.waiting) {
            slot.busy = false;
            break;
        }
        bytes = std::move(*slot.waiting);
        slot.waiting.reset();
    }
    if (failure)
        throw *failure;
}

// Joined as "address:port".
std::wstring Host(const std::wstring& address, const std::wstring& port) { return address + L":" + port; }

FavoriteEntry FromEditor(const FaveEditorFields& editor)
{
    // Field order: title, host, game type, password.
    return {editor.txtServerName, Host(editor.txtIP2, editor.txtPort2), editor.cmbGameType, editor.txtPass};
}

// A change of one file goes in only over what a whole read of it found: a file that cannot
// be read whole now (held open, damaged) is left as it is. An empty list file is an empty
// list; a missing one is no list (its count is no number).
template <typename Change>
void ChangeFile(const std::wstring& path, const CountedIniList* list, Change change)
{
    if (ListFileKept(path))
        throw KeptError(path);
    // With no list, any readable, decodable file counts as whole.
    ListFileContent content = ReadListFile(path, list);
    if (content.state == ListFileContent::State::Unreadable) {
        // A count that is no number fails as the appenders always failed on one.
        if (list && content.text)
            ReadListCount(content.doc, *list);
        throw FileAccessError(FileName(path) + L" could not be read whole and is left unchanged");
    }
    // Only a file read whole goes through StartEmptyList; a missing file reaches the change with
    // an empty document.
    if (list && content.state == ListFileContent::State::Whole)
        StartEmptyList(content.doc, *list);
    change(content.doc);
    // The save may still throw, for a write failure or if the file became kept meanwhile.
    SaveIniFile(path, content.doc);
}

enum class ReadResult { Missing, Failed, Read };

// The file's bytes; Failed when it exists but cannot be opened (held open with no sharing,
// no access) or read to its end.
ReadResult ReadBytes(const std::wstring& path, std::string& bytes)
{
    // Owned: an append that throws (out of memory) still closes the file.
    const winhandle::KernelHandle file =
        winhandle::OwnFile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // Read at once, before any other call can change it; only "not found" errors mean Missing,
        // while others such as a sharing violation or denied access mean Failed.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::Missing : ReadResult::Failed;
    }
    LARGE_INTEGER size{};
    // The size is only a hint for reserving between 1 byte and 1 GiB; reading still goes to the
    // end, so a file that grows is read whole.
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 30))
        bytes.reserve(static_cast<size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr))
            return ReadResult::Failed;
        // A successful read of zero bytes marks the end of the file.
        if (got == 0)
            return ReadResult::Read;
        bytes.append(buffer, got);
    }
}

std::wstring DateTimeText(const SYSTEMTIME* at)
{
    // Zeroed buffers leave a part empty when formatting fails.
    wchar_t date[128] = {}, time[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, at, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, at, nullptr, time, 128);
    // The user's short date and time, joined by "-"; a null time stands for the current local
    // time.
    return std::wstring(date) + L"-" + time;
}

} // namespace

std::wstring AppFolder()
{
    // A test's folder overrides the module's own.
    if (!g_appFolder.empty())
        return g_appFolder;
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A failed call gives length 0, so the empty path has no backslash and the folder is ".".
    path.resize(length);
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

ListFileContent ReadListFile(const std::wstring& path, const CountedIniList* list)
{
    using State = ListFileContent::State;
    std::string bytes;
    switch (ReadBytes(path, bytes)) {
    case ReadResult::Missing:
        // No document text for a missing file.
        return {State::Missing, false, {}};
    case ReadResult::Failed:
        // A file that exists but cannot be opened or read has no text.
        return {State::Unreadable, false, {}};
    case ReadResult::Read:
        break;
    }
    const std::optional<std::wstring> text =
        DecodeListText(bytes, [](std::string_view eightBit) { return FromCodePage(std::string(eightBit)); });
    if (!text)
        return {State::Unreadable, false, {}};
    IniDocument doc(*text);
    const bool whole = !list || HoldsWholeList(doc, *list);
    // Text that decodes but does not hold the whole list is Unreadable with text, so ChangeFile
    // can still check its count.
    return {whole ? State::Whole : State::Unreadable, true, std::move(doc)};
}

void KeepListFile(const std::wstring& path)
{
    const std::wstring key = SlotKey(path);
    const std::lock_guard<std::mutex> lock(g_slotsMutex);
    // A set, so marking the same file twice is harmless.
    g_kept.insert(key);
}

bool ListFileKept(const std::wstring& path) { return IsKept(SlotKey(path)); }

void RemoveLeftoverSaveFiles(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\tvx*.tmp").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> names;
    do {
        // Only plain files whose names IsSaveTempName accepts are collected, and they are opened
        // only after the search is closed.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsSaveTempName(found.cFileName))
            names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    for (const std::wstring& name : names) {
        // Opened with no sharing, so a file a running save still writes (it holds it open)
        // is passed over; closing the handle deletes the file.
        HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
}

// A missing or unreadable file gives an empty document.
IniDocument LoadIniFile(const std::wstring& path) { return std::move(ReadListFile(path, nullptr).doc); }

void SaveIniFile(const std::wstring& path, const IniDocument& doc)
{
    ReplaceFileBytes(path, EncodeListText(doc.Text(), ToCodePageWhole));
}

std::wstring ReadIni(const std::wstring& path, std::wstring_view section, std::wstring_view key)
{
    // Each call reads and parses the whole file again.
    return LoadIniFile(path).Read(section, key);
}

void WriteIni(const std::wstring& path, std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    try {
        // Only base::Error is swallowed; any other exception reaches the caller.
        ChangeFile(path, nullptr, [&](IniDocument& doc) { doc.Write(section, key, value); });
    } catch (const base::Error&) {
        // a failed write goes unnoticed, as with the profile functions
    }
}

bool PathExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // True for files only; a folder of that name gives false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // True for folders only.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The name is appended with no separator added, so it must bring its own.
bool AppFileExists(std::wstring_view name) { return PathExists(AppFolder() + std::wstring(name)); }

// These replace any existing file, but ReplaceFileBytes still refuses a kept one.
void CreateFavoritesIni(const std::wstring& path) { SaveIniFile(path, NewFavoritesIni()); }
void CreateBuddiesIni(const std::wstring& path) { SaveIniFile(path, NewBuddiesIni()); }
void CreateMirrorsIni(const std::wstring& path, bool mirrorListEmpty) { SaveIniFile(path, NewMirrorsIni(mirrorListEmpty)); }
void CreateSettingsIni(const std::wstring& path) { SaveIniFile(path, NewSettingsIni()); }

void AddFaveToIni(const std::wstring& path, int, const std::wstring& title, const std::wstring& password,
                  const std::wstring& host, const std::wstring& gameType)
{
    ChangeFile(path, &kFavoritesList, [&](IniDocument& doc) { AppendFavorite(doc, {title, host, gameType, password}); });
}

void AddFaveFromQuickConnect(const std::wstring& path, const std::wstring& txtIP, const std::wstring& txtPort)
{
    const std::wstring host = Host(txtIP, txtPort);
    // The host doubles as the title, with an undefined game type and no password.
    ChangeFile(path, &kFavoritesList,
               [&](IniDocument& doc) { AppendFavorite(doc, {host, host, kUndefinedGameType, L""}); });
}

void AddFaveFromEditor(const std::wstring& path, const FaveEditorFields& editor)
{
    ChangeFile(path, &kFavoritesList, [&](IniDocument& doc) { AppendFavorite(doc, FromEditor(editor)); });
}

void AddBuddyToIni(const std::wstring& path, int, const std::wstring& name, const std::wstring& lastServer)
{
    ChangeFile(path, &kBuddiesList, [&](IniDocument& doc) { AppendBuddy(doc, {name, lastServer}); });
}

void AddMirrorToIni(const std::wstring& path, const std::wstring& url)
{
    ChangeFile(path, &kMirrorsList, [&](IniDocument& doc) { AppendMirror(doc, url); });
}

void AddBuddy(const std::wstring& name, const std::wstring& lastServer, const ShowPopupFn& showPopup)
{
    // Builds the buddies path in the program's folder; the result is dropped.
    AddBuddy(AppFolder() + kBuddiesFile, name, lastServer, showPopup);
}

bool AddBuddy(const std::wstring& path, const std::wstring& name, const std::wstring& lastServer,
              const ShowPopupFn& showPopup)
{
    try {
        AddBuddyToIni(path, 0, name, lastServer);
        return true;
    } catch (const base::Error& failure) {
        // The error's number and description are taken from its AppError form for the message.
        const base::AppError error = base::ToAppError(failure);
        if (showPopup)
            showPopup(L"Problem Adding Buddy: Error " + std::to_wstring(error.number()) + L" - Description: " +
                          error.description() + L".",
                      L"");
        // False whether or not a popup function was given.
        return false;
    }
}

void UpdateFaveFromEditor(const std::wstring& path, const FaveEditorFields& editor)
{
    // The favourite is picked by editor.txtID and rewritten with the editor's fields.
    ChangeFile(path, &kFavoritesList,
               [&](IniDocument& doc) { UpdateFavorite(doc, editor.txtID, FromEditor(editor)); });
}

void saveFaves(const std::wstring& path, const std::vector<FavoriteEntry>& rows)
{
    // A kept file is skipped with no error, unlike ChangeFile, which throws; otherwise the whole
    // file is rebuilt from the rows.
    if (!ListFileKept(path))
        SaveIniFile(path, FavoritesIniFor(rows));
}

void saveBuddies(const std::wstring& path, const std::vector<BuddyEntry>& rows)
{
    if (!ListFileKept(path))
        SaveIniFile(path, BuddiesIniFor(rows));
}

void saveMirrors(const std::wstring& path, const std::vector<std::wstring>& rows)
{
    // The current file is read so MirrorsIniFor can build on it.
    if (!ListFileKept(path))
        SaveIniFile(path, MirrorsIniFor(rows, LoadIniFile(path)));
}

namespace {
// The document of a list file for its loader; a file that cannot be read whole is kept and
// gives an empty document (read once: a kept file is not read again).
IniDocument LoadListDocument(const std::wstring& path, const CountedIniList& list)
{
    // A kept file is not read again and gives an empty document.
    if (ListFileKept(path))
        return {};
    ListFileContent content = ReadListFile(path, &list);
    // A missing file is returned as its empty document and is not kept.
    if (content.state != ListFileContent::State::Unreadable)
        return std::move(content.doc);
    KeepListFile(path);
    return {};
}
} // namespace

std::vector<FavoriteEntry> LoadFavorites(const std::wstring& path)
{
    return FavoritesFrom(LoadListDocument(path, kFavoritesList));
}

std::vector<BuddyEntry> LoadBuddies(const std::wstring& path, int buddiesListCount)
{
    // Any positive count returns no rows without reading the file.
    if (buddiesListCount > 0)
        return {};
    return BuddiesFrom(LoadListDocument(path, kBuddiesList));
}

std::vector<std::wstring> LoadMirrors(const std::wstring& path) { return MirrorsFrom(LoadListDocument(path, kMirrorsList)); }
std::vector<MirrorEntry> LoadMirrorRows(const std::wstring& path) { return MirrorRowsFrom(LoadListDocument(path, kMirrorsList)); }

bool IsAlreadyFavorite(const std::vector<FavoriteEntry>& rows, std::wstring_view host, const ShowPopupFn& showPopup)
{
    const int row = FindFavoriteHost(rows, host);
    // 0 means no match; any other value is the row passed to AlreadyFavoriteMessage.
    if (row == 0)
        return false;
    if (showPopup)
        showPopup(AlreadyFavoriteMessage(row), L"");
    return true;
}

// The current local time.
std::wstring DateTimeText() { return DateTimeText(nullptr); }

struct ServersIni::Worker {
    using Clock = std::chrono::steady_clock;
    struct Record {
        int row;
        StatusRow server;
        SYSTEMTIME at;
    };

    Worker(std::wstring file, unsigned burstMilliseconds)
        : path(std::move(file)), burst(std::chrono::milliseconds(burstMilliseconds))
    {
        // Started in the body, after every member, including those declared after thread, has been
        // initialized.
        thread = std::thread([this] { Run(); });
    }

    ~Worker()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            // Set under the lock so Run cannot miss it between its check and its wait; the join
            // then waits for the last write.
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || writeNow || !waiting.empty(); });
            // Ends when stopping with nothing left, but after a failed write one more attempt
            // saves the content again, which still holds the failed records.
            if (waiting.empty() && !writeNow && !(stopping && failed))
                break; // stopping with nothing left
            // A burst: wait until replies pause or have waited long enough.
            while (!stopping && !writeNow) {
                // The earlier of a pause of one burst after the last record and kLongest after the
                // first; records that keep arriving inside the burst keep pushing the first bound
                // back, so only the second ends the wait.
                const Clock::time_point due = std::min(lastHandedOver + burst, firstWaiting + kLongest);
                if (Clock::now() >= due)
                    break;
                // New records, a flush or a stop can end the wait early, so the loop works out the
                // due time again.
                wake.wait_until(lock, due);
            }
            std::vector<Record> batch;
            batch.swap(waiting);
            // Taken under the same lock as the swap, so upTo counts exactly the records in this
            // batch and those before it.
            const std::uint64_t upTo = handedOver;
            writeNow = false;
            const bool last = stopping;
            // Unlocked during the disk work, so WriteServerToIni does not wait for it.
            lock.unlock();
            const bool ok = Write(batch);
            lock.lock();
            // Lets Flush tell a write that ended after its request from one that ended before it.
            ++attempts;
            if (ok) {
                written = upTo;
                failed = false;
            } else {
                failed = true;
                failedUpTo = upTo;
            }
            done.notify_all();
            // A stop ends the loop once no record arrived during the last write; otherwise those
            // records are written too.
            if (last && waiting.empty())
                break;
        }
    }

    // Runs on the worker only: the content and the file are its own.
    bool Write(const std::vector<Record>& batch)
    {
        try {
            if (!loaded) {
                // Loaded once, on the first write; every later write starts from this document,
                // not from the file.
                content = LoadIniFile(path);
                loaded = true;
            }
            for (const Record& record : batch)
                WriteServerRecord(content, record.row, record.server, DateTimeText(&record.at));
            SaveIniFile(path, content);
            return true;
        } catch (...) {
            // The records are in the content: the next write tries again.
            return false;
        }
    }

    static constexpr std::chrono::milliseconds kLongest{kLongestDelayMilliseconds};

    const std::wstring path;
    const Clock::duration burst;
    std::thread thread;
    IniDocument content; // the worker's own
    bool loaded = false;

    std::mutex mutex; // guards what follows
    std::condition_variable wake, done;
    std::vector<Record> waiting;
    // handedOver counts records received; written and failedUpTo are the values of handedOver that
    // the last success or failure covered.
    std::uint64_t handedOver = 0, written = 0, failedUpTo = 0, attempts = 0;
    Clock::time_point firstWaiting, lastHandedOver;
    bool writeNow = false, stopping = false, failed = false;
};

ServersIni::ServersIni(std::wstring path, unsigned burstMilliseconds)
    : worker_(std::make_unique<Worker>(std::move(path), burstMilliseconds))
{
}

ServersIni::~ServersIni() = default;

void ServersIni::WriteServerToIni(int row, const StatusRow& server)
{
    Worker::Record record{row, server, {}};
    // The time is taken before the lock, so waiting for the lock does not shift it.
    GetLocalTime(&record.at);
    {
        const std::lock_guard<std::mutex> lock(worker_->mutex);
        const auto now = Worker::Clock::now();
        // Only the first record of an empty queue starts the burst's longest-wait clock.
        if (worker_->waiting.empty())
            worker_->firstWaiting = now;
        worker_->lastHandedOver = now;
        worker_->waiting.push_back(std::move(record));
        ++worker_->handedOver;
    }
    // Notified after the lock is released, so the woken worker can take the lock at once.
    worker_->wake.notify_all();
}

void ServersIni::Flush()
{
    std::unique_lock<std::mutex> lock(worker_->mutex);
    // Nothing to do when every record is written and the last write succeeded.
    if (worker_->written == worker_->handedOver && !worker_->failed)
        return;
    const std::uint64_t target = worker_->handedOver;
    const std::uint64_t attempted = worker_->attempts;
    worker_->writeNow = true;
    worker_->wake.notify_all();
    // Returns once a write covers every record handed over so far, or once a write that ended
    // after this call failed while covering them; for example, with 5 records handed over, a
    // success gives written 5 and a failure gives failedUpTo 5.
    worker_->done.wait(lock, [&] {
        return worker_->written >= target ||
               (worker_->attempts > attempted && worker_->failed && worker_->failedUpTo >= target);
    });
    // A failed covering write reaches the caller as a file access error.
    if (worker_->written < target)
        throw base::Error(base::Fault::FileAccess, L"cannot save " + worker_->path);
}

bool ServersIni::dirty() const
{
    const std::lock_guard<std::mutex> lock(worker_->mutex);
    // Dirty while records are unwritten or the last write failed.
    return worker_->written != worker_->handedOver || worker_->failed;
}

} // namespace core

namespace core::listfiles_testing {
// Installs or clears the hook that WriteAndReplace calls just before each move.
void SetBeforeReplaceHook(std::function<void(const std::wstring& path)> hook) { g_beforeReplace = std::move(hook); }
void SetAppFolder(const std::wstring& folder) { g_appFolder = folder; }
// Clears every kept mark, so saves of those files go ahead again.
void ForgetKeptFiles()
{
    const std::lock_guard<std::mutex> lock(g_slotsMutex);
    g_kept.clear();
}
} // namespace core::listfiles_testing
