/*
 * Runs one zip read or extraction for a cUnzip wrapper and passes the reader's notices back to
 * that wrapper's handlers. VBUnzip opens the archive. It then lists the archive or extracts it,
 * handing a Callbacks object that forwards each notice to the wrapper's Raise… events. Two
 * file-level globals are shared across calls: one flag turns away a second run while one is under
 * way, even a nested one, and one pointer records the wrapper of the last run. That pointer is
 * cleared when a run fails.
 */
#include "maps/munzip.h"

#include "core/codepage.h"
#include "maps/zipfiles.h"

namespace maps::mUnzip {

namespace {

// Prefix of the one progress line printed when the archive cannot be opened; the archive path
// follows it.
constexpr wchar_t kCannotOpen[] = L"  error:  cannot find or open ";
constexpr long kUnzipNoArchive = 9; // as the library reports a missing archive
constexpr std::size_t kPasswordLimit = 254;
// Starting overwrite response handed to the OverwritePrompt handler; whatever the handler leaves
// in it is returned.
constexpr long kKeepFile = 100;

// Set at the start of each run and cleared only when the run's result is not kUnzipOk;
// CurrentWrapper reads it.
cUnzip* g_current = nullptr;
// True from the start to the end of VBUnzip, so a run started from inside a handler gets
// kUnzipBusy.
bool g_runUnderWay = false;

// A message or name length the call-backs pass on: more than one and under 1024.
bool WorthRaising(const std::wstring& text) { return text.size() > 1 && text.size() < 1024; }

std::wstring Backslashed(std::wstring text)
{
    ReplaceSlashes(text);
    return text;
}

ZipDate ToZipDate(const zip::DosDateTime& dos)
{
    // DOS times are taken to the minute here; seconds are always 0.
    return {dos.year(), dos.month(), dos.day(), dos.hour(), dos.minute(), 0};
}

} // namespace

// Example: L"  two words  " gives first 2 and last 10, so nine characters "two words" are
// converted; all blanks or empty give an empty string.
std::string PasswordBytes(const std::wstring& password)
{
    const auto first = password.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return {};
    const auto last = password.find_last_not_of(L' ');
    std::string bytes = core::ToCodePage(password.substr(first, last - first + 1));
    // The limit is applied after conversion, so it counts bytes, not characters: 300 L'k' become
    // 254 bytes.
    if (bytes.size() > kPasswordLimit)
        bytes.resize(kPasswordLimit);
    return bytes;
}

// Errors inside a handler are passed over: the call-back goes on with what it holds.
bool Callbacks::cancel(const std::wstring& entryName)
{
    // Names of 0 or 1 character, or 1024 or more, are not raised and count as not cancelled.
    if (!WorthRaising(entryName))
        return false;
    bool cancelled = false;
    try {
        wrapper_.RaiseCancel(Backslashed(entryName), cancelled);
    } catch (...) {
    }
    return cancelled;
}

long Callbacks::overwritePrompt(const std::wstring& filePath)
{
    long response = kKeepFile;
    try {
        wrapper_.RaiseOverwritePrompt(Backslashed(filePath), response);
    } catch (...) {
    }
    return response;
}

std::optional<std::string> Callbacks::passwordRequest()
{
    // Once the user cancels, or gives a blank password, the rest of this run is never asked again,
    // so later encrypted entries fail without a prompt.
    if (passwordCancelled_)
        return std::nullopt;
    std::wstring password;
    bool cancelled = false;
    try {
        wrapper_.RaisePasswordRequest(password, cancelled);
    } catch (...) {
    }
    std::string bytes = PasswordBytes(password);
    // A password that trims to nothing counts as a cancel, the same as the cancel flag.
    if (bytes.empty() || cancelled) {
        passwordCancelled_ = true;
        return std::nullopt;
    }
    return bytes;
}

void Callbacks::print(const std::wstring& text)
{
    if (!WorthRaising(text))
        return;
    try {
        wrapper_.RaiseProgress(1, Backslashed(text));
    } catch (...) {
    }
}

bool Callbacks::pump()
{
    try {
        // With no Pump handler, or one that throws, this returns true.
        return !wrapper_.Pump || wrapper_.Pump();
    } catch (...) {
        return true;
    }
}

void Callbacks::directoryEntry(const ListedEntry& entry)
{
    std::wstring name = entry.path, folder;
    SplitZipName(name, folder);
    // Compressed size and CRC are narrowed to long for the event.
    wrapper_.DirectoryListAddFile(name, folder, ToZipDate(entry.modified), static_cast<long>(entry.compressedSize),
                                  static_cast<long>(entry.crc), entry.encrypted, entry.ratio, entry.method);
}

long VBUnzip(cUnzip& wrapper, const UnzipOptions& options, const RunRequest& request)
{
    if (g_runUnderWay)
        return kUnzipBusy;
    g_runUnderWay = true;
    // The destructor resets the busy flag on every way out, including an exception thrown by the
    // reader.
    struct RunEnd {
        ~RunEnd() { g_runUnderWay = false; }
    } runEnd;
    g_current = &wrapper;

    Callbacks callbacks(wrapper);
    long result = kUnzipOk;
    FileSource source(request.zipFile);
    if (!source.isOpen()) {
        // The "cannot open" line is printed only at message levels 0 and 1.
        if (options.messageLevel <= 1)
            callbacks.print(kCannotOpen + request.zipFile);
        result = kUnzipNoArchive;
    } else if (request.listOnly) {
        std::vector<ListedEntry> listed;
        // The whole listing is gathered first; directoryEntry events follow only after ListArchive
        // returns, whatever its result.
        result = ListArchive(source, listed, callbacks, options);
        for (const auto& entry : listed)
            callbacks.directoryEntry(entry);
    } else {
        FolderTarget folder(request.unzipFolder);
        result = ExtractArchive(source, request.zipFile, options, request.includeNames, folder, callbacks);
    }
    if (result != kUnzipOk)
        g_current = nullptr;
    return result;
}

const cUnzip* CurrentWrapper() { return g_current; }

} // namespace maps::mUnzip
