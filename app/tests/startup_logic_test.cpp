// The start-up's settings load, the list filter's rules and the splash's texts and place,
// apart from any window.
#include "app/serverfilter.h"
#include "app/settingsplan.h"
#include "app/splashlogic.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <map>

using namespace app;

namespace {

// A settings store: values not in the map read "Not Found"; game-key reads are counted.
struct Store {
    // Stored values by setting name; PlanSettingsLoad reads them through the reader lambda in
    // plan(), and any name not in the map reads as core::kNotFound.
    std::map<std::wstring, std::wstring> values;
    // Passed to PlanSettingsLoad as the program's own stored game folder; left as not-found, the
    // plan falls back to the two game-key readers below.
    std::wstring initDir = core::kNotFound;
    std::wstring currentUserGame = core::kNotFound;
    std::wstring localMachineGame = core::kNotFound;
    // Records each game-key read in call order, so a test can check that the user hive is read
    // before the machine, or that neither is read.
    std::vector<std::wstring> gameReads;

    // Plans afresh from the members' current values on every call, so a test can change a value
    // and call plan() again, as TextsAsStored does.
    SettingsLoad plan()
    {
        return PlanSettingsLoad(
            [this](std::wstring_view name) {
                // The view is copied into a std::wstring because the map's default comparator does
                // not accept a std::wstring_view key.
                const auto found = values.find(std::wstring(name));
                return found == values.end() ? std::wstring(core::kNotFound) : found->second;
            },
            initDir,
            [this] {
                gameReads.push_back(L"current user");
                return currentUserGame;
            },
            [this] {
                gameReads.push_back(L"local machine");
                return localMachineGame;
            });
    }
};

} // namespace

// With every read missing, the channel keeps the not-found text but the video text becomes empty,
// the settings tab opens first, the query tab falls back to "Players", and both game keys are
// read, user first.
TEST(PlanSettingsLoad, EmptyStoreGivesTheFirstStartState)
{
    Store store;
    const SettingsLoad load = store.plan();
    EXPECT_EQ(load.channel, L"Not Found");
    for (const auto& option : load.options)
        EXPECT_FALSE(option.has_value());
    EXPECT_EQ(load.video, L"");
    EXPECT_FALSE(load.splashDisabled);
    EXPECT_FALSE(load.autoJoin.has_value());
    EXPECT_FALSE(load.autoRefresh.has_value()); // shown as off
    EXPECT_EQ(load.gameFolder, L"Not Found");
    EXPECT_FALSE(load.gameFound);
    EXPECT_EQ(load.firstView, cmd::SettingsTab);
    EXPECT_EQ(load.showTab, L"Players");
    EXPECT_EQ(store.gameReads, (std::vector<std::wstring>{L"current user", L"local machine"}));
}

// A stored " 1 " still counts as ticked, so surrounding spaces are accepted, while "2", "-1",
// "yes" and "" leave the box with no state; the filter and away options are never loaded from the
// store.
TEST(PlanSettingsLoad, OptionBoxesTakeOnlyZeroOrOne)
{
    struct Case {
        const wchar_t* stored;
        std::optional<bool> state;
    } cases[] = {{L"1", true}, {L"0", false}, {L" 1 ", true}, {L"2", std::nullopt},
                 {L"-1", std::nullopt}, {L"yes", std::nullopt}, {L"", std::nullopt}};
    for (const Case& c : cases) {
        Store store;
        for (const wchar_t* name : {core::setting::screenshot, core::setting::console, core::setting::nojoystick,
                                    core::setting::novideo, core::setting::mIRCDDE})
            store.values[name] = c.stored;
        const SettingsLoad load = store.plan();
        for (int element : {kScreenshotOption, kConsoleOption, kNoJoystickOption, kNoVideoOption, kMircOption})
            EXPECT_EQ(load.options[static_cast<size_t>(element)], c.state) << c.stored << " element " << element;
        EXPECT_FALSE(load.options[kFilterOption].has_value());
        EXPECT_FALSE(load.options[kAwayOption].has_value());
    }
}

// Any non-zero number turns a switch on ("5" is on), but only exactly "1" or "0" picks a picture;
// text that is not a number leaves both the value and the picture unset.
TEST(PlanSettingsLoad, SwitchesAndTheirPictures)
{
    struct Case {
        const wchar_t* stored;
        std::optional<bool> value;
        const wchar_t* picture;
    } cases[] = {{L"1", true, L"on"}, {L"0", false, L"off"}, {L"5", true, nullptr}, {L"on", std::nullopt, nullptr}};
    for (const Case& c : cases) {
        Store store;
        store.values[core::setting::AutoJoin] = c.stored;
        store.values[core::setting::AutoRefresh] = c.stored;
        const SettingsLoad load = store.plan();
        EXPECT_EQ(load.autoJoin, c.value) << c.stored;
        EXPECT_EQ(load.autoRefresh, c.value) << c.stored;
        // A missing picture is compared as "-" because building a std::wstring from a null pointer
        // is undefined.
        EXPECT_EQ(std::wstring(load.joinPicture ? load.joinPicture : L"-"), c.picture ? c.picture : L"-") << c.stored;
        EXPECT_EQ(std::wstring(load.refreshPicture ? load.refreshPicture : L"-"), c.picture ? c.picture : L"-");
    }
}

