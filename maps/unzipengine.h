// One listing or extraction run over our zip reader, with the options, events and file
// rules of the unzip wrapper. Window-free: the unzip folder is reached through
// `TargetFolder`, the wrapper's events through `UnzipEvents`.
#pragma once

#include "maps/zipreader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace maps {

struct UnzipOptions {
    bool extractOnlyNewer = false;
    bool spaceToUnderscore = false;
    bool promptToOverwrite = false;
    long messageLevel = 0; // 0: every text, 1: problems only, 2 and above: none
    bool testZip = false;
    bool useFolderNames = false;
    bool overwriteExisting = false;
    bool convertCrToCrLf = false;
    bool caseSensitiveFileNames = false;
};

// What a run tells its owner and asks of it.
class UnzipEvents {
public:
    virtual ~UnzipEvents() = default;
    // Before each entry; true stops the run.
    virtual bool cancel(const std::wstring& entryName) = 0;
    // An existing file would be replaced: 100 keeps it, anything else replaces it.
    virtual long overwritePrompt(const std::wstring& filePath) = 0;
    // The password's bytes for the run's encrypted entries; empty optional when none was
    // given. Asked at most once per run.
    virtual std::optional<std::string> passwordRequest() = 0;
    virtual void print(const std::wstring& text) = 0;
    // Called as an entry's bytes are written (every piece of up to 64 KiB), so a window can
    // let its messages run; false stops the run.
    virtual bool pump() { return true; }
};

// A file being written: its bytes go to a temporary name in its folder until `commit`.
class PendingFile {
public:
    virtual ~PendingFile() = default; // removes the temporary file unless committed
    virtual bool write(const char* data, std::size_t count) = 0;
    // Gives the file its final name (and date); replaces an existing file only when
    // `replace` is set.
    virtual bool commit(const std::wstring& name, bool replace, zip::DosDateTime modified) = 0;
};

// The unzip folder. Paths are lists of plain names below it.
class TargetFolder {
public:
    enum class Kind { Missing, File, Folder };
    virtual ~TargetFolder() = default;
    virtual Kind kind(const std::vector<std::wstring>& path) = 0;
    // The existing file's date, in the archive's terms.
    virtual std::optional<zip::DosDateTime> modified(const std::vector<std::wstring>& path) = 0;
    // Creates the folder and the ones above it (the unzip folder included).
    virtual bool makeFolders(const std::vector<std::wstring>& path) = 0;
    virtual std::unique_ptr<PendingFile> create(const std::vector<std::wstring>& folder) = 0;
    // The path as shown in messages.
    virtual std::wstring display(const std::vector<std::wstring>& path) = 0;
};

// An entry as the file list shows it.
struct ListedEntry {
    std::wstring path; // "/" separated, as the archive names it
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    long ratio = 0; // percentage saved
    std::wstring method;
    zip::DosDateTime modified;
    std::uint32_t crc = 0;
    bool encrypted = false;
};

// Result codes of a run, in the manner of the unzip library (0 success).
inline constexpr long kUnzipOk = 0;
inline constexpr long kUnzipEntryFailed = 1;   // some entry failed or was refused
inline constexpr long kUnzipBadArchive = 3;    // no readable zip archive
inline constexpr long kUnzipCancelled = 80;
inline constexpr long kUnzipBoundExceeded = 50; // the archive would write too much (the library's "disk full")

long ListArchive(zip::ByteSource& archive, std::vector<ListedEntry>& entries, UnzipEvents& events,
                 const UnzipOptions& options);

// Extracts the entries named by `includeNames` ("/" separated entry paths; empty: every
// entry). Returns kUnzipOk when every selected entry was extracted, or left alone because
// its file exists and is not to be replaced.
long ExtractArchive(zip::ByteSource& archive, const std::wstring& archiveName, const UnzipOptions& options,
                    const std::vector<std::wstring>& includeNames, TargetFolder& folder, UnzipEvents& events);

// "Stored", "Deflated", or the method's number.
std::wstring MethodName(std::uint16_t method);
// The percentage saved, rounded, as zip listings show it.
long CompressionRatio(std::uint32_t compressed, std::uint32_t uncompressed);

} // namespace maps
