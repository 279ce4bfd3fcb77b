/*
 * Window-free string rules for Tessel: they sort a dropped path by its last three characters,
 * build the unsupported-file text, take a path's file name, build the archiver's command line and
 * strip quotes from a registered path.
 */
#include "tessel/tesselrules.h"

namespace tessel {

std::wstring LastThree(std::wstring_view path)
{
    // A path shorter than three characters is taken whole, so "ab" stays "ab"; only ASCII A to Z
    // are lowered.
    std::wstring last(path.substr(path.size() >= 3 ? path.size() - 3 : 0));
    for (auto& c : last)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return last;
}

DropKind ClassifyDrop(std::wstring_view path)
{
    const std::wstring last = LastThree(path);
    if (last == L"map")
        return DropKind::Map;
    if (last == L"rar")
        return DropKind::Rar;
    // ".gz" catches "pack.tar.gz" and "tgz" catches "pack.tgz", so both land in Gzip.
    if (last == L".gz" || last == L"tgz")
        return DropKind::Gzip;
    if (last == L"zip")
        return DropKind::Zip;
    return DropKind::Unsupported;
}

std::wstring UnsupportedText(std::wstring_view path) { return L"This file is a ." + LastThree(path) + L" & is not supported."; }

std::wstring FileNameOf(std::wstring_view path)
{
    const auto slash = path.find_last_of(L"\\/");
    // No separator gives back the whole path; a trailing slash gives an empty name.
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::wstring WinZipCommandLine(std::wstring_view program, std::wstring_view archive, std::wstring_view folder)
{
    std::wstring line = L"\"";
    line += program;
    line += L"\" -e \"";
    line += archive;
    line += L"\" \"";
    line += folder;
    line += L"\"";
    return line;
}

std::wstring UnquotedPath(std::wstring_view registered)
{
    // Only the ends are trimmed, so a quoted path with a blank inside, like "C:\A B\x.exe" plus a
    // trailing space, keeps its inner blank.
    while (!registered.empty() && (registered.front() == L' ' || registered.front() == L'"'))
        registered.remove_prefix(1);
    while (!registered.empty() && (registered.back() == L' ' || registered.back() == L'"'))
        registered.remove_suffix(1);
    return std::wstring(registered);
}

} // namespace tessel
