/*
 * Writes one text plus CR LF into a file as 8-bit code-page bytes in a single write, replacing
 * what was there.
 */
#include "core/textfile.h"

#include <windows.h>

#include "base/error.h"
#include "core/codepage.h"

namespace core {

void SaveTextFile(const std::wstring& text, const std::wstring& path)
{
    const std::wstring line = text + L"\r\n";
    const std::string bytes = ToCodePage(line);

    // CREATE_ALWAYS truncates an existing file; share mode 0 keeps others out while it is open.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw base::Error(base::Fault::FileAccess, L"cannot open " + path);
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The handle is closed before the result is checked, so it is released on the throwing path
    // too.
    CloseHandle(file);
    // A short write counts as a failure.
    if (!ok || written != bytes.size())
        throw base::Error(base::Fault::FileAccess, L"cannot write " + path);
}

} // namespace core
