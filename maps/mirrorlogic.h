// The mirror window's and the map picker's rules and texts, without the window system:
// reading a mirror's index page, the mirror answers of Add Mirror, moving rows, the
// archive's address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maps {

namespace mirrortext {
inline constexpr wchar_t kCaption[] = L"Torvane X - Select Download Mirror";
inline constexpr wchar_t kTitle[] = L"Select Download Mirror For:";
inline constexpr wchar_t kMapDesign[] = L"?";
inline constexpr wchar_t kListHeading[] = L"Mirror List";
inline constexpr wchar_t kAdd[] = L"Add Mirror";
inline constexpr wchar_t kRemove[] = L"Remove Mirror";
inline constexpr wchar_t kMapList[] = L"Map List";
inline constexpr wchar_t kDownload[] = L"Download";
inline constexpr wchar_t kPause[] = L"Pause";
inline constexpr wchar_t kResume[] = L"Resume";
inline constexpr wchar_t kCancel[] = L"Cancel";
inline constexpr wchar_t kVisitSite[] = L"Visit Mirror Website:";
inline constexpr wchar_t kCacheQuestion[] =
    L"Turn off downloads through the map cache service (when the cache service is down)?";
inline constexpr wchar_t kCacheNote[] = L"All map servers are cached through the map cache service.";
inline constexpr wchar_t kQuality[] = L"Quality";
inline constexpr wchar_t kTimeLeftCaption[] = L"Time Left:";
inline constexpr wchar_t kBytesCaption[] = L"Bytes Completed:";
inline constexpr wchar_t kPercentCaption[] = L"Percent Completed:";

inline constexpr wchar_t kStatus[] = L"Download Status:";
// A request and its transfer, each followed by the archive's URL.
inline constexpr wchar_t kStatusRequesting[] = L"Download Status: Requesting ";
inline constexpr wchar_t kStatusDownloading[] = L"Download Status: Downloading ";
inline constexpr wchar_t kStatusPaused[] = L"Download Status: Paused";
inline constexpr wchar_t kStatusCancelled[] = L"Download Status: Cancelled.";
inline constexpr wchar_t kStatusComplete[] = L"Download Status: Complete!";
inline constexpr wchar_t kUnzipStatus[] = L"Unzip Status: ";
inline constexpr wchar_t kTimeUnknown[] = L"Unknown";
inline constexpr wchar_t kNoBytes[] = L"0 bytes";
inline constexpr wchar_t kBytesSuffix[] = L" bytes";
inline constexpr wchar_t kNoPercent[] = L"0%";
inline constexpr wchar_t kNoPercentSpaced[] = L"0 %";
inline constexpr wchar_t kPercentSuffix[] = L" %";

inline constexpr wchar_t kAddTitle[] = L"Add Mirror";
inline constexpr wchar_t kAddDefault[] = L"http://";
inline constexpr wchar_t kAddPrompt[] =
    L"What is the mirror URL?\r\nEXAMPLE: http://maps.torvanex.example/repository/";
inline constexpr wchar_t kInvalidUrl[] = L"Invalid URL. Please try again!";
inline constexpr wchar_t kInvalidUrlTitle[] = L"Invalid URL";
inline constexpr wchar_t kSchemeRequired[] = L"http:// required before URL";
inline constexpr wchar_t kSchemeRequiredTitle[] = L"Invalid Mirror URL";
inline constexpr wchar_t kSelectToRemove[] = L"Select mirror to remove!";
inline constexpr wchar_t kSelectToRemoveTitle[] = L"No Mirror Selected!";
inline constexpr wchar_t kCacheOff[] =
    L"Downloads may be slower if you don't use the cache server. Cache server use disabled.";
inline constexpr wchar_t kCacheOn[] = L"Cache server use enabled.";
inline constexpr wchar_t kWebSiteRefused[] = L"Only http:// and https:// web sites are opened.";

inline constexpr wchar_t kQuerying[] = L"Querying mirror for map: ";
inline constexpr wchar_t kFound[] = L"Map was found on this mirror! Downloading map: ";
inline constexpr wchar_t kNotFound[] = L"Map was not found on this mirror!\r\nClick Map List to see maps on this mirror!";
inline constexpr wchar_t kTimedOut[] = L"Map server timed out.";
inline constexpr wchar_t kAborted[] = L"Map download was aborted previously. Closing window.";
inline constexpr wchar_t kAlreadyInstalled[] = L"The selected map  is already installed!";
inline constexpr wchar_t kSelectMirror[] = L"Please select a mirror!";
inline constexpr wchar_t kFileNotFound[] = L"File was not found on selected mirror. Please choose another.";
inline constexpr wchar_t kNoLength[] = L"Mirror did not give the archive's size. Please choose another.";
inline constexpr wchar_t kTooLarge[] = L"Mirror claims the archive is over 2 GB. Please choose another.";
inline constexpr wchar_t kCancelledToast[] = L"Download Cancelled!";
inline constexpr wchar_t kUnzipping[] = L"UNZIPPING MAP TO MAP FOLDER...Please Wait...";
inline constexpr wchar_t kUnzippingTitle[] = L"Unzipping Map";
inline constexpr wchar_t kInstalled[] = L"Map installed successfully!";
inline constexpr wchar_t kNotInstalled[] = L"Map could not be installed.";
inline constexpr wchar_t kRefusedMapName[] = L"This map name cannot be downloaded.";

inline constexpr wchar_t kPickerCaption[] = L" Mirror Index";
inline constexpr wchar_t kPickerTitle[] = L"Mirror Index";
inline constexpr wchar_t kPickerHeading[] = L"- Index of -";
inline constexpr wchar_t kPickerMirrorDesign[] = L"http://maps.torvanex.example/repository/";
inline constexpr wchar_t kPickerCountDesign[] = L"Maps listed in index:";
inline constexpr wchar_t kPickerCountSuffix[] = L" Maps Listed in Index:";
inline constexpr wchar_t kSelectMirrorForList[] = L"Please select a mirror to obtain map list!";
} // namespace mirrortext

