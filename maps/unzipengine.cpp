/*
 * Lists or extracts a zip archive from the reader's directory and reports progress and errors in
 * unzip-style texts. ExtractArchive reads the directory and runs ArchiveBoundsRefusal over it
 * before anything is written. It then walks the entries in directory order: it filters them
 * through IncludeSet, asks the owner whether to cancel, resolves target names, and then makes a
 * folder, tests the entry, or writes it through a PendingFile that is committed only after a clean
 * extraction. Printer filters every text by message level. The password is asked at most once and
 * shared by all encrypted entries.
 */
#include "maps/unzipengine.h"

#include "maps/munzipnames.h"
#include "maps/zipbounds.h"
#include "maps/zipnames.h"

#include <cwctype>
#include <unordered_set>

namespace maps {

namespace {

// Progress texts, in the manner of the unzip library's listings.
constexpr wchar_t kInflating[] = L"  inflating: ";
constexpr wchar_t kExtracting[] = L" extracting: ";
constexpr wchar_t kTesting[] = L"    testing: ";
constexpr wchar_t kTestedOk[] = L"   OK";
constexpr wchar_t kCreating[] = L"   creating: ";
constexpr wchar_t kSkipping[] = L"   skipping: ";
constexpr wchar_t kError[] = L"  error:  ";
constexpr wchar_t kFileExists[] = L"  (file exists)";
constexpr wchar_t kUnsafeName[] = L"  refused: not a safe file name";
constexpr wchar_t kCannotCreate[] = L"  cannot create the file";
constexpr wchar_t kCannotCreateFolder[] = L"  cannot create the folder";
constexpr wchar_t kFolderInTheWay[] = L"  a folder of that name exists";
constexpr wchar_t kCannotWrite[] = L"  cannot write the file";
constexpr wchar_t kBadArchive[] = L"  is not a zip archive or is damaged: ";

// Level 0 passes both info and problems, level 1 passes problems only, and level 2 and above
// passes nothing.
class Printer {
public:
    Printer(UnzipEvents& events, long level) : events_(events), level_(level) {}
    void info(const std::wstring& text)
    {
        if (level_ <= 0)
            events_.print(text);
    }
    void problem(const std::wstring& text)
    {
        if (level_ <= 1)
            events_.print(text);
    }

private:
    UnzipEvents& events_;
    long level_;
};

// Maps each char straight to one wchar_t with no code-page conversion, so it suits ASCII text
// only.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Fills from the last digit upward and always gives eight zero-padded lowercase digits: 0x1a2b
// becomes "00001a2b".
std::wstring Hex8(std::uint32_t n)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i, n >>= 4)
        text[static_cast<std::size_t>(i)] = digits[n & 15];
    return text;
}

