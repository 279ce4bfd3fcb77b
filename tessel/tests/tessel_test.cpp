/*
 * Tests the Tessel window from start to finish under keys and folders each test owns: load
 * captions, map moves, drop rules, how the archiver is found and started, and the shipped
 * executable run as its own process. The fixture creates two keys under the current user's hive,
 * which the form reads as its user and machine hives, and deletes them after each test. Message
 * boxes are recorded, so tests compare their texts in order. Drops arrive as real WM_DROPFILES
 * messages built in global memory, so the window's own drop handling runs.
 */
#include <windows.h>

#include <shlobj.h>

#include "lab/labinstall.h"
#include "lab/zipwriter.h"
#include "platform/controls/msgbox.h"
#include "tessel/frmtessel.h"
#include "tessel/tesselrules.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::wstring>;

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteFile(const std::wstring& path, const std::string& bytes)
{
    // Parent folders are created first, so nested paths such as "again\\TEST.MAP" can be written.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(fs::path(path), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::wstring Caption(HWND control)
{
    wchar_t text[1024] = {};
    GetWindowTextW(control, text, 1024);
    return text;
}

// The first line of a stand-in's log, as it wrote it (UTF-8, the tests' paths are ASCII).
std::wstring FirstLine(const std::wstring& log)
{
    const std::string bytes = testsupport::ReadFileBytes(log);
    // With no CRLF, find returns npos and substr keeps the whole file.
    const std::string line = bytes.substr(0, bytes.find("\r\n"));
    return std::wstring(line.begin(), line.end());
}

// A drop as the shell hands it over: DROPFILES followed by the wide paths.
void Drop(HWND window, const Texts& files)
{
    // The count starts at 1 for the extra null that ends the list, and each path adds its length
    // plus its own null; paths of 10 and 12 characters need 1 + 11 + 13 = 25 characters.
    std::size_t chars = 1;
    for (const auto& file : files)
        chars += file.size() + 1;
    // GHND zero-fills the block, which supplies every null, because copy writes none.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is an offset from the start of DROPFILES, so the paths begin right after the header.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* at = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const auto& file : files) {
        file.copy(at, file.size());
        at += file.size() + 1;
    }
    GlobalUnlock(memory);
    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0); // the window frees it
}

// Each test has keys of its own in place of the two hives, a scratch folder for the game
// and the archiver, and sees message boxes instead of showing them.
class Tessel : public ::testing::Test {
protected:
    // The process id in the key name keeps test processes that run at the same time out of each
    // other's keys.
    const std::wstring root = L"Software\\TorvaneXTests\\Tessel" + std::to_wstring(GetCurrentProcessId());
    HKEY user = nullptr;
    HKEY machine = nullptr;
    testsupport::ScratchFolder scratch;
    controls::RecordedMessageBoxes boxes;

    void SetUp() override
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, (root + L"\\User").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &user, nullptr);
        // Both keys sit under the current user's hive, so the test can write the "machine" side
        // without extra rights.
        RegCreateKeyExW(HKEY_CURRENT_USER, (root + L"\\Machine").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &machine,
                        nullptr);
        ASSERT_TRUE(user && machine);
    }
    void TearDown() override
    {
        RegCloseKey(user);
        RegCloseKey(machine);
        // Handles are closed before the whole tree is deleted.
        RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
    }

    std::wstring game() const { return scratch.file(L"Halo CE"); }
    std::wstring maps() const { return game() + L"\\maps"; }
    std::wstring winZipFolder() const { return scratch.file(L"Program Files\\WinZip"); }
    std::wstring winZipLog() const { return winZipFolder() + L"\\WINZIP32.log"; }

    void installGame() { ASSERT_TRUE(lab::InstallFakeGame(game(), testsupport::ProgramFolder(), machine)); }
    std::wstring installWinZip(bool defDir, bool appPath)
    {
        const std::wstring program = lab::CopyWinZipStandIn(winZipFolder(), testsupport::ProgramFolder());
        EXPECT_FALSE(program.empty());
        if (defDir)
            lab::RegisterWinZipDefDir(user, winZipFolder());
        if (appPath)
            lab::RegisterWinZipAppPath(user, program);
        return program;
    }
    std::unique_ptr<tessel::frmTessel> open()
    {
        auto form = std::make_unique<tessel::frmTessel>(tessel::TesselHives{user, machine});
        // SW_SHOWNOACTIVATE keeps the form from taking focus while tests run.
        form->Show(SW_SHOWNOACTIVATE);
        return form;
    }
    Texts shown() const
    {
        Texts texts;
        for (const auto& box : boxes.shown) {
            // Every box must carry the program title, and only the texts are returned for
            // comparison.
            EXPECT_EQ(box.title, tessel::kProgramTitle);
            texts.push_back(box.text);
        }
        return texts;
    }
};

