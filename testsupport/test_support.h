// Helpers for tests: where the build's programs are, running a lab program, scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Below this key of HKEY_CURRENT_USER each test program has its own settings root,
// "<program>-<process id>", removed when the program ends (test_main.cpp).
inline constexpr wchar_t kTestSettingsRoot[] = L"Software\\TorvaneXTests";

// Folder of the running test program (with a trailing backslash); the build puts every
// program, the lab's included, in that one folder.
std::wstring ProgramFolder();

// A new empty folder under the system's temporary folder, removed by the destructor.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& path() const { return path_; } // with a trailing backslash
    std::wstring file(const std::wstring& name) const { return path_ + name; }

private:
    std::wstring path_;
};

// A lab program started for a test and stopped when the object goes away.
class LabProcess {
public:
    // exe is a file name in ProgramFolder(); args is the rest of the command line.
    LabProcess(const std::wstring& exe, const std::wstring& args);
    ~LabProcess();
    LabProcess(const LabProcess&) = delete;
    LabProcess& operator=(const LabProcess&) = delete;
    bool running() const;
    // Waits for the program to end by itself; returns its exit code, or -1 on time-out.
    int wait(unsigned milliseconds);

private:
    void* process_ = nullptr;
};

// Reads a whole file as bytes; empty when missing.
std::string ReadFileBytes(const std::wstring& path);

// Writes `bytes` as the whole file, made anew; a failure to create the file fails the test.
void WriteFileBytes(const std::wstring& path, const std::string& bytes);

// `size` bytes of noise, the same for the same `seed`.
std::string PseudoRandomBytes(size_t size, unsigned seed);

// Waits (polling, without a message loop) until a file exists and holds text containing
// `needle`; returns false after `milliseconds`.
bool WaitForFileText(const std::wstring& path, const std::string& needle, unsigned milliseconds);

// A free TCP or UDP port on 127.0.0.1 at the time of the call: only for a port that must
// refuse (another program may take it at any time). Lab peers bind port 0 instead.
int FreePort(bool udp);

// The port of a lab program's "listening on 127.0.0.1:P" log line once it is written; 0 when
// no such line comes within `milliseconds`.
int WaitForListeningPort(const std::wstring& logPath, unsigned milliseconds);

// The ports of a lab list file (one "127.0.0.1:port" a line), in its order.
std::vector<int> ListPorts(const std::wstring& listPath);

// Lab game servers playing `scenario` for 120 seconds, the scenario written to scenario.txt in
// `scratch`, their list to list.txt, their log to servers.log. Fails with the log when they
// are not listening within `milliseconds`.
testing::AssertionResult StartLabServers(const ScratchFolder& scratch, const std::string& scenario,
                                         std::unique_ptr<LabProcess>& servers, unsigned milliseconds);

// The lab master for 120 seconds, on a port the system gives, listing list.txt in `scratch`,
// its log in master.log. Fails with the log when it is not listening within `milliseconds`;
// else `port` is its port.
testing::AssertionResult StartLabMaster(const ScratchFolder& scratch, std::unique_ptr<LabProcess>& master, int& port,
                                        unsigned milliseconds);

} // namespace testsupport