// Gives the text that follows an entry's path, and an empty string for Ok. crcSeen is used only
// for BadCrc, which shows the computed CRC next to the directory's.
std::wstring Reason(zip::EntryResult result, const zip::Entry& entry, std::uint32_t crcSeen)
{
    using zip::EntryResult;
    switch (result) {
    case EntryResult::Ok: return {};
    case EntryResult::UnsupportedMethod: return L"  unsupported compression method " + std::to_wstring(entry.method);
    case EntryResult::TooLarge: return L"  Zip64 entries and entries of 2 GiB or more are not supported";
    case EntryResult::StrongEncryption: return L"  strong encryption is not supported";
    case EntryResult::NoPassword: return L"  no password given";
    case EntryResult::WrongPassword: return L"  incorrect password";
    case EntryResult::OutsideArchive: return L"  its data lies outside the archive";
    case EntryResult::BadData: return L"  invalid compressed data";
    case EntryResult::LongerThanStated: return L"  longer than its stated size";
    case EntryResult::ShorterThanStated: return L"  shorter than its stated size";
    case EntryResult::BadCrc: return L"  bad CRC " + Hex8(crcSeen) + L"  (should be " + Hex8(entry.crc) + L")";
    case EntryResult::SinkFailed: return kCannotWrite;
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// The entry's path with "/" separators, as include names and the file list give it.
std::wstring SlashPath(const std::wstring& name)
{
    // Only backslashes are replaced; nothing else in the name changes.
    std::wstring path = name;
    for (auto& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

// The entry's path the way the file list builds it back into an include name.
std::wstring ListedPath(const std::wstring& name)
{
    std::wstring bare = SlashPath(name);
    std::wstring folder;
    // The name is split and rebuilt with the same helpers the file list uses, so an entry matches
    // an include name exactly when the list would produce that name for it.
    mUnzip::SplitZipName(bare, folder);
    return mUnzip::BuildZipEntryPath(folder, bare);
}

// The include names, looked up by the entry's listed path: as given, or in upper case when
// case does not count.
class IncludeSet {
public:
    // Each name is stored under its key, so duplicate include names, or names that differ only in
    // case when case does not count, collapse to one key.
    IncludeSet(const std::vector<std::wstring>& names, bool caseSensitive) : caseSensitive_(caseSensitive)
    {
        for (const auto& name : names)
            keys_.insert(key(name));
    }

    bool includes(const std::wstring& entryName) const
    {
        // An empty include list selects every entry. Otherwise the entry's listed path, keyed the
        // same way as the names, must be in the set.
        return keys_.empty() || keys_.count(key(ListedPath(entryName))) != 0;
    }

private:
    std::wstring key(std::wstring name) const
    {
        // Folds case with towupper one character at a time in the current C locale, so
        // "readme.txt" and "README.TXT" share a key.
        if (!caseSensitive_) {
            for (auto& c : name)
                c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        }
        return name;
    }

    bool caseSensitive_;
    std::unordered_set<std::wstring> keys_;
};

// Turns LF not preceded by CR into CR LF on the way to the file.
class CrLfWriter {
public:
    explicit CrLfWriter(PendingFile& file) : file_(file) {}
    // Rebuilds buffer_ for each piece but keeps afterCr_ across calls, so a CR that ends one piece
    // and an LF that starts the next stay a single CR LF pair. Example: "a\nb\r\n" becomes
    // "a\r\nb\r\n".
    bool write(const char* data, std::size_t count)
    {
        buffer_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            if (data[i] == '\n' && !afterCr_)
                buffer_ += '\r';
            buffer_ += data[i];
            afterCr_ = data[i] == '\r';
        }
        // The converted piece can be up to twice the input's length, and one write sends all of
        // it.
        return file_.write(buffer_.data(), buffer_.size());
    }

private:
    PendingFile& file_;
    std::string buffer_;
    bool afterCr_ = false;
};

} // namespace

std::wstring MethodName(std::uint16_t method)
{
    if (method == zip::kMethodStored)
        return L"Stored";
    if (method == zip::kMethodDeflated)
        return L"Deflated";
    return L"Method " + std::to_wstring(method);
}

// Rounds half away from zero and goes negative when the packed data is larger. Example: 1000
// packed to 333 gives (66700 + 500) / 1000 = 67, and 100 packed to 150 gives -50. An empty entry
// shows 0.
long CompressionRatio(std::uint32_t compressed, std::uint32_t uncompressed)
{
    if (uncompressed == 0)
        return 0;
    // 64-bit arithmetic keeps the difference and its hundredfold product exact for any pair of
    // 32-bit sizes.
    const long long saved = static_cast<long long>(uncompressed) - compressed;
    const long long scaled = saved * 100;
    const long long rounded = scaled >= 0 ? (scaled + uncompressed / 2) / uncompressed
                                          : -((-scaled + uncompressed / 2) / uncompressed);
    return static_cast<long>(rounded);
}

// Appends one record per directory entry, folders included, in directory order, without clearing
// entries first. A damaged archive appends nothing, prints a problem without the archive's name,
// and returns kUnzipBadArchive.
long ListArchive(zip::ByteSource& archive, std::vector<ListedEntry>& entries, UnzipEvents& events,
                 const UnzipOptions& options)
{
    std::string error;
    const auto directory = zip::ReadDirectory(archive, &error);
    if (!directory) {
        Printer(events, options.messageLevel).problem(kError + std::wstring(kBadArchive) + Widen(error));
        return kUnzipBadArchive;
    }
    for (const auto& entry : *directory) {
        ListedEntry listed;
        listed.path = SlashPath(entry.name);
        listed.compressedSize = entry.compressedSize;
        listed.uncompressedSize = entry.uncompressedSize;
        listed.ratio = CompressionRatio(entry.compressedSize, entry.uncompressedSize);
        listed.method = MethodName(entry.method);
        listed.modified = entry.modified;
        listed.crc = entry.crc;
        listed.encrypted = entry.encrypted();
        entries.push_back(std::move(listed));
    }
    return kUnzipOk;
}

// A cancel or a stop from pump returns kUnzipCancelled at once. Otherwise every selected entry is
// tried, each failure clears allDone and moves on, and any failure gives kUnzipEntryFailed.
long ExtractArchive(zip::ByteSource& archive, const std::wstring& archiveName, const UnzipOptions& options,
                    const std::vector<std::wstring>& includeNames, TargetFolder& folder, UnzipEvents& events)
{
    Printer out(events, options.messageLevel);
    std::string error;
    const auto directory = zip::ReadDirectory(archive, &error);
    if (!directory) {
        out.problem(kError + archiveName + kBadArchive + Widen(error));
        return kUnzipBadArchive;
    }
    // Bounds cover the whole directory rather than only the included entries, so a selection can
    // be refused because of entries it would not write.
    if (const auto refusal = ArchiveBoundsRefusal(*directory)) {
        // The reason first: a one-line status shows the start of a long archive path only.
        out.problem(kError + *refusal + L" (" + archiveName + L")");
        return kUnzipBoundExceeded;
    }

    bool allDone = true;
    bool stopped = false; // by the owner, through `pump`
    bool passwordAsked = false;
    // Asked only when the first encrypted entry gets past the support check. A declined request
    // leaves password empty, and later encrypted entries get a null password without a second
    // request.
    std::optional<std::string> password;
    const IncludeSet included(includeNames, options.caseSensitiveFileNames);
    for (const auto& entry : *directory) {
        if (!included.includes(entry.name))
            continue;
        const std::wstring path = SlashPath(entry.name);
        // Asked once per included entry, before any other check, with the slash path.
        if (events.cancel(path))
            return kUnzipCancelled;

        const auto target = ResolveEntryTarget(entry.name, options.useFolderNames, options.spaceToUnderscore);
        if (!target) {
            out.problem(kSkipping + path + kUnsafeName);
            allDone = false;
            continue;
        }
        // A folder entry, or one whose name is empty once its folders are dropped, is no file.
        if (entry.isFolder() || target->file.empty()) {
            // Folders are made only when folder names are kept and the run is not a test, and only
            // when the path is not already a folder; a path that is missing or is a file goes to
            // makeFolders.
            if (options.useFolderNames && !options.testZip && folder.kind(target->folders) != TargetFolder::Kind::Folder) {
                out.info(kCreating + folder.display(target->folders));
                if (!folder.makeFolders(target->folders)) {
                    out.problem(kError + folder.display(target->folders) + kCannotCreateFolder);
                    allDone = false;
                }
            }
            continue;
        }
        // Checked before any password is asked or any byte is read; crcSeen is 0 because no data
        // was checked.
        if (const auto supported = zip::CheckSupported(entry); supported != zip::EntryResult::Ok) {
            out.problem(kSkipping + path + Reason(supported, entry, 0));
            allDone = false;
            continue;
        }
        const std::string* entryPassword = nullptr;
        if (entry.encrypted()) {
            if (!passwordAsked) {
                passwordAsked = true;
                password = events.passwordRequest();
            }
            // With no password, entryPassword stays null and ExtractEntry decides the outcome.
            if (password)
                entryPassword = &*password;
        }

        std::uint32_t crcSeen = 0;
        // The sink accepts every piece, so the size and CRC checks run but nothing is written.
        // pump is never called, so a test cannot be stopped in mid-entry.
        if (options.testZip) {
            const auto result = zip::ExtractEntry(archive, entry, entryPassword, [](const char*, std::size_t) { return true; },
                                                  &crcSeen);
            if (result == zip::EntryResult::Ok) {
                out.info(kTesting + path + kTestedOk);
            } else {
                out.problem(kTesting + path + Reason(result, entry, crcSeen));
                allDone = false;
            }
            continue;
        }

        // kind, display and modified see the full file path, while makeFolders and create take the
        // folders only.
        std::vector<std::wstring> filePath = target->folders;
        filePath.push_back(target->file);
        const std::wstring shown = folder.display(filePath);
        bool replace = false;
        switch (folder.kind(filePath)) {
        case TargetFolder::Kind::Missing: break;
        case TargetFolder::Kind::Folder:
            out.problem(kError + shown + kFolderInTheWay);
            allDone = false;
            continue;
        case TargetFolder::Kind::File:
            // Only-newer takes precedence over overwrite and prompt. The entry replaces the file
            // only when its packed DOS date-time is later, and an unreadable date keeps the file.
            // With none of the three options set, an existing file is kept.
            if (options.extractOnlyNewer) {
                const auto existing = folder.modified(filePath);
                replace = existing && entry.modified.packed() > existing->packed();
            } else if (options.overwriteExisting) {
                replace = true;
            } else if (options.promptToOverwrite) {
                replace = events.overwritePrompt(shown) != 100;
            }
            // A kept file is reported as info and does not count as a failure.
            if (!replace) {
                out.info(kSkipping + shown + kFileExists);
                continue;
            }
            break;
        }

        // Folders are made only for entries that will actually be written, just before the file.
        if (!folder.makeFolders(target->folders)) {
            out.problem(kError + folder.display(target->folders) + kCannotCreateFolder);
            allDone = false;
            continue;
        }
        // create gets the folders only and the final name is given at commit, so a failed or
        // stopped extraction leaves an existing file untouched.
        std::unique_ptr<PendingFile> file = folder.create(target->folders);
        if (!file) {
            out.problem(kError + shown + kCannotCreate);
            allDone = false;
            continue;
        }
        out.info((entry.method == zip::kMethodStored ? kExtracting : kInflating) + shown);
        CrLfWriter crlf(*file);
        // Conversion applies only when the option is on and the reader marks the entry as text;
        // otherwise bytes pass through unchanged.
        const bool convert = options.convertCrToCrLf && entry.textFile();
        const auto result = zip::ExtractEntry(
            archive, entry, entryPassword,
            [&](const char* data, std::size_t count) {
                // A failed write returns false without pumping and leaves stopped false, so it is
                // reported as the entry's error rather than as a cancel.
                if (!(convert ? crlf.write(data, count) : file->write(data, count)))
                    return false;
                stopped = !events.pump();
                return !stopped;
            },
            &crcSeen);
        // stopped is checked before result because a stop also makes the sink return false.
        if (stopped)
            return kUnzipCancelled; // the pending file goes, and its temporary name with it
        if (result != zip::EntryResult::Ok) {
            out.problem(kError + shown + Reason(result, entry, crcSeen));
            allDone = false;
            continue; // the pending file goes, and its temporary name with it
        }
        // replace carries the decision made above; a target that was Missing commits with replace
        // false.
        if (!file->commit(target->file, replace, entry.modified)) {
            out.problem(kError + shown + kCannotCreate);
            allDone = false;
        }
    }
    return allDone ? kUnzipOk : kUnzipEntryFailed;
}

} // namespace maps
