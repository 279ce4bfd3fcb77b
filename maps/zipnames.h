// Where an archive entry may be written. Entry names come from downloaded archives, so a
// name is only ever used as plain file and folder names below the unzip folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maps {

// One plain file or folder name Windows can hold: not empty, "." or "..", no control
// character, none of < > : " / \ | ? *, no trailing dot or blank, no device name
// (core::IsDeviceName: CON, PRN, AUX, NUL, COM and LPT with a digit or superscript digit,
// with or without an extension).
bool IsPlainFileName(std::wstring_view name);

// An entry's place below the unzip folder: its folders, then its file name (empty for a
// folder entry).
struct EntryTarget {
    std::vector<std::wstring> folders;
    std::wstring file;
};

// With `useFolderNames` false the entry's folders are dropped and a folder entry gives an
// empty target; with it true the path must be relative and every part plain. Blanks
// become "_" first when `spaceToUnderscore` is set. Empty when the name is refused.
std::optional<EntryTarget> ResolveEntryTarget(std::wstring_view entryName, bool useFolderNames, bool spaceToUnderscore);

} // namespace maps