// The waits of a page fetch that came back empty, in milliseconds, before giving up.
inline constexpr int kSearchRetryWaits[] = {500, 1000, 2000, 2000};
inline constexpr int kPickerRetryWaits[] = {500, 1000, 2000};

// The search: line breaks removed, words split at single spaces and trimmed; true when a
// word is exactly `map` followed by ".zip".
bool IndexListsMap(std::wstring_view pageText, std::wstring_view map);

// The picker's list: every word but the first that holds ".zip", without line breaks and
// every ".zip", trimmed; in page order, duplicates kept. Words that are no safe map name
// are left out.
std::vector<std::wstring> IndexMapNames(std::wstring_view pageText);

// The answer to Add Mirror.
enum class MirrorAnswer { Nothing, TooShort, NoScheme, Accepted };
MirrorAnswer CheckMirrorAnswer(std::wstring_view answer);
std::wstring WithTrailingSlash(std::wstring text);

// A mirror's web site is opened only when it is an http:// or https:// address.
bool IsWebSiteAddress(std::wstring_view address);

// Percent-encodes every byte of the name's UTF-8 form other than letters, digits and
// "-", ".", "_", "~".
std::wstring PercentEncode(std::wstring_view name);
// The mirror URL followed by the encoded map name and ".zip".
std::wstring ArchiveUrl(std::wstring_view mirror, std::wstring_view map);

// Moves row `selected` one place up or down; the new position, or nothing when the row
// cannot move (no row selected, first row up, last row down).
template <class Row>
std::optional<int> MoveRow(std::vector<Row>& rows, int selected, bool up)
{
    const int n = static_cast<int>(rows.size());
    if (selected < 0 || selected >= n)
        return std::nullopt;
    const int target = up ? selected - 1 : selected + 1;
    if (target < 0 || target >= n)
        return std::nullopt;
    std::swap(rows[static_cast<size_t>(selected)], rows[static_cast<size_t>(target)]);
    return target;
}

} // namespace maps
