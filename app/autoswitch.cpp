/*
 * Wires each auto-join and auto-refresh switch command to four steps: set the paired menu button's
 * value, enable or stop the re-query timer, save the switch, and show its picture on the join or
 * refresh panel. While the timer is enabled, each tick asks core::ShouldRequery, given whether a
 * detail tab is shown and the port box text, and if so runs the Query command.
 */
#include "app/autoswitch.h"

#include "app/icons.h"
#include "core/autoswitch.h"
#include "core/ping.h"

#include <algorithm>

namespace app {

namespace {

constexpr int kRequeryInterval = 5000;
// The views the re-query timer keeps fresh.
constexpr CommandIndex kDetailTabs[] = {cmd::CurrentGameTab, cmd::PlayersTab, cmd::MiscTab, cmd::VehiclesTab};

// The switch commands: the switch each sets, and the button of its pair it sets.
struct SwitchButton {
    CommandIndex command;
    core::AutoSwitch which;
    CommandIndex button;
};
// RefreshOff sets the AutoRefreshOn button rather than a button of its own, so that pair is shown
// through one button's value; each join command sets its own button.
constexpr SwitchButton kSwitchButtons[] = {
    {cmd::AutoJoinOn, core::AutoSwitch::JoinOn, cmd::AutoJoinOn},
    {cmd::AutoJoinOff, core::AutoSwitch::JoinOff, cmd::AutoJoinOff},
    {cmd::AutoRefreshOn, core::AutoSwitch::RefreshOn, cmd::AutoRefreshOn},
    {cmd::AutoRefreshOff, core::AutoSwitch::RefreshOff, cmd::AutoRefreshOn},
};

} // namespace

AutoSwitches::AutoSwitches(frmMain& form) : form_(form)
{
    form.tmrRefresh.attach([this] { tmrRefresh_Timer(); }, kRequeryInterval, false);
    for (const SwitchButton& s : kSwitchButtons) {
        const core::AutoSwitchCommand& command = core::AutoSwitchCommandOf(s.which);
        const CommandIndex button = s.button;
        // button is copied out of the loop entry so each lambda keeps its own pair button; command
        // is held by reference.
        form.setCommandSteps(s.command, {[this, &command, button] {
                                             form_.cmdMenu[button].Value(command.buttonValue);
                                         },
                                         [this, &command] { form_.tmrRefresh.setEnabled(command.timerOn); },
                                         [&command] { core::SaveAutoSwitch(command); },
                                         [this, &command] {
                                             Panel& panel =
                                                 command.panel == core::SwitchPanel::Join ? form_.picJoin : form_.picRefresh;
                                             panel.setPicture(form_.ImageList1.get(), ListImageIndex(command.picture));
                                         }});
    }
}

void AutoSwitches::tmrRefresh_Timer()
{
    // A detail view counts as shown when any of the four detail tab buttons has a true value.
    const bool detailShown = std::any_of(std::begin(kDetailTabs), std::end(kDetailTabs),
                                         [this](CommandIndex tab) { return form_.cmdMenu[tab].Value(); });
    if (!core::ShouldRequery(detailShown, frmMain::Text(form_.txtPort)))
        return;
    // Re-queries by calling the Query menu click handler directly, as a click would.
    form_.cmdMenu_Click(cmd::Query);
}

// The form takes ownership of the switches, whose constructor has already wired the timer and the
// commands.
void InstallAutoSwitches(frmMain& form) { form.addFeature(std::make_unique<AutoSwitches>(form)); }

} // namespace app
