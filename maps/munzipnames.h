// mUnzip's name procedures: entry paths as the file list shows them ("\" separated folder
// and bare name) and as include names ("/" separated).
#pragma once

#include <string>

namespace maps::mUnzip {

// Turns every "/" into "\"; returns the 1-based position just after the last one, or 1.
long ReplaceSlashes(std::wstring& text);

// Cuts `name` at its first NUL and splits it at its last slash into `folder` ("\"
// separated) and the bare name; an entry at the top keeps an empty folder.
void SplitZipName(std::wstring& name, std::wstring& folder);

// The entry's path as the archive names it: the name alone for an empty folder (or a
// folder of one NUL), otherwise folder "/" name with every "\" turned into "/".
std::wstring BuildZipEntryPath(const std::wstring& folder, const std::wstring& name);

} // namespace maps::mUnzip