TEST_F(Tessel, LoadShowsWhetherTheGameAndTheArchiverWereFound)
{
    const struct {
        bool game, winZip;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        // A null subkey empties each key of its subkeys and values, so each case starts from no
        // registration and no recorded boxes.
        RegDeleteTreeW(user, nullptr);
        RegDeleteTreeW(machine, nullptr);
        boxes.shown.clear();
        if (c.game)
            installGame();
        if (c.winZip)
            lab::RegisterWinZipDefDir(user, winZipFolder());
        auto form = open();
        // The load writes "No." with a period, unlike the initial "No", so a finished load can be
        // told apart from a load that never ran.
        EXPECT_EQ(Caption(form->lblCE), c.game ? L"Yes" : L"No.");
        // Only DefDir is registered here and no program is installed, yet the caption says Yes, so
        // this label follows DefDir alone.
        EXPECT_EQ(Caption(form->lblZip), c.winZip ? L"Winzip files: Yes" : L"Winzip files: Winzip not installed");
        EXPECT_EQ(shown(), c.game ? Texts{} : Texts{tessel::kGameMissing});
        EXPECT_EQ(form->mapsFolder(), c.game ? maps() : L"");
        EXPECT_TRUE(IsWindowVisible(form->hWnd()));
    }
}

TEST_F(Tessel, DroppedMapMovesIntoMapsAndAnInstalledOneStays)
{
    installGame();
    auto form = open();
    const std::wstring first = scratch.file(L"TEST.MAP");
    WriteFile(first, "first");
    Drop(form->hWnd(), {first});
    EXPECT_EQ(shown(), Texts{});
    EXPECT_EQ(testsupport::ReadFileBytes(maps() + L"\\TEST.MAP"), "first");
    EXPECT_FALSE(Exists(first));
    // The label shows the full dropped path, not just the file name.
    EXPECT_EQ(Caption(form->lblFile), first);

    const std::wstring second = scratch.file(L"again\\TEST.MAP");
    WriteFile(second, "second");
    Drop(form->hWnd(), {second});
    // The same file name dropped from another folder is refused: the message joins the text, a
    // CRLF and the target path, and neither file changes.
    EXPECT_EQ(shown(), Texts{std::wstring(tessel::kMapAlreadyInstalled) + L"\r\n" + maps() + L"\\TEST.MAP"});
    EXPECT_EQ(testsupport::ReadFileBytes(maps() + L"\\TEST.MAP"), "first");
    EXPECT_EQ(testsupport::ReadFileBytes(second), "second");
}

