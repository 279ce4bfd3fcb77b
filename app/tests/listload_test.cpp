// favorites.ini and buddies.ini through the main window's real load and close, in a folder
// of the test's own: a file in a form the profile functions read comes in as entries and
// goes out in the program's own form; a file that could not be read whole stays byte for
// byte, whatever the player does, and the start-up says so once.
#include "app/buddies.h"
#include "app/commands.h"
#include "app/faveslist.h"
#include "app/frmMain.h"
#include "app/links.h"
#include "app/services.h"
#include "base/error.h"
#include "core/listfiles.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace app;

namespace {

using testsupport::PseudoRandomBytes;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Both the number of sections each well-formed fixture writes and the count its header declares;
// Numbered builds this many titles, so the two must stay equal.
constexpr int kEntries = 5;

// Builds a favourites file. It writes the header and the count section with Favorites=count, then
// sections 1 to `sections`. Each section holds "Server n", host 10.0.0.n:2302, CTF and password
// pwn, and every line ends with `end`. The count and the number of sections differ only where a
// case wants the count to run past them. For example, (8, 5, "\r\n") declares 8 entries and writes
// five sections. With (kEntries, kEntries, "\r\n") it is also the exact text the readable cases
// expect back after close.
std::string FavouritesText(int count, int sections, const std::string& end)
{
    std::string text = "[TORVANE FAVORITES]" + end + "[FAVECOUNT]" + end + "Favorites=" + std::to_string(count) + end;
    for (int i = 1; i <= sections; ++i) {
        const std::string n = std::to_string(i);
        text += "[" + n + "]" + end + "name=Server " + n + end + "hostname=10.0.0." + n + ":2302" + end +
                "gametype=CTF" + end + "password=pw" + n + end;
    }
    return text;
}

// Builds a buddies file the same way as FavouritesText: a header, the count section with
// Buddies=count, then sections 1 to `sections`, each with "Buddy n" and last server 10.0.0.n:2302.
std::string BuddiesText(int count, int sections, const std::string& end)
{
    std::string text = "[TORVANE MOFOS]" + end + "[MOFOCOUNT]" + end + "Buddies=" + std::to_string(count) + end;
    for (int i = 1; i <= sections; ++i) {
        const std::string n = std::to_string(i);
        text += "[" + n + "]" + end + "buddyname=Buddy " + n + end + "lastserver=10.0.0." + n + ":2302" + end;
    }
    return text;
}

// Prepends the FF FE mark and follows every char with a zero byte, so a 10-char text becomes 22
// bytes; this widens correctly only for ASCII text, which both makers produce.
std::string Utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// One form the file can take; `bytes` receives the list's maker (FavouritesText or BuddiesText),
// so the same case serves both the favourites and the buddies test.
struct Case {
    const char* tag; // the test's name
    // The file as found, from the list's maker (count, sections present, line end).
    std::function<std::string(std::function<std::string(int, int, const std::string&)>)> bytes;
    bool heldOpen;  // by another program, with no sharing, while the program starts
    bool asEntries; // read as the list's entries; else the file could not be read whole
};

// The first five forms must load as the five entries: three line ends, UTF-16LE with its mark and
// UTF-8 with its mark. The other four must leave the file byte for byte with one notice: random
// bytes, 40000 entries, a count of 8 over five sections, and a well-formed file held open with no
// sharing during load.
const Case kCases[] = {
    {"CrLf", [](auto list) { return list(kEntries, kEntries, "\r\n"); }, false, true},
    {"LfAlone", [](auto list) { return list(kEntries, kEntries, "\n"); }, false, true},
    {"CrAlone", [](auto list) { return list(kEntries, kEntries, "\r"); }, false, true},
    {"Utf16LeWithItsMark", [](auto list) { return Utf16(list(kEntries, kEntries, "\r\n")); }, false, true},
    {"Utf8WithItsMark", [](auto list) { return "\xEF\xBB\xBF" + list(kEntries, kEntries, "\r\n"); }, false, true},
    {"RandomBytes", [](auto) { return PseudoRandomBytes(65536, 2026); }, false, false},
    {"FortyThousandEntries", [](auto list) { return list(40000, 40000, "\r\n"); }, false, false},
    {"CountBeyondTheSections", [](auto list) { return list(8, kEntries, "\r\n"); }, false, false},
    {"HeldOpenAtStartUp", [](auto list) { return list(kEntries, kEntries, "\r\n"); }, true, false},
};

// gtest calls this to print a parameter, so failures and listings show the tag rather than the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.tag; }

// Each test builds a real frmMain in a scratch folder through start(). Toasts and balloons are
// caught through the popup handlers so tests can inspect them. TearDown resets every process-wide
// hook so one test's state never reaches the next.
class ListsThroughLoadAndClose : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Every toast is recorded; notices() later keeps only the unreadable-list ones.
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
        // Only the balloon's message is kept; its second argument is dropped.
        SetShowPopupHandler([this](const std::wstring& message, const std::wstring&) { balloons.push_back(message); });
    }
    void TearDown() override
    {
        // The window goes first, while the app folder and handlers it may use on its way out are
        // still set; the hooks are reset after it.
        form.reset();
        // Undoes the ListLoad test that makes the list control fail, so later tests get a created
        // control.
        faveslist_testing::FailCreation(false);
        SetShowPopMsgHandler(nullptr);
        SetShowPopupHandler(nullptr);
        // Returns the list-file module to an empty folder and no remembered files, as a fresh
        // process would have.
        core::listfiles_testing::SetAppFolder(L"");
        core::listfiles_testing::ForgetKeptFiles();
    }

    // The program's start in a new folder of its own holding `files` and the `folders`;
    // `held` held open with no sharing while the window loads.
    void start(const std::vector<std::pair<const wchar_t*, std::string>>& files, const wchar_t* held = nullptr,
               const std::vector<const wchar_t*>& folders = {})
    {
        // The old window ends before the old scratch folder is replaced on the next line, so it
        // never outlives the files it loaded.
        form.reset();
        folder = std::make_unique<testsupport::ScratchFolder>();
        // path() ends with a separator, as the folder + name joins elsewhere rely on; the last
        // character is cut so the app folder is set without it.
        core::listfiles_testing::SetAppFolder(folder->path().substr(0, folder->path().size() - 1));
        // Forgotten again here because a test may call start more than once; the folder test does
        // so four times.
        core::listfiles_testing::ForgetKeptFiles();
        // Cleared so notices() and balloons reflect only this start.
        toasts.clear();
        balloons.clear();
        for (const auto& [name, bytes] : files)
            WriteFileBytes(file(name), bytes);
        // Folders stand where a list file is expected; this is used by the folder-in-place test.
        for (const wchar_t* name : folders)
            ASSERT_TRUE(CreateDirectoryW(file(name).c_str(), nullptr));
        // Share mode 0 refuses every other open while the handle lives; it is taken before the
        // window exists, so the program's read during Load is the one refused.
        HANDLE lock = held ? CreateFileW(file(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr)
                           : INVALID_HANDLE_VALUE;
        if (held) {
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        }
        form = std::make_unique<frmMain>();
        // Load's result is kept and the handle released before asserting, because ASSERT_TRUE
        // returns from start early and would otherwise leave the file held. The lock is gone by
        // close, so a held file that stays unchanged proves Load remembered it as unreadable.
        const bool loaded = form->Load();
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        ASSERT_TRUE(loaded);
        // Shown without activation, so the test run does not take focus from the desktop.
        form->Show(SW_SHOWNOACTIVATE);
    }
    // SendMessageW is synchronous, so the window's close, including any save of its lists, has
    // finished when this returns.
    void close() { SendMessageW(form->hwnd(), WM_CLOSE, 0, 0); }
    std::wstring file(const wchar_t* name) const { return folder->file(name); }
    frmBuddies& buddiesWindow() { return form->feature<Buddies>()->window(); }
    // Only toasts containing "could not be read" count, so other start-up toasts, such as the
    // missing game folder's, never disturb the exact-one-notice checks.
    std::vector<std::wstring> notices() const
    {
        std::vector<std::wstring> found;
        for (const std::wstring& text : toasts)
            if (text.find(L"could not be read") != std::wstring::npos)
                found.push_back(text);
        return found;
    }
    // List indexes run from 1 through ListCount inclusive, as GetData is called here; an empty
    // list gives an empty vector.
    static std::vector<std::wstring> Titles(FavesList& list)
    {
        std::vector<std::wstring> titles;
        for (int i = 1; i <= list.ListCount(); ++i)
            titles.push_back(list.GetData(i).title);
        return titles;
    }
    // "Server " gives "Server 1" to "Server 5", the names the makers write for kEntries sections.
    static std::vector<std::wstring> Numbered(const wchar_t* stem)
    {
        std::vector<std::wstring> titles;
        for (int i = 1; i <= kEntries; ++i)
            titles.push_back(stem + std::to_wstring(i));
        return titles;
    }

    std::unique_ptr<testsupport::ScratchFolder> folder;
    std::unique_ptr<frmMain> form;
    std::vector<std::wstring> toasts, balloons;
};

