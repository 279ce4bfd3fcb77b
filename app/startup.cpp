#include "app/startup.h"

#include "app/buddies.h"
#include "app/faveskins.h"
#include "app/favescommands.h"
#include "app/favorites.h"
#include "app/gamelaunch.h"
#include "app/links.h"
#include "app/mapdownloads.h"
#include "app/picture.h"
#include "app/plugins.h"
#include "app/services.h"
#include "app/settingsload.h"
#include "app/theme.h"
#include "app/tray.h"
#include "app/version.h"
#include "core/listfiles.h"
#include "core/mapfiles.h"
#include "core/programname.h"


namespace app {

namespace {

// Nothing at all by that name: the list file is made. A folder of that name is no missing
// file: its read fails, and the list is kept as one that could not be read whole.
bool NothingAt(const std::wstring& path) { return !core::PathExists(path) && !core::FolderExists(path); }

} // namespace

ListFilePaths FormListFilePaths()
{
    const std::wstring folder = core::AppFolder();
    return {folder + core::kFavoritesFile, folder + core::kMirrorsFile, folder + core::kSettingsFile,
            folder + core::kBuddiesFile};
}

void RunStartup(frmMain& form)
{
    form.addFeature(std::make_unique<Startup>(form));
    const ListFilePaths paths = FormListFilePaths();
    ShowVersion(form);
    form.ArrangeMainForm();
    LoadColorTheme(form);
    LoadSettings(form);
    LoadPluginList(form);
    form.grdServers.setRedraw(false);
    form.SetupServerGrid();
    LoadBuddies(form, paths.buddies);
    form.grdServers.setRedraw(true);
    InitMainFavesList(form);
    LoadOrCreateFavorites(form, paths.favorites);
    CreateBuddiesIfMissing(paths.buddies);
    LoadOrCreateMirrors(form, paths.mirrors);
    LoadOrCreateSettingsIni(form, paths.settings);
    CheckGameFolder(form);
    RemoveUnpackLeftovers(form);
    ReportUnreadableListFiles(form, paths);
    // The tray object was made with the window's features, before these steps. The link
    // handling (InitUrlProtocol) comes last, from the program's run once the window is
    // shown: a link's join minimises the window, which the first show would undo, and test
    // programs that load the window never act on their own command lines.
}

void ShowVersion(frmMain& form)
{
    const std::wstring nameAndVersion = std::wstring(core::kProgramName) + L" " + ShortVersion();
    frmMain::SetText(form.lblVer, nameAndVersion);
    frmMain::SetText(form.txtAbout, nameAndVersion +
                                        L"\r\n\r\nA server browser for Halo: Custom Edition.\r\n"
                                        L"Find servers, see who is playing, and join with one click.");
}

// Read and applied before the other settings are read.
void LoadColorTheme(frmMain& form)
{
    if (ColorTheme* theme = form.feature<ColorTheme>())
        theme->LoadColors();
}

void LoadPluginList(frmMain& form)
{
    if (Plugins* plugins = form.feature<Plugins>())
        plugins->LoadPluginList();
}

// buddies.ini into the buddies window's list. A file that cannot be read leaves the list
// empty; the program goes on.
void LoadBuddies(frmMain& form, const std::wstring&)
{
    try {
        if (Buddies* buddies = form.feature<Buddies>())
            buddies->LoadBuddies();
    } catch (const std::exception&) {
    }
}

void InitMainFavesList(frmMain& form)
{
    if (FaveCommands* commands = form.feature<FaveCommands>())
        InitMainFavesList(form.myFaves1, commands->picScroll);
}

void LoadOrCreateFavorites(frmMain& form, const std::wstring& favoritesPath)
{
    if (Favorites* favorites = form.feature<Favorites>())
        favorites->LoadAtStartup(favoritesPath);
}

void CreateBuddiesIfMissing(const std::wstring& buddiesPath)
{
    try {
        if (!core::PathExists(buddiesPath))
            core::CreateBuddiesIni(buddiesPath);
    } catch (const std::exception&) {
        // A folder we cannot write to: the buddies are saved again when they change.
    }
}

// An existing mirrors.ini goes into the mirror window's list (which loads that window,
// hidden); a missing one is made with the default mirror (the list is empty then).
void LoadOrCreateMirrors(frmMain& form, const std::wstring& mirrorsPath)
{
    try {
        if (NothingAt(mirrorsPath)) {
            core::CreateMirrorsIni(mirrorsPath, true);
            return;
        }
        if (MapDownloads* downloads = form.feature<MapDownloads>())
            downloads->mirror().LoadMirrors(mirrorsPath);
    } catch (const std::exception&) {
    }
}

// settings.ini names the favourites' background picture. One that cannot be loaded (moved,
// not a picture) is skipped and the list keeps its own background.
void LoadOrCreateSettingsIni(frmMain& form, const std::wstring& settingsPath)
{
    try {
        if (NothingAt(settingsPath)) {
            core::CreateSettingsIni(settingsPath);
            return;
        }
        const core::ListFileContent content = core::ReadListFile(settingsPath, nullptr);
        if (content.state == core::ListFileContent::State::Unreadable) {
            core::KeepListFile(settingsPath);
            return;
        }
        const std::wstring picture = content.doc.Read(core::kFavesPicSection, core::inikey::picture);
        if (picture.empty() || !form.myFaves1.created())
            return;
        Bitmap bitmap = LoadPicture(picture);
        form.myFaves1->BackgroundPicture(bitmap.get());
        if (Startup* startup = form.feature<Startup>())
            startup->favesPicture = std::move(bitmap);
    } catch (const std::exception&) {
        // Skipped: the list keeps its own background.
    }
}

void CheckGameFolder(frmMain& form) { CheckExeLocated(form); }

// A map's unpack writes a temporary file of the kind a list file's save writes, in the
// folder it unpacks into; one cut short left it there. A copy unpacking now keeps its own.
void RemoveUnpackLeftovers(frmMain& form)
{
    const std::wstring gameFolder = frmMain::Text(form.txtHaloPath);
    if (core::IsKnownGameFolder(gameFolder))
        core::RemoveLeftoverSaveFiles(gameFolder + L"\\maps");
}

// One toast for the list files that could not be read whole: they stay as they are. It
// waits for the window's first show: one shown while the window loads ends up under it.
void ReportUnreadableListFiles(frmMain& form, const ListFilePaths& paths)
{
    std::vector<std::wstring> names;
    for (const std::wstring* path : {&paths.favorites, &paths.buddies, &paths.mirrors, &paths.settings})
        if (core::ListFileKept(*path))
            names.push_back(path->substr(path->find_last_of(L'\\') + 1));
    if (names.empty())
        return;
    const std::wstring notice = core::UnreadableListsMessage(names);
    Startup* startup = form.feature<Startup>();
    if (!startup || IsWindowVisible(form.hwnd())) {
        ShowPopMsg(notice);
        return;
    }
    startup->noticeOnShow = form.events().firstShown.listen([notice] { ShowPopMsg(notice); });
}

void ReleaseTrayObject(frmMain& form)
{
    if (TrayWiring* tray = form.feature<TrayWiring>())
        tray->ReleaseTray();
}

// The halo:// handler's registration and the link the program was started with.
void InitUrlProtocol(frmMain& form)
{
    if (Links* links = form.feature<Links>())
        links->InitUrlProtocol(GetCommandLineW());
}

} // namespace app
