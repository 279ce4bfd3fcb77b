#include "core/textfile.h"

#include <windows.h>

#include "core/apperror.h"

namespace core {

void SaveTextFile(const std::wstring& text, const std::wstring& path)
{
    const std::wstring line = text + L"\r\n";
    std::string bytes;
    const int size = WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    bytes.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);

    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw AppError(kErrFileAccess, L"Path/file access error");
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size())
        throw AppError(kErrFileAccess, L"Path/file access error");
}

} // namespace core
