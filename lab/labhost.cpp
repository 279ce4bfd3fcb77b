/*
 * Provides the Windows plumbing shared by the lab programs: an append-only timestamped log, a stop
 * signal that combines a deadline with a per-process named event, argument extraction, and
 * whole-file read and write helpers. LabLog and StopSignal each acquire one kernel handle in their
 * constructor and close it in their destructor. A null handle turns logging into a no-op and makes
 * waiting fall back to sleeping. Fail sends a start-up error to both stderr and the log.
 */
#include "lab/labhost.h"

#include "lab/options.h"

#include <windows.h>

#include <cstdio>

namespace lab {

LabLog::LabLog(const std::wstring& path) : start_(GetTickCount64())
{
    if (path.empty())
        return;
    // FILE_APPEND_DATA makes every WriteFile land at the end of the file. The broad share mode
    // lets a test read, rename or delete the log while this process holds it, and OPEN_ALWAYS
    // keeps any earlier content.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // When the open fails, file_ stays null and line() drops every record.
    if (file != INVALID_HANDLE_VALUE)
        file_ = file;
}

LabLog::~LabLog()
{
    if (file_)
        CloseHandle(file_);
}

void LabLog::line(std::string_view text)
{
    if (!file_)
        return;
    // Times are measured from construction, so 12345 ms elapsed gives the stamp "[12.345] ".
    const unsigned long long elapsed = GetTickCount64() - start_;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%llu.%03llu] ", elapsed / 1000, elapsed % 1000);
    std::string record = stamp;
    record += text;
    record += "\r\n";
    DWORD written = 0;
    // Each record goes out in a single WriteFile, so lines from one process are not split. A short
    // write is not retried.
    WriteFile(file_, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}

// seconds is widened before the multiply so the product is computed in 64 bits.
StopSignal::StopSignal(int seconds) : deadline_(GetTickCount64() + static_cast<unsigned long long>(seconds) * 1000)
{
    // The event is manual-reset, so once it is set every later wait returns true. It is named by
    // the process id so another process can open it knowing only the pid. If creation fails,
    // wait() relies on the deadline alone.
    event_ = CreateEventW(nullptr, TRUE, FALSE, EventName(GetCurrentProcessId()).c_str());
}

StopSignal::~StopSignal()
{
    if (event_)
        CloseHandle(event_);
}

std::wstring StopSignal::EventName(unsigned long processId) { return L"TorvaneLab.Stop." + std::to_wstring(processId); }

bool StopSignal::wait(unsigned milliseconds) const
{
    const unsigned long long now = GetTickCount64();
    if (now >= deadline_)
        return true;
    const unsigned long long left = deadline_ - now;
    // The wait is capped at the time left: with 40 ms left and 100 ms asked, it waits 40 ms.
    const DWORD timeout = static_cast<DWORD>(left < milliseconds ? left : milliseconds);
    // Returns true if the event fired, or if the deadline passed while waiting.
    if (event_)
        return WaitForSingleObject(event_, timeout) == WAIT_OBJECT_0 || GetTickCount64() >= deadline_;
    Sleep(timeout);
    return GetTickCount64() >= deadline_;
}

std::vector<std::wstring> Arguments(int argc, wchar_t** argv)
{
    // Skips argv[0] when it is present; with argc 0 the result is empty.
    return std::vector<std::wstring>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    bytes.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char chunk[8192];
    DWORD got = 0;
    bool ok = true;
    // The loop ends at end of file (got is 0) or on a read error. ok tells the two apart, and
    // bytes read before an error are kept.
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return ok;
}

bool WriteWholeFile(const std::wstring& path, std::string_view bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // CREATE_ALWAYS truncates any existing file. A write counts as failed when fewer bytes than
    // asked were written.
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

int Fail(LabLog& log, const std::wstring& message, int code)
{
    std::fwprintf(stderr, L"%ls\n", message.c_str());
    log.line("error: " + Utf8(message));
    return code;
}

} // namespace lab
