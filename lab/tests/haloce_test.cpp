/*
 * Tests the fake game program by copying it into a scratch folder and starting it as the browser
 * does: suspended, with a chosen priority class and working folder, then resumed. Each start
 * appends a record to haloce.run.txt beside the copied executable. lab::GameStartRecords splits
 * that text into one key/value map per start, and the tests compare the fields with what Launch
 * passed. One test stops the game through its named stop event; the other lets it end after the
 * seconds set in haloce.lab.ini.
 */
#include "lab/gamerecords.h"
#include "lab/tests/lab_client.h"
#include "testsupport/test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr unsigned kWaitMs = 10000;

// A copy of the fake game in a folder of its own, as a game folder would hold it.
class FakeGame : public testing::Test {
protected:
    void SetUp() override
    {
        // SetUp copies the executable before any test calls Launch, so game() names a real file.
        // FALSE lets an existing file at the target be overwritten.
        ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + L"haloce.exe").c_str(), game().c_str(), FALSE));
    }
    std::wstring game() const { return scratch_.file(L"haloce.exe"); }
    std::string runText() const { return testsupport::ReadFileBytes(scratch_.file(L"haloce.run.txt")); }

    // Starts the game as the browser does: application and command line, working folder,
    // priority class.
    HANDLE Launch(const std::wstring& arguments, const std::wstring& folder, DWORD priority)
    {
        // The command line starts with the quoted executable path. The first test expects exactly
        // this text back in the record's commandline field, so changing the format here changes
        // that expectation.
        std::wstring command = L"\"" + game() + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        // CREATE_SUSPENDED keeps the program from running until its priority has been set again
        // below. On failure the method returns nullptr, which the tests check with ASSERT_NE. The
        // caller owns the returned process handle and must close it.
        if (!CreateProcessW(game().c_str(), command.data(), nullptr, nullptr, FALSE,
                            priority | CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, folder.c_str(), &startup, &info))
            return nullptr;
        // Wine 8 ignores the priority class among the creation flags; set it again before the
        // program runs so the record shows it on Wine as on Windows.
        SetPriorityClass(info.hProcess, priority);
        ResumeThread(info.hThread);
        // Only the process handle is kept; the thread handle is not needed once the thread has
        // been resumed.
        CloseHandle(info.hThread);
        return info.hProcess;
    }

    testsupport::ScratchFolder scratch_;
    // This second folder serves as a working folder apart from the game's own, so the record's
    // folder field can be told apart from the executable's location.
    testsupport::ScratchFolder workFolder_;
};

TEST_F(FakeGame, RecordsEachStartAndStopsWhenTold)
{
    HANDLE first = Launch(L"-console -connect 127.0.0.1:2302", workFolder_.path(), HIGH_PRIORITY_CLASS);
    ASSERT_NE(first, nullptr);
    // The record is read only after its text contains "seconds=", so the parsed fields are not
    // taken from a half-written file.
    ASSERT_TRUE(testsupport::WaitForFileText(scratch_.file(L"haloce.run.txt"), "seconds=", kWaitMs));
    auto records = lab::GameStartRecords(runText());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["commandline"], "\"" + labtest::Narrow(game()) + "\" -console -connect 127.0.0.1:2302");
    // The record's folder has no trailing backslash, while the scratch path ends with one; hence
    // the "\\" appended before comparing.
    EXPECT_EQ(records[0]["folder"] + "\\", labtest::Narrow(workFolder_.path()));
    EXPECT_EQ(records[0]["priority"], "high");
    EXPECT_EQ(records[0]["priority_class"], "0x00000080");
    EXPECT_EQ(records[0]["seconds"], "30") << "the default time to live";
    EXPECT_EQ(records[0]["pid"], std::to_string(GetProcessId(first)));

    // A zero timeout only polls: WAIT_TIMEOUT means the process has not exited yet.
    EXPECT_EQ(WaitForSingleObject(first, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "it keeps running";
    ASSERT_TRUE(labtest::SetStopEvent(GetProcessId(first)));
    EXPECT_EQ(WaitForSingleObject(first, kWaitMs), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 1;
    GetExitCodeProcess(first, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(first);

    // A second start appends its own record.
    HANDLE second = Launch(L"-console", scratch_.path(), NORMAL_PRIORITY_CLASS);
    ASSERT_NE(second, nullptr);
    // "seconds=" is already in the file from the first record, so the second record is awaited by
    // its own command-line ending and CRLF instead.
    ASSERT_TRUE(testsupport::WaitForFileText(scratch_.file(L"haloce.run.txt"), "\" -console\r\n", kWaitMs));
    records = lab::GameStartRecords(runText());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["commandline"], "\"" + labtest::Narrow(game()) + "\" -console");
    // This start has no stop step, so it is terminated, and the wait makes sure it has ended
    // before the test returns.
    TerminateProcess(second, 1);
    WaitForSingleObject(second, kWaitMs);
    CloseHandle(second);
}

TEST_F(FakeGame, EndsByItselfAfterTheTimeFromItsIniFile)
{
    FILE* ini = _wfopen(scratch_.file(L"haloce.lab.ini").c_str(), L"wb");
    ASSERT_NE(ini, nullptr);
    // The ini file sets a one-second life in place of the default 30 that the first test checks.
    fputs("[lab]\r\nseconds=1\r\n", ini);
    fclose(ini);
    HANDLE game = Launch(L"-console", scratch_.path(), NORMAL_PRIORITY_CLASS);
    ASSERT_NE(game, nullptr);
    // No stop event is set here, so an exit within kWaitMs shows that the game ended by itself.
    EXPECT_EQ(WaitForSingleObject(game, kWaitMs), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(game);
    const auto records = lab::GameStartRecords(runText());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.at(0).at("seconds"), "1");
}

} // namespace
