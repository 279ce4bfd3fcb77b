// What every lab program needs from Windows: its log file, its stop signal, file reading.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lab {

// The log named by --log: one line per event, flushed at once so a test can read it while
// the program runs. Without a file name nothing is written.
class LabLog {
public:
    explicit LabLog(const std::wstring& path);
    ~LabLog();
    LabLog(const LabLog&) = delete;
    LabLog& operator=(const LabLog&) = delete;
    void line(std::string_view text);

private:
    void* file_ = nullptr;
    unsigned long long start_ = 0;
};

// A program stops when its time is up or when the named event "TorvaneLab.Stop.<pid>" is set.
class StopSignal {
public:
    explicit StopSignal(int seconds);
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;
    // Waits up to `milliseconds` (less when the time runs out first); true when the program
    // must stop.
    bool wait(unsigned milliseconds) const;
    bool stopped() const { return wait(0); }
    static std::wstring EventName(unsigned long processId);

private:
    void* event_ = nullptr;
    unsigned long long deadline_ = 0;
};

// The program's arguments after its name.
std::vector<std::wstring> Arguments(int argc, wchar_t** argv);

// A whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// Writes `bytes` as the whole file.
bool WriteWholeFile(const std::wstring& path, std::string_view bytes);

// Reports a start-up error on stderr and in the log; returns `code` for main to return.
int Fail(LabLog& log, const std::wstring& message, int code);

} // namespace lab
