// The unzip wrapper: lists a zip archive into a file list and extracts all or the selected
// entries into a folder, over our own zip reader, raising its events while it works.
//
//   maps::cUnzip unzip;
//   unzip.Progress = [](long, const std::wstring& text) { ... };
//   unzip.ZipFile(L"C:\\...\\temp\\bloodgulch.zip");
//   unzip.UnzipFolder(L"C:\\Games\\Halo CE\\maps");
//   bool done = unzip.Unzip();
//
// With every option off (a new object), entries go under their bare names into the unzip
// folder (which is created when missing), folder entries create nothing, and an existing
// file is left alone, which is not a failure. Only one run may be under way at a time.
#pragma once

#include "maps/unzipengine.h"

#include <functional>
#include <string>
#include <vector>

namespace maps {

namespace mUnzip {
class Callbacks;
}

// An entry's date and time as the file list gives it (local time).
struct ZipDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const ZipDate&) const = default;
};

class cUnzip {
public:
    cUnzip() = default;
    cUnzip(const cUnzip&) = delete;
    cUnzip& operator=(const cUnzip&) = delete;

    // Events. Cancel comes before each entry (set bCancel to stop the run); OverwritePrompt
    // comes with lResponse 100, which keeps the file (anything else replaces it);
    // PasswordRequest is raised once per run for encrypted entries (an empty password or
    // bCancel gives none); Progress carries one text per entry and per problem.
    std::function<void(const std::wstring& sFile, bool& bCancel)> Cancel;
    std::function<void(const std::wstring& sFile, long& lResponse)> OverwritePrompt;
    std::function<void(std::wstring& sPassword, bool& bCancel)> PasswordRequest;
    std::function<void(long lCount, const std::wstring& sMsg)> Progress;
    // Called as entries are written (every piece of up to 64 KiB) so the owner's windows can
    // answer during a long unpacking; false stops the run.
    std::function<bool()> Pump;

    bool ExtractOnlyNewer() const { return options_.extractOnlyNewer; }
    void ExtractOnlyNewer(bool value) { options_.extractOnlyNewer = value; }
    bool SpaceToUnderScore() const { return options_.spaceToUnderscore; }
    void SpaceToUnderScore(bool value) { options_.spaceToUnderscore = value; }
    bool PromptToOverwrite() const { return options_.promptToOverwrite; }
    void PromptToOverwrite(bool value) { options_.promptToOverwrite = value; }
    long MessageLevel() const { return options_.messageLevel; }
    void MessageLevel(long value) { options_.messageLevel = value; }
    bool TestZip() const { return options_.testZip; }
    void TestZip(bool value) { options_.testZip = value; }
    bool UseFolderNames() const { return options_.useFolderNames; }
    void UseFolderNames(bool value) { options_.useFolderNames = value; }
    bool OverwriteExisting() const { return options_.overwriteExisting; }
    void OverwriteExisting(bool value) { options_.overwriteExisting = value; }
    bool ConvertCRToCRLF() const { return options_.convertCrToCrLf; }
    void ConvertCRToCRLF(bool value) { options_.convertCrToCrLf = value; }
    bool CaseSensitiveFileNames() const { return options_.caseSensitiveFileNames; }
    void CaseSensitiveFileNames(bool value) { options_.caseSensitiveFileNames = value; }

    // The file list, indexed from 1 to FileCount(); any other index throws base::Error
    // (Fault::IndexOutOfRange: run-time error 9 at the trap).
    long FileCount() const { return static_cast<long>(files_.size()); }
    std::wstring Filename(long index) const { return at(index).name; }
    std::wstring FileDirectory(long index) const { return at(index).folder; }
    long FileSize(long index) const { return at(index).size; }
    long FilePackedSize(long index) const;
    long FileCompressionRatio(long index) const { return at(index).ratio; }
    ZipDate FileDate(long index) const { return at(index).date; }
    long FileCRC(long index) const { return at(index).crc; }
    std::wstring FileCompressionMethod(long index) const { return at(index).method; }
    bool FileEncrypted(long index) const { return at(index).encrypted; }
    bool FileSelected(long index) const { return at(index).selected; }
    void FileSelected(long index, bool value) { at(index).selected = value; }

    // Appends the archive's entries to the file list; 0 on success.
    long Directory();
    // Extracts the selected entries (every entry when all are selected or none are listed);
    // true when each was extracted or left alone as an existing file.
    bool Unzip();

    std::wstring UnzipFolder() const { return unzipFolder_; }
    void UnzipFolder(const std::wstring& folder) { unzipFolder_ = folder; }
    std::wstring ZipFile() const { return zipFile_; }
    // Sets the archive and empties the file list.
    void ZipFile(const std::wstring& path);

    // The zip reader's own version.
    void GetVersion(long& lMajor, long& lMinor, long& lRevision, ZipDate& dDate, std::wstring& sExtraInfo) const;

private:
    friend class mUnzip::Callbacks;

    struct FileEntry {
        std::wstring name;
        std::wstring folder;
        long size = 0; // the compressed size
        long ratio = 0;
        std::wstring method;
        ZipDate date;
        long crc = 0;
        bool encrypted = false;
        bool selected = true;
    };
    const FileEntry& at(long index) const;
    FileEntry& at(long index);

    // Reached from mUnzip's call-backs only.
    void DirectoryListAddFile(const std::wstring& name, const std::wstring& folder, const ZipDate& date, long size,
                              long crc, bool encrypted, long ratio, const std::wstring& method);
    void RaiseOverwritePrompt(const std::wstring& file, long& response);
    void RaiseProgress(long count, const std::wstring& message);
    void RaiseCancel(const std::wstring& file, bool& cancel);
    void RaisePasswordRequest(std::wstring& password, bool& cancel);

    std::wstring zipFile_;
    std::wstring unzipFolder_;
    std::vector<FileEntry> files_;
    UnzipOptions options_;
};

} // namespace maps