TEST_F(Tessel, WithoutTheGameKeyNothingMovesOrStarts)
{
    installWinZip(true, true);
    auto form = open();
    // Cleared after open, because the load already showed the missing-game box.
    boxes.shown.clear();
    const std::wstring map = scratch.file(L"lost.map");
    const std::wstring zip = scratch.file(L"lost.zip");
    const std::wstring rar = scratch.file(L"lost.rar");
    WriteFile(map, "m");
    WriteFile(zip, lab::BuildZip({{.name = "lost.map", .data = "m"}}));
    WriteFile(rar, "Rar!");
    for (const auto& file : {map, zip, rar})
        Drop(form->hWnd(), {file});
    // Each of the three kinds gets exactly one missing-game message and nothing else.
    EXPECT_EQ(shown(), (Texts{tessel::kGameMissing, tessel::kGameMissing, tessel::kGameMissing}));
    EXPECT_TRUE(Exists(map));
    // The pause gives any wrongly started archiver time to write its log before the test checks
    // that none exists.
    Sleep(300);
    EXPECT_FALSE(Exists(winZipLog()));
}

TEST_F(Tessel, DropRulesAndTheirMessages)
{
    installGame();
    auto form = open();
    const std::wstring a = scratch.file(L"a.map"), b = scratch.file(L"b.map");
    WriteFile(a, "a");
    WriteFile(b, "b");
    const struct {
        Texts files;
        Texts messages;
    } cases[] = {
        {{a, b}, {tessel::kOneFileOnly}},
        {{scratch.file(L"Halo CE")}, {tessel::kNoFolders}},
        {{scratch.file(L"notes.txt")}, {L"This file is a .txt & is not supported."}},
        {{scratch.file(L"shot.JPEG")}, {L"This file is a .peg & is not supported."}},
        {{scratch.file(L"pack.tar.gz")}, {}},
        {{scratch.file(L"pack.tgz")}, {}},
    };
    for (const auto& c : cases) {
        for (const auto& file : c.files)
            if (!Exists(file))
                WriteFile(file, "x");
        boxes.shown.clear();
        Drop(form->hWnd(), c.files);
        EXPECT_EQ(shown(), c.messages) << c.files.front();
        // The label takes the first path even when the drop is refused.
        EXPECT_EQ(Caption(form->lblFile), c.files.front());
    }
    EXPECT_TRUE(Exists(a) && Exists(b));
    EXPECT_FALSE(Exists(maps() + L"\\a.map"));
}

TEST_F(Tessel, ZipGoesToTheRegisteredArchiverWithQuotedPaths)
{
    installGame();
    const std::wstring program = installWinZip(true, true);
    auto form = open();
    // The blank in the archive name checks that every path on the command line is quoted.
    const std::wstring zip = scratch.file(L"new maps.zip");
    WriteFile(zip, lab::BuildZip({{.name = "bloodgulch2/bloodgulch2.map", .data = lab::MapLikeBytes(50000, 4)}}));
    Drop(form->hWnd(), {zip});
    // The archive path is shown first, then the unzipping message.
    EXPECT_EQ(shown(), (Texts{zip, tessel::kUnzipping}));
    ASSERT_TRUE(testsupport::WaitForFileText(winZipLog(), "done", 20000));
    EXPECT_EQ(FirstLine(winZipLog()), L"\"" + program + L"\" -e \"" + zip + L"\" \"" + maps() + L"\"");
    // The map sat in a subfolder inside the archive, but it is expected directly in maps.
    EXPECT_TRUE(testsupport::ReadFileBytes(maps() + L"\\bloodgulch2.map") == lab::MapLikeBytes(50000, 4));
}

TEST_F(Tessel, ArchiverNotRegisteredOrMissingGivesItsMessage)
{
    installGame();
    auto form = open();
    const std::wstring zip = scratch.file(L"m.zip");
    WriteFile(zip, lab::BuildZip({{.name = "m.map", .data = "m"}}));
    Drop(form->hWnd(), {zip});
    // With nothing registered, only the missing-archiver message appears, and no unzipping message
    // comes first.
    EXPECT_EQ(shown(), Texts{tessel::kWinZipMissing});

    // Registered, but the program it names is not there.
    lab::RegisterWinZipDefDir(user, winZipFolder());
    lab::RegisterWinZipAppPath(user, winZipFolder() + L"\\WINZIP32.EXE");
    auto registered = open();
    boxes.shown.clear();
    Drop(registered->hWnd(), {zip});
    // The program is registered but absent, so the unzipping message comes before the failure
    // message.
    EXPECT_EQ(shown(), (Texts{zip, tessel::kUnzipping, tessel::kWinZipMissing}));
    Sleep(300);
    EXPECT_FALSE(Exists(maps() + L"\\m.map"));
}

