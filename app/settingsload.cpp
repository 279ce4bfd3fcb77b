/*
 * Reads the stored parameters, the stored game folder and, only when needed, the game's own
 * registry key, and passes them to PlanSettingsLoad. It then writes the resulting plan into the
 * main window's controls. The plan decides the values. This function only applies them, in an
 * order that the controls' own change handling relies on. When the form has an options tab, check
 * boxes are set through it so its click handling runs; otherwise each box gets BM_SETCHECK
 * directly. It ends by opening the first view, filling the two drop-down lists and enabling Launch
 * from whether a game folder was found.
 */
#include "app/settingsload.h"

#include "app/frmMain.h"
#include "app/gamelaunch.h"
#include "app/icons.h"
#include "app/options.h"
#include "app/settingsplan.h"
#include "core/registry.h"
#include "core/settings.h"

namespace app {

namespace {

// Works for any range of wide-string pointers, such as the std::array lists of settingsplan.h, and
// adds them in the order given.
void AddEntries(HWND box, const auto& entries)
{
    for (const wchar_t* entry : entries)
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

} // namespace

void LoadSettings(frmMain& form)
{
    // Each read looks in the current user's parameters key; by the plan's contract a missing value
    // comes back as core::kNotFound.
    const auto parameter = [](std::wstring_view name) {
        return core::RegGetString(HKEY_CURRENT_USER, core::ParametersKey(), std::wstring(name));
    };
    const std::wstring initDir = core::RegGetString(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir);
    // The game-key readers are passed as lambdas so the plan can call them only while no folder is
    // known; the local-machine read asks for the Wow32 registry view.
    const SettingsLoad load = PlanSettingsLoad(
        parameter, initDir,
        [] { return core::RegGetString(HKEY_CURRENT_USER, core::GameKeyPath(), core::kGameExePathValue); },
        [] {
            return core::RegGetString(HKEY_LOCAL_MACHINE, core::GameKeyPath(), core::kGameExePathValue,
                                      core::RegView::Wow32);
        });

    // Setting a check box runs its click handling when its state changes.
    OptionsTab* options = form.feature<OptionsTab>();
    // An option with no planned state, meaning its stored value was not 0 or 1, is skipped and
    // keeps its design-time check state.
    const auto setOption = [&](int element) {
        const auto& state = load.options[static_cast<size_t>(element)];
        if (!state)
            return;
        HWND box = form.chkOptions[static_cast<size_t>(element)];
        if (options)
            options->SetCheck(box, *state);
        else
            SendMessageW(box, BM_SETCHECK, *state ? BST_CHECKED : BST_UNCHECKED, 0);
    };
    const auto setPicture = [&form](Panel& panel, const wchar_t* key) {
        if (key)
            panel.setPicture(form.ImageList1.get(), ListImageIndex(key));
    };

    // In this order: the channel box's change handling stores what it shows.
    frmMain::SetText(form.mircChan, load.channel);
    setOption(kMircOption);
    // Enabling follows the box's actual state rather than the plan, so an unstored mIRC option
    // still matches whatever the box shows.
    EnableWindow(form.mircChan, OptionsTab::Ticked(form.chkOptions[kMircOption]) ? TRUE : FALSE);
    // The raw stored folder goes in first; load.gameFolder, which may come from the game key
    // instead, replaces it after the auto switches.
    frmMain::SetText(form.txtHaloPath, initDir);
    setOption(kConsoleOption);
    setOption(kScreenshotOption);
    frmMain::SetText(form.cmbVid, load.video);
    // Only a planned "disabled" ticks the splash box; otherwise the box is left as designed and
    // never cleared here.
    if (load.splashDisabled) {
        if (options)
            options->SetCheck(form.chkSplash, true);
        else
            SendMessageW(form.chkSplash, BM_SETCHECK, BST_CHECKED, 0);
    }
    setOption(kNoVideoOption);
    setOption(kNoJoystickOption);
    // A switch's button value runs no command: a stored "on" starts no re-query.
    if (load.autoJoin) {
        form.cmdMenu[cmd::AutoJoinOn].Value(*load.autoJoin);
        setPicture(form.picJoin, load.joinPicture);
    }
    if (load.autoRefresh) {
        form.cmdMenu[cmd::AutoRefreshOn].Value(*load.autoRefresh);
        setPicture(form.picRefresh, load.refreshPicture);
    } else {
        form.cmdMenu[cmd::AutoRefreshOff].Value(true);
        form.cmdMenu[cmd::AutoRefreshOn].Value(false);
    }
    frmMain::SetText(form.txtHaloPath, load.gameFolder);
    // Looks for the planned tab's exact text in the box; if the box has no such entry (CB_ERR),
    // the first entry is selected instead.
    const LRESULT tab = SendMessageW(form.cmbShowTab, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(load.showTab.c_str()));
    SendMessageW(form.cmbShowTab, CB_SETCURSEL, tab == CB_ERR ? 0 : static_cast<WPARAM>(tab), 0);
    // The status comes from the text now in the box, which is the planned game folder or the
    // not-found marker.
    ShowExePathStatus(form, frmMain::Text(form.txtHaloPath));
    // Pure red on the box's own window colour.
    if (!load.gameFound)
        SetControlColors(form.txtHaloPath, RGB(255, 0, 0), GetSysColor(COLOR_WINDOW));
    // Opens the servers view when a game folder was found, otherwise the settings view.
    form.cmdMenu_Click(load.firstView);
    AddEntries(form.cmbVid, kVideoOptions);
    AddEntries(form.cmbTab, kTabChoices);
    // Launch is enabled or disabled outright, so a folder that is not found always leaves it
    // disabled.
    form.cmdMenu[cmd::Launch].Enabled(load.gameFound);
}

} // namespace app