// The same start and close for tests with a file of their own.
class ListLoad : public ListsThroughLoadAndClose {};

// A readable form must give five entries with host and password intact and no notice. Its file
// must come back after close as the plain CRLF text FavouritesText makes, so LF, CR, UTF-16 and
// UTF-8 inputs all end in that one form. An unreadable form must give an empty list. It stays
// unchanged even after a command that saves, and it earns one notice naming the file.
TEST_P(ListsThroughLoadAndClose, FavouritesComeInWholeOrStayAsTheyWere)
{
    const Case& c = GetParam();
    // Kept to compare the file after close.
    const std::string before = c.bytes(FavouritesText);
    start({{L"favorites.ini", before}}, c.heldOpen ? L"favorites.ini" : nullptr);
    if (c.asEntries) {
        EXPECT_EQ(Titles(form->myFaves1), Numbered(L"Server "));
        EXPECT_EQ(form->myFaves1.GetData(3).hostName, L"10.0.0.3:2302");
        EXPECT_EQ(form->myFaves1.GetData(3).passWord, L"pw3");
        EXPECT_TRUE(notices().empty());
        close();
        // The window rewrites the file in its own form on close, though nothing was changed.
        EXPECT_TRUE(ReadFileBytes(file(L"favorites.ini")) == FavouritesText(kEntries, kEntries, "\r\n"));
        return;
    }
    EXPECT_EQ(form->myFaves1.ListCount(), 0);
    // Delete Favorite saves the list: not over this file.
    form->clickIt(cmd::FaveDelete);
    close();
    EXPECT_TRUE(ReadFileBytes(file(L"favorites.ini")) == before);
    // Vector equality also fails on a second copy of the notice, so it must be raised exactly
    // once.
    EXPECT_EQ(notices(), std::vector<std::wstring>{L"favorites.ini could not be read and is left unchanged."});
}

