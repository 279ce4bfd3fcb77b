// WINZIP32.EXE, the lab's stand-in for the archiver's command line: started as
//   WINZIP32.EXE -e "<archive>" "<folder>"
// it appends its whole command line to a log beside itself (its own name with ".log"),
// extracts a zip archive into the folder with our zip reader (bare names, never
// overwriting), logs what it did, and refuses anything else.
#include <windows.h>

#include <shellapi.h>

#include "maps/zipfiles.h"

#include <string>
#include <vector>

namespace {

class Log : public maps::UnzipEvents {
public:
    Log()
    {
        wchar_t self[MAX_PATH];
        const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring path(self, length);
        const auto dot = path.find_last_of(L'.');
        path = (dot == std::wstring::npos ? path : path.substr(0, dot)) + L".log";
        file_ = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~Log()
    {
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
    }
    void line(const std::wstring& text)
    {
        const std::wstring withEnd = text + L"\r\n";
        const int size = WideCharToMultiByte(CP_UTF8, 0, withEnd.c_str(), static_cast<int>(withEnd.size()), nullptr, 0,
                                             nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, withEnd.c_str(), static_cast<int>(withEnd.size()), bytes.data(), size, nullptr,
                            nullptr);
        DWORD written = 0;
        WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    bool cancel(const std::wstring&) override { return false; }
    long overwritePrompt(const std::wstring&) override { return 100; }
    std::optional<std::string> passwordRequest() override { return std::nullopt; }
    void print(const std::wstring& text) override { line(text); }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

int Run()
{
    Log log;
    log.line(GetCommandLineW());
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> argv(args, args + count);
    LocalFree(args);
    if (argv.size() != 4 || _wcsicmp(argv[1].c_str(), L"-e") != 0) {
        log.line(L"refused: expected -e \"<archive>\" \"<folder>\"");
        return 2;
    }
    maps::FileSource archive(argv[2]);
    if (!archive.isOpen() || !maps::zip::ReadDirectory(archive)) {
        log.line(L"refused: not a zip archive: " + argv[2]);
        return 3;
    }
    maps::FolderTarget folder(argv[3]);
    const long result = maps::ExtractArchive(archive, argv[2], {}, {}, folder, log);
    log.line(result == maps::kUnzipOk ? L"done" : L"failed: " + std::to_wstring(result));
    return result == maps::kUnzipOk ? 0 : 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return Run(); }
