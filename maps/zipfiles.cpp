/*
 * Connects the zip reader's byte source and the unzip target to the Windows file system.
 * FileSource reads the archive with positioned reads bounded by the size found when it was opened.
 * FolderTarget resolves each path below a fully qualified root and rejects any path that resolves
 * outside it, so every operation except display fails or reports Missing for such a path. create
 * opens a uniquely named temporary file in the target folder. PendingDiskFile writes to it and on
 * commit sets the date, closes the handle and moves the file to its final name; a file that is
 * never committed is deleted on destruction.
 */
#include <windows.h>

#include "maps/zipfiles.h"

#include <vector>

namespace maps {

namespace {

// Asks for the needed size first, then fills a buffer one larger. A failure, or a result that no
// longer fits, gives an empty string, which callers treat as no path.
std::wstring FullPath(const std::wstring& path)
{
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size())
        return {};
    return std::wstring(buffer.data(), length);
}

// Ordinal comparison with case ignored, over the prefix's length only.
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() &&
           CompareStringOrdinal(text.c_str(), static_cast<int>(prefix.size()), prefix.c_str(),
                                static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

class PendingDiskFile : public PendingFile {
public:
    PendingDiskFile(std::wstring folder, std::wstring temporary, HANDLE handle)
        : folder_(std::move(folder)), temporary_(std::move(temporary)), handle_(handle)
    {
    }
    ~PendingDiskFile() override
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        if (!committed_)
            DeleteFileW(temporary_.c_str());
    }
    bool write(const char* data, std::size_t count) override
    {
        while (count > 0) {
            // WriteFile takes a DWORD count, so writes go in pieces of at most 1 MiB, and a short
            // write fails the whole call.
            const DWORD part = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 20));
            DWORD written = 0;
            if (!WriteFile(handle_, data, part, &written, nullptr) || written != part)
                return false;
            data += part;
            count -= part;
        }
        return true;
    }
    bool commit(const std::wstring& name, bool replace, zip::DosDateTime modified) override
    {
        FILETIME local{}, utc{};
        // The date is set only when both conversions succeed, because DOS times are local and file
        // times are UTC; a failed date does not fail the commit.
        if (DosDateTimeToFileTime(modified.date, modified.time, &local) && LocalFileTimeToFileTime(&local, &utc))
            SetFileTime(handle_, nullptr, nullptr, &utc);
        // The handle is marked closed even when closing fails, so the destructor never closes it a
        // second time.
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        if (!closed)
            return false;
        const std::wstring final = folder_ + L"\\" + name;
        // Without replace, MoveFileExW fails when the final name exists, and the destructor then
        // deletes the temporary file.
        committed_ = MoveFileExW(temporary_.c_str(), final.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0;
        return committed_;
    }

private:
    std::wstring folder_;
    std::wstring temporary_;
    HANDLE handle_;
    bool committed_ = false;
};

} // namespace

FileSource::FileSource(const std::wstring& path)
{
    // Other processes may still open the archive for writing or deletion while it is read.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return;
    }
    handle_ = handle;
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

FileSource::~FileSource()
{
    if (handle_)
        CloseHandle(handle_);
}

bool FileSource::read(std::uint64_t offset, void* into, std::size_t count)
{
    // Written as count > size_ - offset so that the range check itself cannot overflow.
    if (!handle_ || offset > size_ || count > size_ - offset)
        return false;
    auto* out = static_cast<char*>(into);
    while (count > 0) {
        // Each piece names its own offset, so reads do not depend on the handle's file pointer.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 20));
        DWORD got = 0;
        // A read of 0 bytes means the file ended before count was met, and the whole read fails
        // instead of looping.
        if (!ReadFile(handle_, out, part, &got, &at) || got == 0)
            return false;
        out += got;
        offset += got;
        count -= got;
    }
    return true;
}

FolderTarget::FolderTarget(std::wstring folder)
{
    // Trailing separators are trimmed before and after resolving, but a drive root such as "C:\"
    // keeps its backslash (size 3).
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    root_ = FullPath(folder);
    while (root_.size() > 3 && root_.back() == L'\\')
        root_.pop_back();
}

// Joins the parts below root_, resolves the result, and accepts it only when it lies strictly
// below root_, compared without case; ".." parts that climb out give an empty string. An empty
// path gives root_ itself.
std::wstring FolderTarget::inside(const std::vector<std::wstring>& path) const
{
    if (root_.empty())
        return {};
    std::wstring joined = root_;
    for (const auto& part : path)
        joined += (joined.back() == L'\\' ? L"" : L"\\") + part;
    if (path.empty())
        return joined;
    const std::wstring full = FullPath(joined);
    const std::wstring prefix = root_.back() == L'\\' ? root_ : root_ + L"\\";
    if (full.size() <= prefix.size() || !StartsWithNoCase(full, prefix))
        return {};
    return full;
}

TargetFolder::Kind FolderTarget::kind(const std::vector<std::wstring>& path)
{
    const std::wstring full = inside(path);
    const DWORD attributes = full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Kind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
}

std::optional<zip::DosDateTime> FolderTarget::modified(const std::vector<std::wstring>& path)
{
    const std::wstring full = inside(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (full.empty() || !GetFileAttributesExW(full.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    FILETIME local{};
    zip::DosDateTime dos;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &dos.date, &dos.time))
        return std::nullopt;
    return dos;
}

bool FolderTarget::makeFolders(const std::vector<std::wstring>& path)
{
    const std::wstring full = inside(path);
    if (full.empty())
        return false;
    // Every folder from the drive down, the unzip folder's own included.
    // (Levels that exist or cannot be made, such as a share's root, are passed over.)
    for (std::size_t at = full.find(L'\\', 3); ; at = full.find(L'\\', at + 1)) {
        CreateDirectoryW(full.substr(0, at).c_str(), nullptr);
        if (at == std::wstring::npos)
            break;
    }
    const DWORD attributes = GetFileAttributesW(full.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<PendingFile> FolderTarget::create(const std::vector<std::wstring>& folder)
{
    const std::wstring full = inside(folder);
    if (full.empty())
        return nullptr;
    wchar_t temporary[MAX_PATH + 1];
    // With 0 as its number, GetTempFileNameW creates an empty file with a unique name, so
    // CreateFileW opens it with TRUNCATE_EXISTING and no sharing.
    if (!GetTempFileNameW(full.c_str(), L"tvx", 0, temporary))
        return nullptr;
    HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DeleteFileW(temporary);
        return nullptr;
    }
    return std::make_unique<PendingDiskFile>(full, temporary, handle);
}

// Joined without resolving or the bounds check, so messages show the path as given even where
// inside would refuse it.
std::wstring FolderTarget::display(const std::vector<std::wstring>& path)
{
    std::wstring joined = root_;
    for (const auto& part : path)
        joined += (joined.back() == L'\\' ? L"" : L"\\") + part;
    return joined;
}

} // namespace maps