TEST(PlanSettingsLoad, GameFolderComesFromTheSettingsThenTheUserThenTheMachine)
{
    struct Case {
        const wchar_t* initDir;
        const wchar_t* user;
        const wchar_t* machine;
        const wchar_t* folder;
        // Expected number of game-key reads: 0 when the stored folder is used, 1 when the user key
        // has it, 2 when the machine key is needed.
        size_t reads;
    } cases[] = {
        {L"D:\\Halo", L"C:\\User", L"C:\\Machine", L"D:\\Halo", 0}, // the game's key is not read at all
        {L"Not Found", L"C:\\User", L"C:\\Machine", L"C:\\User", 1},
        {L"Not Found", L"Not Found", L"C:\\Machine", L"C:\\Machine", 2},
        {L"", L"C:\\User", L"C:\\Machine", L"", 0}, // a folder cleared on purpose stays cleared
    };
    for (const Case& c : cases) {
        Store store;
        store.initDir = c.initDir;
        store.currentUserGame = c.user;
        store.localMachineGame = c.machine;
        const SettingsLoad load = store.plan();
        EXPECT_EQ(load.gameFolder, c.folder) << c.initDir;
        // All four rows count as found, the deliberately empty folder included, so each of them
        // opens the servers tab first.
        EXPECT_TRUE(load.gameFound);
        EXPECT_EQ(load.firstView, cmd::ServersTab);
        EXPECT_EQ(store.gameReads.size(), c.reads) << c.initDir;
    }
}

// Channel and video come back exactly as stored.
TEST(PlanSettingsLoad, TextsAsStored)
{
    Store store;
    store.values[core::setting::mIRCchannel] = L"#clan";
    store.values[core::setting::pixelshader] = L"-use20";
    store.values[core::setting::splash] = L"1";
    EXPECT_EQ(store.plan().channel, L"#clan");
    EXPECT_EQ(store.plan().video, L"-use20");
    EXPECT_TRUE(store.plan().splashDisabled);
    // Only exactly "1" disables the splash; " 1" does not, although the option boxes accept padded
    // text.
    for (const wchar_t* other : {L"0", L"true", L" 1", L""}) {
        store.values[core::setting::splash] = other;
        EXPECT_FALSE(store.plan().splashDisabled) << other;
    }
    // The tab: one of the box's entries exactly, else "Players".
    struct Case {
        const wchar_t* stored;
        const wchar_t* shown;
    } tabs[] = {{L"Vehicles", L"Vehicles"}, {L"Misc.", L"Misc."}, {L"Current Game", L"Current Game"},
                {L"Misc", L"Players"},      {L"vehicles", L"Players"}, {L"Settings", L"Players"}};
    // The match is exact and case-sensitive: "Misc" without its dot, lower-case "vehicles" and
    // "Settings", which is not an entry, all fall back to "Players".
    for (const Case& c : tabs) {
        store.values[core::setting::querytab] = c.stored;
        EXPECT_EQ(store.plan().showTab, c.shown) << c.stored;
    }
}

// The players text reads "count/max": empty means a count of 0, even "0/0"; full means a count at
// or above a non-zero maximum, so "13/12" is full and "3/0" is not; malformed text is neither.
// Locked means exactly "Yes".
TEST(ServerFilter, HidesLockedFullAndEmptyWhateverTheMaximum)
{
    struct Case {
        const wchar_t* players;
        bool empty, full;
    } cases[] = {
        {L"0/16", true, false},  {L"16/16", false, true}, {L"0/12", true, false}, {L"12/12", false, true},
        {L"11/12", false, false}, {L"13/12", false, true}, {L"4/16", false, false}, {L"0/0", true, false},
        {L"3/0", false, false},  {L"5/", false, false},   {L"5", false, false},   {L"", false, false},
        {L"x/16", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsEmptyServer(c.players), c.empty) << c.players;
        EXPECT_EQ(IsFullServer(c.players), c.full) << c.players;
    }
    EXPECT_TRUE(IsLockedServer(L"Yes"));
    for (const wchar_t* open : {L"No", L"yes", L"", L"Yes "})
        EXPECT_FALSE(IsLockedServer(open)) << open;
}

TEST(Splash, TextsAndPlace)
{
    // Labels are built from the version numbers passed in.
    EXPECT_EQ(SplashVersionLabel(1, 0), L"Torvane X 1.0");
    EXPECT_EQ(SplashCaption(1, 2, 3), L"Pellow's Torvane  X- Version 1.2.3");
    EXPECT_EQ(SplashVersionText(1, 2, 3), L"Version 1.2.3");
    // Whole twips halved toward zero.
    EXPECT_EQ(CentredTwips(15360, 7200), 4080);
    EXPECT_EQ(CentredTwips(15375, 7200), 4087);
    // A negative difference also rounds toward zero: -15 / 2 gives -7, not -8.
    EXPECT_EQ(CentredTwips(7200, 7215), -7);
    EXPECT_EQ(CentredTwips(7200, 7230), -15);
}