TEST_F(Tessel, RarIsHandedOverWithoutDefDirAndAPlantedProgramNeverRuns)
{
    installGame();
    const std::wstring program = installWinZip(false, true);
    // Where an unquoted "...\Program Files\WinZip\WINZIP32.EXE" would be looked for first.
    ASSERT_TRUE(CopyFileW(program.c_str(), scratch.file(L"Program.exe").c_str(), FALSE));
    auto form = open();
    // An App Path without DefDir still reads as not installed on the label, yet the next drop is
    // handed over.
    EXPECT_EQ(Caption(form->lblZip), L"Winzip files: Winzip not installed");
    const std::wstring rar = scratch.file(L"maps pack.rar");
    WriteFile(rar, "Rar!\x1a\x07");
    Drop(form->hWnd(), {rar});
    EXPECT_EQ(shown(), Texts{});
    ASSERT_TRUE(testsupport::WaitForFileText(winZipLog(), "refused", 20000));
    EXPECT_EQ(FirstLine(winZipLog()), L"\"" + program + L"\" -e \"" + rar + L"\" \"" + maps() + L"\"");
    EXPECT_FALSE(Exists(scratch.file(L"Program.log")));
}

struct FoundWindows {
    DWORD process;
    HWND main = nullptr;
    HWND box = nullptr;
};

// Notes the process's visible main window and message box.
BOOL CALLBACK NoteTesselWindow(HWND window, LPARAM l)
{
    // The window of another process, or any hidden window, is skipped, and the enumeration always
    // goes on.
    auto* f = reinterpret_cast<FoundWindows*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != f->process || !IsWindowVisible(window))
        return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    // Captions must match exactly: the form's caption marks the main window, and the program title
    // marks a message box.
    if (std::wstring(text) == tessel::kCaption)
        f->main = window;
    else if (std::wstring(text) == tessel::kProgramTitle)
        f->box = window;
    return TRUE;
}

// The shipped program on its own: copied alone into an empty folder, it starts and shows
// its window (after the message about the game's keys when this prefix has none).
TEST_F(Tessel, ProgramRunsAlone)
{
    const std::wstring alone = scratch.file(L"Tessel.exe");
    ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + L"Tessel.exe").c_str(), alone.c_str(), FALSE));
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    // The scratch folder is the current directory, so the copy runs with nothing beside it.
    std::wstring commandLine = L"\"" + alone + L"\"";
    ASSERT_TRUE(CreateProcessW(alone.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               scratch.path().c_str(), &startup, &process));
    CloseHandle(process.hThread);
    FoundWindows found{process.dwProcessId};
    const DWORD until = GetTickCount() + 20000;
    // The signed difference keeps the 20-second limit correct across a tick-count wrap.
    while (!found.main && static_cast<LONG>(until - GetTickCount()) > 0) {
        found.box = nullptr;
        EnumWindows(NoteTesselWindow, reinterpret_cast<LPARAM>(&found));
        // A box seen before the main window is dismissed with IDOK, so the load can go on and show
        // the window.
        if (found.box && !found.main)
            PostMessageW(found.box, WM_COMMAND, IDOK, 0);
        Sleep(100);
    }
    ASSERT_TRUE(found.main);
    // Closing the main window ends the message loop because main sets quitOnClose, and wWinMain
    // then returns 0.
    PostMessageW(found.main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hProcess);
}

} // namespace
