/*
 * Starts labmirror.exe for one test in its own scratch folder and reads back the port it chose.
 * The constructor writes the given files and the scenario into the folder. It then passes their
 * paths, a port file, a log file and a 300-second lifetime, and waits for the log to say
 * "listening". url, log and logShows all work from that same folder and port afterwards.
 */
#include "maps/tests/mirror_lab.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace mapstest {

MirrorLab::MirrorLab(const std::string& scenario, const std::vector<std::pair<std::wstring, std::string>>& files)
{
    // Each stream closes at the end of its loop pass, so every file is complete before the mirror
    // starts.
    for (const auto& [name, bytes] : files) {
        std::ofstream out(std::filesystem::path(folder_.file(name)), std::ios::binary);
        out << bytes;
    }
    std::wstring args = L"--port-out \"" + folder_.file(L"port.txt") + L"\" --log \"" + folder_.file(L"log.txt") +
                        L"\" --seconds 300";
    if (!scenario.empty()) {
        std::ofstream out(std::filesystem::path(folder_.file(L"scenario.txt")), std::ios::binary);
        out << scenario;
        // Closed explicitly so the scenario is flushed before the mirror reads it.
        out.close();
        args += L" --scenario \"" + folder_.file(L"scenario.txt") + L"\"";
    }
    process_ = std::make_unique<testsupport::LabProcess>(L"labmirror.exe", args);
    // If "listening" does not appear within 20000 ms, port_ stays 0, and a test can detect the
    // failed start through port().
    if (testsupport::WaitForFileText(folder_.file(L"log.txt"), "listening", 20000))
        port_ = std::atoi(testsupport::ReadFileBytes(folder_.file(L"port.txt")).c_str());
}

std::wstring MirrorLab::url(const std::wstring& path) const
{
    return L"http://127.0.0.1:" + std::to_wstring(port_) + path;
}

std::string MirrorLab::log() const { return testsupport::ReadFileBytes(folder_.file(L"log.txt")); }

bool MirrorLab::logShows(const std::string& text, unsigned milliseconds) const
{
    return testsupport::WaitForFileText(folder_.file(L"log.txt"), text, milliseconds);
}

void UseDeadProxy()
{
    // A loopback port where nothing listens: a request that went through it would fail.
    static const wchar_t kProxy[] = L"http://127.0.0.1:1";
    SetEnvironmentVariableW(L"http_proxy", kProxy);
    SetEnvironmentVariableW(L"HTTP_PROXY", kProxy);
    // SetEnvironmentVariableW changes only the process environment block, while the C runtime
    // keeps its own copy that _wputenv updates. Both are set, under both spellings of the name.
    _wputenv((std::wstring(L"http_proxy=") + kProxy).c_str());
    _wputenv((std::wstring(L"HTTP_PROXY=") + kProxy).c_str());
}

} // namespace mapstest