// The same two paths as the favourites test for buddies.ini. The readable path also deletes with
// no row selected, so the comparison covers that save as well as the one at close.
TEST_P(ListsThroughLoadAndClose, BuddiesComeInWholeOrStayAsTheyWere)
{
    const Case& c = GetParam();
    const std::string before = c.bytes(BuddiesText);
    start({{L"buddies.ini", before}}, c.heldOpen ? L"buddies.ini" : nullptr);
    frmBuddies& window = buddiesWindow();
    if (c.asEntries) {
        EXPECT_EQ(Titles(window.myFaves1), Numbered(L"Buddy "));
        // A buddy's lastserver value is read into the entry's hostName.
        EXPECT_EQ(window.myFaves1.GetData(4).hostName, L"10.0.0.4:2302");
        EXPECT_TRUE(notices().empty());
        // Delete with no row selected saves the whole list.
        window.cmdMenu_Click(frmBuddies::kDelete);
        close();
        EXPECT_TRUE(ReadFileBytes(file(L"buddies.ini")) == BuddiesText(kEntries, kEntries, "\r\n"));
        return;
    }
    EXPECT_EQ(window.myFaves1.ListCount(), 0);
    // The delete still triggers a save, which must not reach the unreadable file.
    window.cmdMenu_Click(frmBuddies::kDelete);
    close();
    EXPECT_TRUE(ReadFileBytes(file(L"buddies.ini")) == before);
    EXPECT_EQ(notices(), std::vector<std::wstring>{L"buddies.ini could not be read and is left unchanged."});
}

// The name generator turns each tag into the test's suffix, e.g.
// EveryForm/ListsThroughLoadAndClose.FavouritesComeInWholeOrStayAsTheyWere/CrLf; tags must stay
// unique and made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(EveryForm, ListsThroughLoadAndClose, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& one) { return std::string(one.param.tag); });

// With control creation made to fail before start, a well-formed file of three entries is still
// treated as unreadable. It gets the notice and survives a delete and close. TearDown turns the
// failure off again.
TEST_F(ListLoad, WithoutItsListControlFavoritesIniIsLeftAlone)
{
    const std::string before = FavouritesText(3, 3, "\r\n");
    faveslist_testing::FailCreation(true);
    start({{L"favorites.ini", before}});
    EXPECT_FALSE(form->myFaves1.created());
    form->clickIt(cmd::FaveDelete);
    close();
    EXPECT_TRUE(ReadFileBytes(file(L"favorites.ini")) == before);
    EXPECT_EQ(notices(), std::vector<std::wstring>{L"favorites.ini could not be read and is left unchanged."});
}

