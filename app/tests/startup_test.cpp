// The main window's start-up with the settings it finds, the options' handlers and the
// server list's filter, under a real window system.
#include "app/frmMain.h"
#include "app/frmsplash.h"
#include "app/icons.h"
#include "app/options.h"
#include "app/refresh.h"
#include "app/services.h"
#include "app/settingsplan.h"
#include "app/theme.h"
#include "core/registry.h"
#include "core/settings.h"
#include "app/tests/windowtest.h"
#include "testsupport/test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace app;

namespace {

// Runs during static initialisation, before any test builds a form, so every form in this program
// keeps its colours under the settings root's "Colors" key; the bool exists only to run the
// lambda.
const bool kOwnColorsKey = [] {
    ColorTheme::SetColorsKey(core::SettingsRoot() + L"\\Colors");
    return true;
}();

// Reads from the current user's parameters key; the tests expect a value that was never written to
// read as "Not Found".
std::wstring Parameter(const wchar_t* name) { return core::RegGetString(HKEY_CURRENT_USER, core::ParametersKey(), name); }
void SetParameter(const wchar_t* name, const std::wstring& value)
{
    core::RegSetValue(HKEY_CURRENT_USER, core::ParametersKey(), name, REG_SZ, value);
}

// The game's key under one hive and view, removed again by the destructor.
class GameKey {
public:
    // Writes the game's executable path under the given hive in the chosen registry view (0 for
    // the default, KEY_WOW64_32KEY or KEY_WOW64_64KEY otherwise); if the key cannot be created,
    // nothing is written.
    GameKey(HKEY hive, REGSAM view, const std::wstring& folder) : hive_(hive), view_(view)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(hive, core::GameKeyPath().c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, &key,
                            nullptr) == ERROR_SUCCESS) {
            RegSetValueExW(key, core::kGameExePathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                           static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
        }
    }
    // Deletes in the same registry view the key was written to, so a 32-bit copy and a 64-bit copy
    // are each removed from their own view.
    ~GameKey() { RegDeleteKeyExW(hive_, core::GameKeyPath().c_str(), view_, 0); }
    // Not copyable, so only one object ever deletes a given key.
    GameKey(const GameKey&) = delete;
    GameKey& operator=(const GameKey&) = delete;

private:
    HKEY hive_;
    REGSAM view_;
};

class StartUp : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears every stored setting first, so each test starts as a first start; TearDown clears
        // them again.
        RegDeleteTreeW(HKEY_CURRENT_USER, core::SettingsKey().c_str());
        // Pop-up messages are collected into toasts instead of being shown.
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
    }
    void TearDown() override
    {
        // The handler captures this, so it is removed before the fixture and its toasts vector go
        // away.
        SetShowPopMsgHandler(nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, core::SettingsKey().c_str());
    }

    void load()
    {
        // A failed ASSERT here leaves only this helper, not the calling test, which keeps running.
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
    }
    OptionsTab& options() { return *form.feature<OptionsTab>(); }
    static bool ticked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    static bool enabled(HWND control) { return IsWindowEnabled(control) != FALSE; }
    bool shown(HWND control) { return frmMain::IsShown(control); }
    // Open means both that the panel is shown and that its menu button is held down.
    bool settingsViewOpen() { return shown(form.picSettings.hwnd) && form.cmdMenu[cmd::SettingsTab].Value(); }
    bool serversViewOpen() { return shown(form.grdServers.hwnd()) && form.cmdMenu[cmd::ServersTab].Value(); }
    // A user's click on a check box: its state flips and its parent hears of it.
    static void click(HWND box) { SendMessageW(box, BM_CLICK, 0, 0); }
    // A user's pick from a drop-down list.
    void pick(HWND box, const wchar_t* entry)
    {
        const LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(entry));
        ASSERT_NE(index, CB_ERR) << entry;
        // Setting the selection does not notify the parent, so the CBN_SELCHANGE that a user's
        // pick would cause is sent by hand below.
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    }

    // One main window per test; it is created only when load() or a test calls Load.
    frmMain form;
    std::vector<std::wstring> toasts;
};

} // namespace

