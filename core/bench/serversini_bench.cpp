// Time spent writing servers.ini over one list refresh, for growing reply counts: the
// records are kept in memory and the file is written when the replies pause. For
// comparison, the first counts are also written key by key through the profile functions
// (each write rewrites the whole file).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/listfiles.h"

namespace {

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

std::wstring Scratch()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"serversini_bench_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

double Refresh(const std::wstring& path, int replies)
{
    DeleteFileW(path.c_str());
    const auto start = std::chrono::steady_clock::now();
    {
        core::ServersIni ini(path);
        for (int row = 1; row <= replies; ++row) {
            core::StatusRow server;
            server.name = L"Lab server number " + std::to_wstring(row);
            server.server = {0x7F000001u, static_cast<std::uint16_t>(2302 + row % 1000)};
            server.map = L"Bloodgulch";
            server.players = L"7/16";
            server.gameType = L"Ctf";
            server.password = L"0";
            ini.WriteServerToIni(row, server);
        }
        ini.Flush(); // end of the refresh
    }
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

double RefreshKeyByKey(const std::wstring& path, int replies)
{
    DeleteFileW(path.c_str());
    const auto start = std::chrono::steady_clock::now();
    for (int row = 1; row <= replies; ++row) {
        const std::wstring section = std::to_wstring(row);
        const std::wstring keys[][2] = {{L"name", L"Lab server number " + section}, {L"ip", L"127.0.0.1"},
                                        {L"port", L"2302"}, {L"mapname", L"Bloodgulch"}, {L"players", L"7/16"},
                                        {L"gametype", L"Ctf"}, {L"password", L"0"}};
        for (const auto& key : keys)
            WritePrivateProfileStringW(section.c_str(), key[0].c_str(), key[1].c_str(), path.c_str());
        WritePrivateProfileStringW(L"SERVERCOUNT", L"Servers", section.c_str(), path.c_str());
        WritePrivateProfileStringW(L"SERVERCOUNT", L"Time", core::DateTimeText().c_str(), path.c_str());
    }
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

} // namespace

int wmain()
{
    const std::wstring folder = Scratch();
    const std::wstring path = folder + L"\\servers.ini";
    Refresh(path, 10); // first use loads the locale data and the file system paths
    std::printf("servers.ini writes per refresh (records in memory, file written after the burst)\n");
    std::printf("%8s %12s %14s\n", "replies", "total ms", "us per reply");
    for (int replies : {250, 500, 1000, 2000, 4000}) {
        const double ms = Refresh(path, replies);
        std::printf("%8d %12.1f %14.1f\n", replies, ms, ms * 1000.0 / replies);
    }
    std::printf("\nfor comparison, every key through the profile functions\n");
    std::printf("%8s %12s %14s\n", "replies", "total ms", "us per reply");
    for (int replies : {125, 250, 500}) {
        const double ms = RefreshKeyByKey(path, replies);
        std::printf("%8d %12.1f %14.1f\n", replies, ms, ms * 1000.0 / replies);
    }
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder.c_str());
    return 0;
}
