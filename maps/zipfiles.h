// The zip reader and the unzip run over real files: an archive on disk, and an unzip
// folder whose files are written under a temporary name and renamed into place.
#pragma once

#include "maps/unzipengine.h"

#include <string>

namespace maps {

// An archive file opened for reading (shared, so a download that still holds it is fine).
class FileSource : public zip::ByteSource {
public:
    explicit FileSource(const std::wstring& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool isOpen() const { return handle_ != nullptr; }
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, void* into, std::size_t count) override;

private:
    void* handle_ = nullptr;
    std::uint64_t size_ = 0;
};

// The unzip folder on disk. Every path is checked to lie inside it before it is touched.
class FolderTarget : public TargetFolder {
public:
    explicit FolderTarget(std::wstring folder);
    Kind kind(const std::vector<std::wstring>& path) override;
    std::optional<zip::DosDateTime> modified(const std::vector<std::wstring>& path) override;
    bool makeFolders(const std::vector<std::wstring>& path) override;
    std::unique_ptr<PendingFile> create(const std::vector<std::wstring>& folder) override;
    std::wstring display(const std::vector<std::wstring>& path) override;

    // The full path, or empty when it would lie outside the folder.
    std::wstring inside(const std::vector<std::wstring>& path) const;

private:
    std::wstring root_; // full path, no trailing backslash
};

} // namespace maps
