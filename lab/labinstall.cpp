#include "lab/labinstall.h"

#include "core/settings.h"
#include "tessel/tesselrules.h"

namespace lab {

namespace {

bool WriteString(HKEY hive, const std::wstring& path, const std::wstring& name, const std::wstring& value, REGSAM view)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The byte count includes the terminating null: "C:\G" is 4 characters plus 1, times 2 bytes,
    // giving 10.
    const LONG status = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool MakeFolder(const std::wstring& path)
{
    // The search starts at index 3, which skips the root backslash of "C:\". Each prefix ending
    // before a backslash is created in turn, then the full path once the search reaches npos.
    // CreateDirectoryW failures are ignored because folders that already exist make it fail; the
    // attribute check below decides the result.
    for (std::size_t at = path.find(L'\\', 3);; at = path.find(L'\\', at + 1)) {
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
        if (at == std::wstring::npos)
            break;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring WithoutTrailingSlash(std::wstring path)
{
    // At least three characters are kept, so "C:\" stays a root instead of becoming "C:".
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    return path;
}

} // namespace

bool InstallFakeGame(const std::wstring& gameFolder, const std::wstring& labFolder, HKEY machineHive)
{
    const std::wstring folder = WithoutTrailingSlash(gameFolder);
    if (!MakeFolder(folder + L"\\maps"))
        return false;
    if (!CopyFileW((WithoutTrailingSlash(labFolder) + L"\\haloce.exe").c_str(), (folder + L"\\haloce.exe").c_str(), FALSE))
        return false;
    // Both game keys get the same folder in the 32-bit registry view. The second write is skipped
    // if the first fails.
    return WriteString(machineHive, tessel::kGameKeyPath, tessel::kGameExePathValue, folder, KEY_WOW64_32KEY) &&
           WriteString(machineHive, core::kGameKeyPath, core::kGameExePathValue, folder, KEY_WOW64_32KEY);
}

std::wstring CopyWinZipStandIn(const std::wstring& folder, const std::wstring& labFolder)
{
    const std::wstring target = WithoutTrailingSlash(folder);
    const std::wstring program = target + L"\\WINZIP32.EXE";
    if (!MakeFolder(target) ||
        !CopyFileW((WithoutTrailingSlash(labFolder) + L"\\WINZIP32.exe").c_str(), program.c_str(), FALSE))
        return {};
    return program;
}

void RegisterWinZipDefDir(HKEY userHive, const std::wstring& folder)
{
    WriteString(userHive, tessel::kWinZipKeyPath, tessel::kWinZipDefDirValue, folder, 0);
}

void RegisterWinZipAppPath(HKEY userHive, const std::wstring& program)
{
    // An empty value name writes the key's default value.
    WriteString(userHive, tessel::kAppPathsKeyPath, L"", program, 0);
}

} // namespace lab
