/*
 * Tests the shell launcher in three ways. Shell result codes become a failure number, message and
 * source. A missing file fails with a filled report. A launched program sees the show state it was
 * asked for. The last test copies a helper program into a scratch folder, gives it a settings
 * file, starts it through ShellOpen and reads back the run record it writes.
 */
#include "core/shellopen.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShellOpen, ClassifiesShellResults)
{
    const struct {
        INT_PTR result;
        long number;
        const wchar_t* message;
    } cases[] = {
        {2, 53, L"File not found"},
        {11, -2147220456 + 11, L"The executable file is invalid or corrupt"},
        {29, 285, L"The file could not be opened because the DDE transaction failed. Please try again in a moment."},
        {32, 48, L"The specified dynamic-link library was not found."},
        {4, -2147220456 + 4, L"An error occurred occurred whilst trying to open or print the selected file."},
    };
    for (const auto& c : cases) {
        // Each result maps to a fixed number and message; results 11 and 4 give the same base
        // number plus the result itself.
        const core::ShellOpenFailure failure = core::ClassifyShellResult(c.result);
        EXPECT_EQ(failure.number, c.number) << c.result;
        EXPECT_EQ(failure.message, c.message) << c.result;
        EXPECT_TRUE(failure.source.ends_with(L".GShell"));
    }
}

TEST(ShellOpen, MissingFileFailsWithAReport)
{
    core::ShellOpenFailure failure;
    // The call returns false and fills the report passed as its last argument.
    EXPECT_FALSE(core::ShellOpen(L"C:\\no\\such\\folder\\page.htm", 10, L"", L"", L"open", nullptr, &failure));
    EXPECT_NE(failure.number, 0);
    EXPECT_FALSE(failure.message.empty());
}

namespace {

// The game's stand-in records the show state it was started with in its run record.
std::string RecordedShowState(const testsupport::ScratchFolder& folder)
{
    // Polls every 50 ms for up to 20 seconds; a record without "seconds=" is taken as not yet
    // complete and read again.
    const ULONGLONG end = GetTickCount64() + 20000;
    std::string record;
    while (GetTickCount64() < end) {
        record = testsupport::ReadFileBytes(folder.file(L"haloce.run.txt"));
        if (record.find("seconds=") != std::string::npos)
            break;
        Sleep(50);
    }
    const auto pidAt = record.find("pid=");
    if (pidAt != std::string::npos) {
        // Let it end before its folder goes.
        const DWORD pid = static_cast<DWORD>(std::stoul(record.substr(pidAt + 4)));
        if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid)) {
            WaitForSingleObject(process, 20000);
            CloseHandle(process);
        }
    }
    const auto at = record.find("show=");
    // A record without the field comes back whole behind a prefix, so the failed comparison shows
    // what was read.
    if (at == std::string::npos)
        return "no record: " + record;
    // When no '\r' follows, the length wraps to a huge value and substr stops at the end of the
    // record.
    return record.substr(at + 5, record.find('\r', at) - at - 5);
}

} // namespace

TEST(ShellOpen, ProgramsStartShownInTheStateAsked)
{
    // A program is started as asked, whatever the letter case of ".exe": never hidden.
    struct Case {
        const wchar_t* name;
        int showState;
        const wchar_t* parameters;
        const char* recorded;
    } cases[] = {
        {L"HALOCE.EXE", SW_SHOWMINNOACTIVE, L"-console", "7"},
        {L"haloce.exe", SW_SHOWNOACTIVATE, L"-console", "4"},
        {L"haloce.exe", 10, L"", "1"}, // no parameters: opened plainly, in the normal state
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder;
        // The copy's name varies the letter case of ".exe"; each case gets a fresh folder.
        ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + L"haloce.exe").c_str(), folder.file(c.name).c_str(), FALSE));
        const std::string ini = "[lab]\r\nseconds=1\r\n";
        HANDLE file = CreateFileW(folder.file(L"haloce.lab.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, ini.data(), static_cast<DWORD>(ini.size()), &written, nullptr);
        CloseHandle(file);
        ASSERT_TRUE(core::ShellOpen(folder.file(c.name), c.showState, c.parameters, L"", L"open", nullptr)) << c.name;
        // The recorded text is the numeric show state the helper saw: 7 and 4 for the two asked
        // states, 1 when no parameters are given.
        EXPECT_EQ(RecordedShowState(folder), c.recorded) << testing::PrintToString(std::wstring(c.name)) << " "
                                                         << c.showState;
    }
}
