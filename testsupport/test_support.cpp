/*
 * Helpers that let tests run the build's lab programs and inspect their files: scratch folders
 * under the temporary folder, child processes found beside the test program, whole-file reads and
 * writes, and polling for text in a log. Lab programs are started on port 0 and write the port
 * they got to their log, which WaitForListeningPort parses. StartLabServers tells the servers to
 * write list.txt, and StartLabMaster tells the master to read list.txt from the same scratch
 * folder. Every wait here polls a file or a process handle; none pumps window messages.
 */
#include "testsupport/test_support.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testsupport {

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Tries names torvane-test-<pid>-<n>, with the counter shared by every scratch folder of the
// process. It takes the first name CreateDirectoryW can create, so a folder left by an earlier run
// with the same process id is skipped.
ScratchFolder::ScratchFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static unsigned counter = 0;
    for (;;) {
        std::wstringstream name;
        name << temp << L"torvane-test-" << GetCurrentProcessId() << L'-' << ++counter;
        if (CreateDirectoryW(name.str().c_str(), nullptr)) {
            // The stored path ends in a backslash so file() can append a name directly.
            path_ = name.str() + L"\\";
            return;
        }
    }
}

// Deletes the folder's contents depth first and then the folder itself; the folder must end in a
// backslash because "*" is appended directly. Failed deletions are ignored.
static void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // The search also lists the folder itself and its parent; recursing into either would
            // leave the scratch tree.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring full = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full + L"\\");
            else {
                // Clears the read-only attribute first, since DeleteFileW refuses a read-only
                // file.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

LabProcess::LabProcess(const std::wstring& exe, const std::wstring& args)
{
    // The program path is quoted because the folder may contain spaces. CreateProcessW may write
    // into the command buffer, so it gets the string's writable data().
    std::wstring command = L"\"" + ProgramFolder() + exe + L"\" " + args;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        // Only the process handle is kept. If creation fails, process_ stays null, running()
        // reports false and wait() returns -1.
        CloseHandle(info.hThread);
        process_ = info.hProcess;
    }
}

LabProcess::~LabProcess()
{
    if (!process_)
        return;
    // A program still running is killed with exit code 1; the bounded wait that follows lets it
    // end before the handle is closed.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT)
        TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
}

bool LabProcess::running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

int LabProcess::wait(unsigned milliseconds)
{
    // A wait that times out or fails, and a program that never started, all give -1.
    if (!process_ || WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    // Sharing read, write and delete lets a log be read while the lab program still has it open
    // for writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[4096];
    DWORD got = 0;
    // Reads in 4096-byte chunks until ReadFile fails or reports zero bytes, which marks the end of
    // the file.
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // ASSERT_NE in a void function returns at once on failure, so no write is tried on an invalid
    // handle.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string PseudoRandomBytes(size_t size, unsigned seed)
{
    // Each step multiplies and adds with unsigned wraparound modulo 2^32, and the byte is bits 16
    // to 23 of the new state. Seed 0 gives a first state of 12345, whose bits from 16 up are zero,
    // so the first byte is 0.
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 16);
    }
    return bytes;
}

bool WaitForFileText(const std::wstring& path, const std::string& needle, unsigned milliseconds)
{
    // The file is checked at least once, even with zero milliseconds, then every 20 ms. A missing
    // file reads as empty and simply fails the check.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    do {
        if (ReadFileBytes(path).find(needle) != std::string::npos)
            return true;
        Sleep(20);
    } while (GetTickCount64() < end);
    return false;
}

int FreePort(bool udp)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address asks the system for any unused port, and getsockname writes the
    // chosen one back into the same address.
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(s);
    return ntohs(address.sin_port);
}

int WaitForListeningPort(const std::wstring& logPath, unsigned milliseconds)
{
    static const std::string kListening = "listening on 127.0.0.1:";
    if (!WaitForFileText(logPath, kListening, milliseconds))
        return 0;
    const std::string text = ReadFileBytes(logPath);
    // The wait has already seen the line, so find succeeds; atoi reads the digits after the colon
    // and stops at the line end.
    const size_t at = text.find(kListening) + kListening.size();
    return std::atoi(text.c_str() + at);
}

std::vector<int> ListPorts(const std::wstring& listPath)
{
    std::vector<int> ports;
    std::istringstream lines(ReadFileBytes(listPath));
    for (std::string line; std::getline(lines, line);) {
        // Uses the last colon, so the port after the address is read. Lines without a colon, such
        // as a blank line, are skipped.
        const size_t colon = line.rfind(':');
        if (colon != std::string::npos)
            ports.push_back(std::atoi(line.c_str() + colon + 1));
    }
    return ports;
}

testing::AssertionResult StartLabServers(const ScratchFolder& scratch, const std::string& scenario,
                                         std::unique_ptr<LabProcess>& servers, unsigned milliseconds)
{
    // Writes the scenario in binary so its bytes reach the lab program unchanged.
    const std::wstring scenarioPath = scratch.file(L"scenario.txt");
    FILE* file = _wfopen(scenarioPath.c_str(), L"wb");
    if (!file)
        return testing::AssertionFailure() << "cannot write the scenario";
    fwrite(scenario.data(), 1, scenario.size(), file);
    fclose(file);
    const std::wstring log = scratch.file(L"servers.log");
    // The servers pick their own ports, write their addresses to list.txt for the master to read,
    // log to servers.log and stop after 120 seconds.
    servers = std::make_unique<LabProcess>(L"labservers.exe", L"--scenario \"" + scenarioPath +
                                                                  L"\" --first-port 0 --list-out \"" +
                                                                  scratch.file(L"list.txt") + L"\" --log \"" + log +
                                                                  L"\" --seconds 120");
    // Any line containing "listening" counts as ready; on time-out the log text becomes the
    // failure message.
    if (!WaitForFileText(log, "listening", milliseconds))
        return testing::AssertionFailure() << ReadFileBytes(log);
    return testing::AssertionSuccess();
}

testing::AssertionResult StartLabMaster(const ScratchFolder& scratch, std::unique_ptr<LabProcess>& master, int& port,
                                        unsigned milliseconds)
{
    const std::wstring log = scratch.file(L"master.log");
    master = std::make_unique<LabProcess>(L"labmaster.exe", L"--port 0 --list \"" + scratch.file(L"list.txt") +
                                                                L"\" --log \"" + log + L"\" --seconds 120");
    // WaitForListeningPort gives 0 only on time-out, so 0 marks the failure here.
    port = WaitForListeningPort(log, milliseconds);
    if (port == 0)
        return testing::AssertionFailure() << ReadFileBytes(log);
    return testing::AssertionSuccess();
}

} // namespace testsupport