// A count of 8 over five sections makes buddies.ini unreadable. Three ways of adding a buddy are
// tried: typed name with Add, a buddy link, and AddPlayer. Each lands in the list and raises its
// own "Problem Adding Buddy" balloon, the file stays as it was, and the start-up notice is still
// the only one.
TEST_F(ListLoad, ABuddyAddedToAnUnreadableFileStaysInTheListOnly)
{
    const std::string before = BuddiesText(8, kEntries, "\r\n");
    start({{L"buddies.ini", before}});
    frmBuddies& window = buddiesWindow();
    SetWindowTextW(window.txtBuddy, L"Typed");
    window.cmdMenu_Click(frmBuddies::kAdd);
    form->feature<Links>()->HandleUrlCommand(L"halo://buddy/Linked");
    form->feature<Buddies>()->AddPlayer(L"Listed", L"127.0.0.1:2302");
    EXPECT_EQ(Titles(buddiesWindow().myFaves1), (std::vector<std::wstring>{L"Typed", L"Linked", L"Listed"}));
    ASSERT_EQ(balloons.size(), 3u);
    for (const std::wstring& balloon : balloons)
        EXPECT_EQ(balloon.rfind(L"Problem Adding Buddy: Error ", 0), 0u) << balloon;
    close();
    EXPECT_TRUE(ReadFileBytes(file(L"buddies.ini")) == before);
    EXPECT_EQ(notices().size(), 1u);
}

// A folder where a list file belongs can be neither read nor replaced: it stays, and the
// start-up names it like any list that could not be read whole.
TEST_F(ListLoad, AFolderInAListFilesPlaceIsNamedInTheNoticeAndStays)
{
    // Each list name in turn; start() replaces the scratch folder and clears the toasts every
    // pass, so the checks see only that name's run.
    for (const wchar_t* name : {L"favorites.ini", L"buddies.ini", L"mirrors.ini", L"settings.ini"}) {
        SCOPED_TRACE(base::Utf8(name));
        // No files; just a folder bearing the list's name.
        start({}, nullptr, {name});
        const std::wstring path = file(name);
        // A file inside the folder shows after close that the folder was neither removed nor
        // replaced by a file.
        WriteFileBytes(path + L"\\inside.txt", "mine");
        close();
        EXPECT_EQ(notices(), std::vector<std::wstring>{std::wstring(name) + L" could not be read and is left unchanged."});
        EXPECT_TRUE(core::FolderExists(path));
        EXPECT_TRUE(ReadFileBytes(path + L"\\inside.txt") == "mine");
    }
}

// Empty files count as empty lists, not unreadable ones, so no notice appears. A favourite and a
// buddy added afterwards raise no toast or balloon. After close they read back through the core
// loaders, and the untouched mirrors file stays empty.
TEST_F(ListLoad, EmptyFilesAreEmptyListsThatTakeAFavouriteAndABuddy)
{
    start({{L"favorites.ini", ""}, {L"buddies.ini", ""}, {L"mirrors.ini", ""}});
    EXPECT_EQ(form->myFaves1.ListCount(), 0);
    frmBuddies& window = buddiesWindow();
    EXPECT_EQ(window.myFaves1.ListCount(), 0);
    EXPECT_TRUE(notices().empty());
    toasts.clear(); // the start's own (no game folder)

    frmMain::SetText(form->txtServerName, L"Home");
    frmMain::SetText(form->txtIP2, L"127.0.0.1");
    frmMain::SetText(form->txtPort2, L"2302");
    form->clickIt(cmd::FaveAdd);
    SetWindowTextW(window.txtBuddy, L"Bob");
    window.cmdMenu_Click(frmBuddies::kAdd);
    // On failure the first toast is printed, so the message shows what went wrong.
    EXPECT_TRUE(toasts.empty()) << (toasts.empty() ? "" : base::Utf8(toasts[0]));
    EXPECT_TRUE(balloons.empty()) << (balloons.empty() ? "" : base::Utf8(balloons[0]));
    EXPECT_EQ(Titles(form->myFaves1), std::vector<std::wstring>{L"Home"});
    EXPECT_EQ(Titles(buddiesWindow().myFaves1), std::vector<std::wstring>{L"Bob"});
    close();
    const std::vector<core::FavoriteEntry> favourites = core::LoadFavorites(file(L"favorites.ini"));
    ASSERT_EQ(favourites.size(), 1u);
    // The host is the IP box and the port box joined by ':'.
    EXPECT_EQ(favourites[0].host, L"127.0.0.1:2302");
    EXPECT_EQ(core::LoadBuddies(file(L"buddies.ini"), 0), (std::vector<core::BuddyEntry>{{L"Bob", L""}}));
    // An empty mirror list stays empty: nothing was added to it.
    EXPECT_EQ(ReadFileBytes(file(L"mirrors.ini")), "");
}

} // namespace