TEST_F(StartUp, FirstStartOpensTheSettingsViewWithNoGameFolder)
{
    load();
    EXPECT_EQ(frmMain::Text(form.mircChan), L"Not Found");
    EXPECT_FALSE(enabled(form.mircChan));
    // The box is disabled, so it shows the channel hint.
    EXPECT_EQ(options().hintOf(form.mircChan), kMircChannelHint);
    // The channel box's change handling stored what it shows.
    EXPECT_EQ(Parameter(core::setting::mIRCchannel), L"Not Found");
    // Elements 4 and 6 are left out of this check.
    for (int element : {0, 1, 2, 3, 5})
        EXPECT_FALSE(ticked(form.chkOptions[static_cast<size_t>(element)])) << element;
    EXPECT_EQ(frmMain::Text(form.cmbVid), L"");
    EXPECT_EQ(frmMain::Text(form.cmbShowTab), L"Players");
    EXPECT_FALSE(ticked(form.chkSplash));
    EXPECT_TRUE(form.cmdMenu[cmd::AutoRefreshOff].Value());
    EXPECT_FALSE(form.cmdMenu[cmd::AutoRefreshOn].Value());
    EXPECT_EQ(frmMain::Text(form.txtHaloPath), L"Not Found");
    // Red text marks the game folder as not found.
    EXPECT_EQ(ControlForeColor(form.txtHaloPath), std::optional<COLORREF>(RGB(255, 0, 0)));
    EXPECT_TRUE(settingsViewOpen());
    EXPECT_FALSE(serversViewOpen());
    // With no game folder, Launch stays disabled.
    EXPECT_FALSE(form.cmdMenu[cmd::Launch].Enabled());
    // The drop-down lists got their entries.
    EXPECT_EQ(SendMessageW(form.cmbVid, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(form.cmbTab, CB_GETCOUNT, 0, 0), 6);
    // Nothing else was stored: a missing option stays missing.
    for (const wchar_t* name : {core::setting::screenshot, core::setting::console, core::setting::mIRCDDE,
                                core::setting::splash, core::setting::AutoRefresh})
        EXPECT_EQ(Parameter(name), L"Not Found") << name;
}

// The user hive is read before the machine, and the machine key only in its 32-bit view, so a key
// that exists only in the 64-bit view is not found.
TEST_F(StartUp, GameFolderFromTheGameKeyInOrder)
{
    struct Case {
        const char* what;
        bool user, machine32, machine64;
        const wchar_t* folder;
    } cases[] = {
        {"nowhere", false, false, false, L"Not Found"},
        {"machine, 32-bit view", false, true, false, L"C:\\Games\\Machine32"},
        {"machine, 64-bit view only", false, false, true, L"Not Found"},
        {"user before machine", true, true, false, L"C:\\Games\\User"},
    };
    for (const Case& c : cases) {
        // Each case creates only the keys it names; they are destroyed at the end of the
        // iteration, after the window that was declared later, so the next case starts without
        // them.
        std::optional<GameKey> user, machine32, machine64;
        if (c.user)
            user.emplace(HKEY_CURRENT_USER, 0, L"C:\\Games\\User");
        if (c.machine32)
            machine32.emplace(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"C:\\Games\\Machine32");
        if (c.machine64)
            machine64.emplace(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"C:\\Games\\Machine64");
        // A fresh window for each case, separate from the fixture's form and never shown.
        frmMain window;
        ASSERT_TRUE(window.Load());
        const bool found = std::wstring(c.folder) != L"Not Found";
        EXPECT_EQ(frmMain::Text(window.txtHaloPath), c.folder) << c.what;
        EXPECT_EQ(window.cmdMenu[cmd::Launch].Enabled(), found) << c.what;
        EXPECT_EQ(window.cmdMenu[cmd::ServersTab].Value(), found) << c.what;
        EXPECT_EQ(window.cmdMenu[cmd::SettingsTab].Value(), !found) << c.what;
        EXPECT_EQ(ControlForeColor(window.txtHaloPath) == std::optional<COLORREF>(RGB(255, 0, 0)), !found) << c.what;
        // The folder found in the game's key is not stored as the program's own.
        EXPECT_EQ(core::RegGetString(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir), L"Not Found");
    }
}

TEST_F(StartUp, StoredFolderWinsWithoutReadingTheGameKey)
{
    // The folder goes under the settings key itself, not the parameters key that Parameter reads.
    core::RegSetValue(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir, REG_SZ, L"D:\\Halo");
    // The game key exists but must not be used.
    GameKey user(HKEY_CURRENT_USER, 0, L"C:\\Games\\User");
    load();
    EXPECT_EQ(frmMain::Text(form.txtHaloPath), L"D:\\Halo");
    EXPECT_TRUE(serversViewOpen());
    EXPECT_TRUE(form.cmdMenu[cmd::Launch].Enabled());
}

TEST_F(StartUp, StoredOptionsComeBackIntoTheirControls)
{
    SetParameter(core::setting::screenshot, L"1");
    SetParameter(core::setting::console, L"0");
    SetParameter(core::setting::nojoystick, L"1");
    SetParameter(core::setting::novideo, L"1");
    SetParameter(core::setting::mIRCDDE, L"1");
    SetParameter(core::setting::mIRCchannel, L"#clan");
    SetParameter(core::setting::pixelshader, L"-use14");
    SetParameter(core::setting::splash, L"1");
    SetParameter(core::setting::querytab, L"Vehicles");
    SetParameter(core::setting::AutoJoin, L"1");
    // Auto refresh is stored as off, so its switch and timer must stay off.
    SetParameter(core::setting::AutoRefresh, L"0");
    load();
    EXPECT_TRUE(ticked(form.chkOptions[0]));
    EXPECT_FALSE(ticked(form.chkOptions[1]));
    EXPECT_TRUE(ticked(form.chkOptions[2]));
    EXPECT_TRUE(ticked(form.chkOptions[3]));
    EXPECT_TRUE(ticked(form.chkOptions[5]));
    EXPECT_TRUE(enabled(form.mircChan));
    EXPECT_EQ(frmMain::Text(form.mircChan), L"#clan");
    EXPECT_EQ(options().hintOf(form.mircChan), L"");
    EXPECT_EQ(frmMain::Text(form.cmbVid), L"-use14");
    EXPECT_TRUE(ticked(form.chkSplash));
    EXPECT_EQ(frmMain::Text(form.cmbShowTab), L"Vehicles");
    // A stored "on" shows the switch on and starts no re-query.
    EXPECT_TRUE(form.cmdMenu[cmd::AutoJoinOn].Value());
    EXPECT_EQ(form.picJoin.picture(), ListImageIndex(L"on"));
    EXPECT_FALSE(form.cmdMenu[cmd::AutoRefreshOn].Value());
    EXPECT_EQ(form.picRefresh.picture(), ListImageIndex(L"off"));
    // With auto refresh off, loading does not start the refresh timer.
    EXPECT_FALSE(form.tmrRefresh.Enabled());
    // Loading stored each value again unchanged.
    EXPECT_EQ(Parameter(core::setting::screenshot), L"1");
    EXPECT_EQ(Parameter(core::setting::mIRCchannel), L"#clan");
}

TEST_F(StartUp, EachOptionStoresItsSettingTheMomentItChanges)
{
    load();
    struct Case {
        HWND box;
        const wchar_t* setting;
    } cases[] = {
        {form.chkOptions[0], core::setting::screenshot}, {form.chkOptions[1], core::setting::console},
        {form.chkOptions[2], core::setting::nojoystick}, {form.chkOptions[3], core::setting::novideo},
        {form.chkOptions[5], core::setting::mIRCDDE},    {form.chkSplash, core::setting::splash},
        {form.chkOldSplash, core::setting::oldsplash},
    };
    for (const Case& c : cases) {
        // Each click flips the box and stores "1"; the second click stores "0" and leaves every
        // box as it started.
        click(c.box);
        EXPECT_EQ(Parameter(c.setting), L"1") << c.setting;
        click(c.box);
        EXPECT_EQ(Parameter(c.setting), L"0") << c.setting;
    }

    // The channel box follows the mIRC switch; its text stays and is stored as typed.
    click(form.chkOptions[5]);
    EXPECT_TRUE(enabled(form.mircChan));
    EXPECT_EQ(options().hintOf(form.mircChan), L"");
    // Setting the text fires the box's change handling, which stores even an empty text.
    frmMain::SetText(form.mircChan, L"");
    EXPECT_EQ(Parameter(core::setting::mIRCchannel), L"");
    frmMain::SetText(form.mircChan, L"#clan");
    // Unticking disables the box but keeps its text and brings back the hint.
    click(form.chkOptions[5]);
    EXPECT_FALSE(enabled(form.mircChan));
    EXPECT_EQ(frmMain::Text(form.mircChan), L"#clan");
    EXPECT_EQ(options().hintOf(form.mircChan), kMircChannelHint);
    EXPECT_EQ(options().hintOf(form.chkOptions[2]), L"Save CPU time by disabling joystick checking.");

    // The away option only says it does nothing.
    toasts.clear();
    // Element 6 is the away option; its click only shows the notice and stores no "away" value.
    click(form.chkOptions[6]);
    EXPECT_EQ(toasts, std::vector<std::wstring>{kNotImplemented});
    EXPECT_EQ(Parameter(L"away"), L"Not Found");

    // Video: a picked entry is stored, typed text is not.
    pick(form.cmbVid, L"-use20");
    EXPECT_EQ(Parameter(core::setting::pixelshader), L"-use20");
    // The combo box's edit child, where typed text goes.
    HWND typing = FindWindowExW(form.cmbVid, nullptr, L"Edit", nullptr);
    ASSERT_NE(typing, nullptr);
    // A typed character reaches the edit child alone, and the stored video value stays the picked
    // one.
    SendMessageW(typing, WM_CHAR, L'x', 0);
    EXPECT_EQ(Parameter(core::setting::pixelshader), L"-use20");

    pick(form.cmbShowTab, L"Misc.");
    EXPECT_EQ(Parameter(core::setting::querytab), L"Misc.");
}

// The channel box's hint stands on its panel, over the box: a disabled box gets no mouse
// messages of its own.
TEST_F(StartUp, TheSplashShowsForAnyStoredTextButOneThenHandsOver)
{
    // "1" hands over at once (the program's own test); "0" and any other text show it.
    for (const wchar_t* stored : {L"0", L"yes", L" 1"}) {
        // Each stored text below should still show the splash.
        SetParameter(core::setting::splash, stored);
        frmMain main;
        // The splash is given the main window, which it loads and shows when it hands over.
        frmSplash splash(main, SW_SHOWNOACTIVATE);
        splash.Form_Load();
        ASSERT_TRUE(splash.loaded()) << stored;
        EXPECT_TRUE(IsWindowVisible(splash.hwnd())) << stored;
        ASSERT_NE(splash.timer(), nullptr);
        EXPECT_TRUE(splash.timer()->running());
        EXPECT_EQ(splash.timer()->interval(), kSplashMilliseconds);
        // The main window has no handle until the hand-over.
        EXPECT_EQ(main.hwnd(), nullptr) << "the main window loads at the hand-over";

        // Calls the timer handler directly instead of waiting kSplashMilliseconds.
        splash.Timer1_Timer();
        EXPECT_FALSE(splash.loaded()) << stored;
        ASSERT_NE(main.hwnd(), nullptr) << stored;
        EXPECT_TRUE(IsWindowVisible(main.hwnd())) << stored;
    }
}

TEST_F(StartUp, DisabledChannelBoxShowsItsHintFromThePanel)
{
    load();
    ASSERT_FALSE(enabled(form.mircChan));
    RECT box;
    GetWindowRect(form.mircChan, &box);
    // The middle of the channel box in screen coordinates, converted next into the panel's client
    // coordinates, because the hint tool is registered on the panel.
    POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ScreenToClient(form.picSettings.hwnd, &middle);
    // Buffer the hit test fills with the tool's text through lpszText.
    wchar_t text[256] = {};
    TTHITTESTINFOW hit{};
    hit.hwnd = form.picSettings.hwnd;
    hit.pt = middle;
    hit.ti.cbSize = sizeof(hit.ti);
    hit.ti.lpszText = text;
    // TTM_HITTESTW returns true only when a tool on the panel covers that point.
    ASSERT_TRUE(SendMessageW(options().hintWindow(), TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(std::wstring(text), kMircChannelHint);
}

namespace {

// The list's filter against lab servers of 12 and 16 slots.
class Filter : public StartUp {
protected:
    void SetUp() override
    {
        StartUp::SetUp();
        load();
        // Points the refresh session's servers.ini at the scratch folder, so this run uses its own
        // file.
        refresh().session.serversIniPath = scratch.file(L"servers.ini");
    }
    ListRefresh& refresh() { return *form.feature<ListRefresh>(); }

    void StartLab(const std::string& scenario)
    {
        // Starts the lab servers from the scenario text, then a lab master, and points the
        // session's master address at the loopback address and the master's port.
        ASSERT_TRUE(testsupport::StartLabServers(scratch, scenario, servers, kWaitMs));
        int port = 0;
        ASSERT_TRUE(testsupport::StartLabMaster(scratch, master, port, kWaitMs));
        // The port is captured by value, so the lambda stays valid after StartLab returns.
        refresh().session.master.masterAddress = [port] { return core::MasterServerAddress{L"127.0.0.1", port}; };
    }
    void Refresh(int rows)
    {
        form.clickIt(cmd::ListRefresh);
        // Pumps messages until at least the expected number of rows has arrived; the next line
        // waits 300 more, with a condition that is never true, so late updates settle.
        ASSERT_TRUE(PumpUntil([&] { return form.grdServers.rows() >= rows; })) << form.grdServers.rows();
        PumpUntil([] { return false; }, 300);
    }
    // The names of the shown rows, in order.
    std::vector<std::wstring> shownNames()
    {
        std::vector<std::wstring> names;
        // Grid rows are numbered from 1, and column 1 holds the server name.
        for (int r = 1; r <= form.grdServers.rows(); ++r)
            if (form.grdServers.rowVisible(r))
                names.push_back(form.grdServers.cellText(r, 1));
        return names;
    }
    // Builds one server section: a password value of "1" makes it locked, and each player line
    // alternates its last field between 0 and 1.
    static std::string Server(const std::string& name, int maxPlayers, int players, bool locked)
    {
        std::string text = "[server]\nname = " + name + "\nmaxplayers = " + std::to_string(maxPlayers) +
                           "\npassword = " + (locked ? "1" : "0") + "\n";
        for (int p = 0; p < players; ++p)
            text += "player = P" + std::to_string(p) + ", 0, 50, " + std::to_string(p % 2) + "\n";
        return text;
    }

    testsupport::ScratchFolder scratch;
    std::unique_ptr<testsupport::LabProcess> servers, master;
};

} // namespace

TEST_F(Filter, HidesLockedFullAndEmptyOfEveryMaximumAndCountsTheRest)
{
    // Of the eight, the filter should leave only Busy12 (11/12) and Busy16 (5/16): Locked has room
    // but is locked, and LockedFull is both locked and full.
    StartLab(Server("Full12", 12, 12, false) + Server("Busy12", 12, 11, false) + Server("Empty12", 12, 0, false) +
             Server("Full16", 16, 16, false) + Server("Empty16", 16, 0, false) + Server("Busy16", 16, 5, false) +
             Server("Locked", 16, 4, true) + Server("LockedFull", 12, 12, true));
    Refresh(8);
    ASSERT_EQ(form.grdServers.rows(), 8);
    std::vector<std::wstring> all = shownNames();
    const std::vector<std::wstring> open = {L"Busy12", L"Busy16"};

    // Keep the selection on an open server below hidden ones.
    int busy16 = 0;
    for (int r = 1; r <= 8; ++r)
        if (form.grdServers.cellText(r, 1) == L"Busy16")
            busy16 = r;
    ASSERT_NE(busy16, 0);
    form.grdServers.setSelectedRow(busy16);

    click(form.chkOptions[kFilterOption]);
    // Lets the list view finish handling the filter change before it is read.
    PumpUntil([] { return false; }, 100);
    std::vector<std::wstring> left = shownNames();
    // Sorted before comparing, because the order of the rows is not fixed.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, open);
    EXPECT_EQ(frmMain::Text(form.lblCount), L"Server Count: 2");
    // The list view's own selection moved with its server.
    const int position = form.grdServers.model().shownPosition(busy16);
    EXPECT_EQ(ListView_GetNextItem(form.grdServers.hwnd(), -1, LVNI_SELECTED), position);
    EXPECT_EQ(ListView_GetNextItem(form.grdServers.hwnd(), -1, LVNI_FOCUSED), position);
    EXPECT_EQ(form.grdServers.selectedRow(), busy16);

    // Unticking shows every row again, in the same order as before.
    click(form.chkOptions[kFilterOption]);
    EXPECT_EQ(shownNames(), all);
    EXPECT_EQ(frmMain::Text(form.lblCount), L"Server Count: 8");

    // Ticked again, a new refresh's rows get the same test as they arrive.
    click(form.chkOptions[kFilterOption]);
    Refresh(8);
    left = shownNames();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, open);
    EXPECT_EQ(frmMain::Text(form.lblCount), L"Server Count: 2");
    // The grid's own count update shows the rows left too.
    form.grdServers_UpdateCount();
    EXPECT_EQ(frmMain::Text(form.lblCount), L"Server Count: 2");
}
