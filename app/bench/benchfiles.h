// For the benchmarks (not tests): the small files they hand to the lab and read back, and
// the machine's load printed beside their figures.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

inline std::string ReadAll(const std::wstring& path)
{
    std::string text;
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        fclose(f);
    }
    return text;
}

inline void WriteAll(const std::wstring& path, const std::string& text)
{
    if (FILE* f = _wfopen(path.c_str(), L"wb")) {
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
}

// Waits until the file holds `needle` (a lab peer's "listening" line, say), at most `ms`.
inline bool WaitForText(const std::wstring& path, const char* needle, unsigned ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        if (ReadAll(path).find(needle) != std::string::npos)
            return true;
        Sleep(50);
    }
    return false;
}

// The port of a lab program's "listening on 127.0.0.1:P" log line; 0 without one.
inline int ListeningPort(const std::string& log)
{
    const std::string marker = "listening on 127.0.0.1:";
    const size_t at = log.find(marker);
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + marker.size());
}

// /proc/loadavg as the system under the emulator shows it.
inline std::string LoadAverage()
{
    std::ifstream file("Z:\\proc\\loadavg");
    std::string line;
    std::getline(file, line);
    return line.empty() ? "unknown" : line;
}

} // namespace bench
