// What the download control shows: its status and error texts, and its progress figures.
// No Windows header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace maps::dltext {

// Status texts (StatusChange).
inline constexpr std::wstring_view kInitiating = L"Initiating Connection.";
inline constexpr std::wstring_view kConnectionAccepted = L"Connection Accepted, Retrieving File Information.";
inline constexpr std::wstring_view kInformationComplete = L"Retrieving File Information Complete!";
inline constexpr std::wstring_view kUnauthorizedStatus = L"Unauthorized Access, Download Terminated!";
inline constexpr std::wstring_view kAccessDeniedStatus = L"Access Denied, Download Terminated!";
inline constexpr std::wstring_view kFileNotFound = L"File Not Found!";
inline constexpr std::wstring_view kHeadersStatus = L"Error Reading File Headers!";
inline constexpr std::wstring_view kCancelledInformation = L"cancelled.";
inline constexpr std::wstring_view kCancelled = L"Cancelled.";
inline constexpr std::wstring_view kCancelling = L"Cancelling..";
inline constexpr std::wstring_view kUnpausing = L"Unpausing";
inline constexpr std::wstring_view kPaused = L"Paused.";
inline constexpr std::wstring_view kReceiving = L"Recieving File, Inputting DATA to File.";
inline constexpr std::wstring_view kSuccessful = L"Download Successful!";
inline constexpr std::wstring_view kAbortedError = L"Download Aborted Due To Error In Download!";
inline constexpr std::wstring_view kNoConnectionStatus = L"Download aborted, no connection present!";
inline constexpr std::wstring_view kResumeFileMissingStatus = L"Resume File Not Found, Aborting Download!";
inline constexpr std::wstring_view kResumeUnsupportedStatus = L"Resume NotSupported, Aborting Download!";

// Error texts (DLError).
inline constexpr std::wstring_view kUnauthorized = L"Unauthorized Access!";
inline constexpr std::wstring_view kAccessDenied = L"Access Denied!";
inline constexpr std::wstring_view kHeadersError = L"Error Reading File Headers.";
inline constexpr std::wstring_view kNoConnection = L"No Connection Found!";
inline constexpr std::wstring_view kResumeFileMissing = L"Resume File Not Found!";
inline constexpr std::wstring_view kResumeUnsupported = L"Resume Not Supported!";
inline constexpr std::wstring_view kDownloadErrorPrefix = L"Error Downloading File from : ";

// The no-connection message box.
inline constexpr std::wstring_view kNotConnectedBox = L"You are not currently connected to the internet!\r\nThe download will be aborted!";

// Connection kinds (ConnectionState).
inline constexpr std::wstring_view kViaModem = L"Connected Via Modem.";
inline constexpr std::wstring_view kViaLan = L"Connected Via LAN.";
inline constexpr std::wstring_view kViaProxy = L"Connected Through A Proxy.";

// Overwrite dialogue.
inline constexpr std::wstring_view kOverwriteTitle = L"Overwrite?";
inline constexpr std::wstring_view kOverwritePrefix = L"Would you like to overwrite the file at: ";
inline constexpr std::wstring_view kNewFileTitle = L"New File...";
inline constexpr std::wstring_view kNewFilePrompt = L"Please type in a new file path and name.\r\nExample: C:\\File2.txt";
inline constexpr std::wstring_view kNoFileTitle = L"Error!";
inline constexpr std::wstring_view kNoFileText = L"You didn't specify a file!";
inline constexpr std::wstring_view kSameFileTitle = L"Try Again?";
inline constexpr std::wstring_view kSameFileText = L"You typed in the same file! Would you like type in a different file?";

std::wstring OpeningFile(std::wstring_view path);       // "Opening PATH For DATA Input."
std::wstring DownloadError(std::wstring_view url);      // "Error Downloading File from : URL"
// A status other than 2xx, 401, 403 and 404 (named in the style of those).
std::wstring StatusRefused(int status);                 // StatusChange
std::wstring StatusRefusedError(int status);            // DLError

// "512 Bytes/S", "1.5 KB/S"; empty outside 0..1023 and 1024..1048575 bytes a second.
std::wstring FormatRate(double bytesPerSecond);
// "45 sec", "2 min 5 sec", "2 hr 1 min"; empty when there is no rate to divide by.
std::wstring FormatTimeLeft(double seconds);
// done / size x 100 to the nearest whole number (halves to even); 0 when size is 0.
int32_t PercentDone(int64_t done, int64_t size);

} // namespace maps::dltext
