/*
 * Creates a folder path one level at a time, starting after its drive, share or root prefix, and
 * reports whether the whole path is a folder at the end. CheckPath gives the same result as
 * CreatePath.
 */
#include "maps/checkpath.h"

#include <windows.h>

namespace maps {

namespace {

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Where the first level that could be created starts: after "C:\", "\\server\share\" or a
// leading "\".
size_t FirstLevel(const std::wstring& path)
{
    if (path.size() >= 2 && path[1] == L':')
        return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
    // In the UNC form, creation starts after the separator that closes the share, so
    // "\\srv\share\a" starts at "a".
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        size_t separators = 0, i = 2;
        for (; i < path.size(); ++i)
            if (IsSeparator(path[i]) && ++separators == 2)
                return i + 1;
        return path.size();
    }
    return path.size() >= 1 && IsSeparator(path[0]) ? 1 : 0;
}

} // namespace

bool CreatePath(const std::wstring& path)
{
    if (path.empty())
        return false;
    // i runs up to path.size() so the last level, which has no trailing separator, is also
    // created.
    for (size_t i = FirstLevel(path); i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i]))
            continue;
        if (i == 0 || IsSeparator(path[i - 1]))
            continue; // doubled separators
        const std::wstring level = path.substr(0, i);
        // A level reported as already existing still counts. The final IsFolder check decides the
        // result.
        if (!IsFolder(level) && !CreateDirectoryW(level.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return IsFolder(path);
}

bool CheckPath(const std::wstring& path) { return CreatePath(path) == true; }

} // namespace maps
