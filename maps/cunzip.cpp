/*
 * Keeps the listing of a zip archive and the selections a caller makes on it, and hands listing
 * and extraction runs to mUnzip::VBUnzip together with the options. Directory fills the list
 * through DirectoryListAddFile, which the call-backs reach, and the Raise methods pass a run's
 * events to whichever handlers are set. ZipFile empties the list, so it comes before Directory.
 * Unzip turns the selection into the entry paths the run includes.
 */
#include "maps/cunzip.h"

#include "base/error.h"
#include "maps/munzip.h"

namespace maps {

namespace {


// The reader's own version.
constexpr long kReaderMajor = 1, kReaderMinor = 0, kReaderRevision = 0;
constexpr ZipDate kReaderDate{2026, 12, 13, 0, 0, 0};
constexpr std::size_t kExtraInfoWidth = 10;

} // namespace

const cUnzip::FileEntry& cUnzip::at(long index) const
{
    // Indexes run from 1, so index 1 is files_[0], and both 0 and FileCount() + 1 throw.
    if (index < 1 || index > FileCount())
        throw base::Error(base::Fault::IndexOutOfRange, L"zip entry " + std::to_wstring(index) + L" is outside 1.." +
                                                            std::to_wstring(FileCount()));
    return files_[static_cast<std::size_t>(index - 1)];
}

cUnzip::FileEntry& cUnzip::at(long index)
{
    // Reuses the const overload, so the range check lives in one place.
    return const_cast<FileEntry&>(static_cast<const cUnzip&>(*this).at(index));
}

// For size 30,000,000 and ratio 90, the product 2,700,000,000 exceeds 32 bits, and the 64-bit
// result is 27,000,000.
long cUnzip::FilePackedSize(long index) const
{
    const FileEntry& entry = at(index);
    // In 64 bits: the product of a large map's size and its ratio does not fit in 32.
    return static_cast<long>(static_cast<long long>(entry.size) * entry.ratio / 100);
}

long cUnzip::Directory()
{
    mUnzip::RunRequest request;
    request.listOnly = true;
    request.zipFile = zipFile_;
    return mUnzip::VBUnzip(*this, options_, request);
}

bool cUnzip::Unzip()
{
    if (zipFile_.empty())
        return false;
    mUnzip::RunRequest request;
    request.zipFile = zipFile_;
    request.unzipFolder = unzipFolder_.empty() ? L"." : unzipFolder_;
    bool everyEntry = true;
    for (const auto& file : files_) {
        if (file.selected)
            request.includeNames.push_back(mUnzip::BuildZipEntryPath(file.folder, file.name));
        else
            everyEntry = false;
    }
    // With a listing but no selection, nothing runs. With no listing at all, includeNames stays
    // empty and the whole archive is extracted.
    if (!files_.empty() && request.includeNames.empty())
        return true; // nothing selected: nothing to do
    // An empty include list asks for every entry, so a full selection is sent that way instead of
    // naming each path.
    if (everyEntry)
        request.includeNames.clear();
    // Succeeds only when VBUnzip returns kUnzipOk.
    return mUnzip::VBUnzip(*this, options_, request) == kUnzipOk;
}

void cUnzip::ZipFile(const std::wstring& path)
{
    zipFile_ = path;
    files_.clear();
}

void cUnzip::GetVersion(long& lMajor, long& lMinor, long& lRevision, ZipDate& dDate, std::wstring& sExtraInfo) const
{
    lMajor = kReaderMajor;
    lMinor = kReaderMinor;
    lRevision = kReaderRevision;
    dDate = kReaderDate;
    // The extra information is ten spaces.
    sExtraInfo.assign(kExtraInfoWidth, L' ');
}

void cUnzip::DirectoryListAddFile(const std::wstring& name, const std::wstring& folder, const ZipDate& date, long size,
                                  long crc, bool encrypted, long ratio, const std::wstring& method)
{
    // Skips an empty name and a name made of a single NUL character. A kept entry starts out
    // selected.
    if (name.empty() || name == std::wstring(1, L'\0'))
        return;
    files_.push_back({name, folder, size, ratio, method, date, crc, encrypted, true});
}

void cUnzip::RaiseOverwritePrompt(const std::wstring& file, long& response)
{
    if (OverwritePrompt)
        OverwritePrompt(file, response);
}

void cUnzip::RaiseProgress(long count, const std::wstring& message)
{
    if (Progress)
        Progress(count, message);
}

void cUnzip::RaiseCancel(const std::wstring& file, bool& cancel)
{
    if (Cancel)
        Cancel(file, cancel);
}

void cUnzip::RaisePasswordRequest(std::wstring& password, bool& cancel)
{
    if (PasswordRequest)
        PasswordRequest(password, cancel);
}

} // namespace maps
