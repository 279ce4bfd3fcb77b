// Tessel's rules for a dropped file and its texts, apart from any window.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

// Registry keys and values Tessel reads.
inline constexpr wchar_t kGameKeyPath[] = L"SOFTWARE\\Microsoft\\Microsoft Games\\Halo CE"; // machine hive, 32-bit view
inline constexpr wchar_t kGameExePathValue[] = L"EXE Path";
inline constexpr wchar_t kWinZipKeyPath[] = L"SOFTWARE\\Nico Mak Computing\\WinZip\\directories"; // user hive
inline constexpr wchar_t kWinZipDefDirValue[] = L"DefDir";
inline constexpr wchar_t kAppPathsKeyPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winzip32.exe";
// Where the archiver was once looked for, when it registers no program path.
inline constexpr wchar_t kWinZipFixedPath[] = L"D:\\Program Files\\WinZip\\WINZIP32.EXE";
inline constexpr wchar_t kMapsSubfolder[] = L"\\maps";

// The window and its texts.
inline constexpr wchar_t kProgramTitle[] = L"Tessel";
inline constexpr wchar_t kCaption[] = L"Torvane X Tool - Tessel";
inline constexpr wchar_t kTitleText[] = L"Tessel for Rookies";
inline constexpr wchar_t kDropHint[] = L"Drag and Drop map onto target";
inline constexpr wchar_t kTargetText[] = L"CE";
inline constexpr wchar_t kGameFoundLabel[] = L"Halo CE Found:";
inline constexpr wchar_t kGameFoundInitial[] = L"No";
inline constexpr wchar_t kGameFoundYes[] = L"Yes";
inline constexpr wchar_t kGameFoundNo[] = L"No.";
inline constexpr wchar_t kSupportedLabel[] = L"Supported Files:";
inline constexpr wchar_t kMapFilesText[] = L"map files: Yes";
inline constexpr wchar_t kZipInitial[] = L"WinZip Files:";
inline constexpr wchar_t kZipYes[] = L"Winzip files: Yes";
inline constexpr wchar_t kZipNo[] = L"Winzip files: Winzip not installed";
inline constexpr wchar_t kLastFileLabel[] = L"Last File Dropped:";

// Message boxes.
inline constexpr wchar_t kGameMissing[] =
    L"This tool will not work for you unless you reinstall Halo CE.\r\nThe Halo CE registry keys are missing.";
inline constexpr wchar_t kOneFileOnly[] = L"Only 1 file at a time should be dropped.";
inline constexpr wchar_t kNoFolders[] = L"Do not drop a directory, only a file.";
inline constexpr wchar_t kUnzipping[] = L"Unzipping zip file, installing .map";
inline constexpr wchar_t kWinZipMissing[] = L"Winzip directory not found. Please install Winzip to extract Zip files.";
inline constexpr wchar_t kMapAlreadyInstalled[] = L"This map is already installed:";
inline constexpr wchar_t kMapNotMoved[] = L"The map could not be moved:";

// What a dropped file's last three characters, lower-cased, make of it.
enum class DropKind { Map, Rar, Gzip, Zip, Unsupported };
DropKind ClassifyDrop(std::wstring_view path);
// The last three characters, lower-cased ("peg" for ".jpeg").
std::wstring LastThree(std::wstring_view path);
std::wstring UnsupportedText(std::wstring_view path);

// The file's own name: what follows the last backslash or slash.
std::wstring FileNameOf(std::wstring_view path);

// The archiver's command line: its program quoted, then -e, the archive and the folder,
// each quoted.
std::wstring WinZipCommandLine(std::wstring_view program, std::wstring_view archive, std::wstring_view folder);

// A registered program path without the quotes some registrations carry.
std::wstring UnquotedPath(std::wstring_view registered);

} // namespace tessel
