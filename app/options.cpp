/*
 * Runs the Options tab. It stores each box and list choice under the current user's parameters
 * key, applies the server filter to the grid, and keeps hint balloons for the launch boxes and the
 * mIRC channel box. Control notifications arrive through the controlCommand event and are routed
 * by control and code in onControl. Each row a refresh adds arrives through statusRow and is
 * filtered while the filter box is ticked. The hint window is made in the constructor and
 * destroyed in the destructor, and every method that uses it checks first that it exists.
 */
#include "app/options.h"

#include "app/serverfilter.h"
#include "app/services.h"
#include "app/settingsplan.h"
#include "app/gridcolumns.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/statusreply.h"

#include <commctrl.h>

#include <array>

namespace app {

namespace {

// The setting each launch option stores, and its hint.
struct LaunchOption {
    const wchar_t* setting;
    const wchar_t* hint;
};
// The order matches the first four chkOptions boxes: box i stores kLaunchOptions[i].setting and
// shows its hint.
constexpr std::array<LaunchOption, 4> kLaunchOptions = {{
    {core::setting::screenshot, L"Enable taking screenshots with the PRINT SCREEN button."},
    {core::setting::console, L"Enable console for in-game administration: use the ~ key to show console in-game."},
    {core::setting::nojoystick, L"Save CPU time by disabling joystick checking."},
    {core::setting::novideo, L"Disable the videos shown on Halo startup."},
}};

// The channel box's tool on its panel.
constexpr UINT_PTR kChannelToolId = 1;

void Store(const wchar_t* setting, const std::wstring& value)
{
    core::RegSetValue(HKEY_CURRENT_USER, core::ParametersKey(), setting, REG_SZ, value);
}

// A ticked box stores "1"; anything else, including the indeterminate state, stores "0".
std::wstring StateText(HWND box) { return OptionsTab::Ticked(box) ? L"1" : L"0"; }

// Only the fields that identify the tool are filled in; the tooltip messages find a tool by hwnd
// and uId.
TTTOOLINFOW ToolInfo(HWND owner, UINT flags, UINT_PTR id)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = flags;
    tool.hwnd = owner;
    tool.uId = id;
    return tool;
}

} // namespace

OptionsTab::OptionsTab(frmMain& form) : form_(form)
{
    onControl_ = form.events().controlCommand.listen(
        [this](void* control, int code) { onControl(static_cast<HWND>(control), code); });
    onRow_ = form.events().statusRow.listen([this](const core::StatusRow&, int gridRow) { filterArrivingRow(gridRow); });

    // When there is no hint window, the listeners still run and only the hints are missing.
    tips_ = CreateHintWindow(form.hwnd());
    if (!tips_)
        return;
    // A maximum width of 400 pixels makes long hints wrap onto several lines.
    SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, 400);
    // Only the four launch boxes get hints here; the other chkOptions boxes get none.
    for (size_t i = 0; i < kLaunchOptions.size(); ++i)
        AddControlHint(tips_, form.hwnd(), form.chkOptions[i], kLaunchOptions[i].hint);
    // A disabled box gets no mouse messages: its panel does, over the box's rectangle.
    if (HWND panel = GetParent(form.mircChan)) {
        TTTOOLINFOW tool = ToolInfo(panel, TTF_SUBCLASS, kChannelToolId);
        GetWindowRect(form.mircChan, &tool.rect);
        // The box's screen rectangle is mapped into the panel's client coordinates, which is what
        // a tool rectangle needs.
        MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&tool.rect), 2);
        // The box starts disabled, with its hint; ticking the mIRC switch clears it.
        tool.lpszText = const_cast<wchar_t*>(kMircChannelHint);
        SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

OptionsTab::~OptionsTab()
{
    if (tips_ && IsWindow(tips_))
        DestroyWindow(tips_);
}

bool OptionsTab::Ticked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void OptionsTab::SetCheck(HWND box, bool ticked)
{
    // A null box, or one already in the wanted state, is left alone. Otherwise the state is set
    // and the same handler a click runs is called, so the setting is stored.
    if (!box || Ticked(box) == ticked)
        return;
    SendMessageW(box, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    onControl(box, BN_CLICKED);
}

void OptionsTab::onControl(HWND control, int code)
{
    if (!control)
        return;
    if (code == BN_CLICKED) {
        for (size_t i = 0; i < form_.chkOptions.size(); ++i)
            if (form_.chkOptions[i] == control)
                return chkOptions_Click(static_cast<int>(i));
        if (control == form_.chkSplash)
            return chkSplash_Click();
        if (control == form_.chkOldSplash)
            return chkOldSplash_Click();
    } else if (code == EN_CHANGE && control == form_.mircChan) {
        mircChan_Change();
    } else if (code == CBN_SELCHANGE && control == form_.cmbVid) {
        cmbVid_Click();
    } else if (code == CBN_SELCHANGE && control == form_.cmbShowTab) {
        cmbShowTab_Click();
    }
}

void OptionsTab::chkOptions_Click(int Index)
{
    // Out-of-range indexes are ignored. Indexes 0 to 3 store their launch setting, and
    // kFilterOption, kMircOption and kAwayOption are handled by the branches below.
    if (Index < 0 || Index >= static_cast<int>(form_.chkOptions.size()))
        return;
    HWND box = form_.chkOptions[static_cast<size_t>(Index)];
    if (Index < static_cast<int>(kLaunchOptions.size())) {
        Store(kLaunchOptions[static_cast<size_t>(Index)].setting, StateText(box));
    } else if (Index == kFilterOption) {
        ApplyServerFilter();
    } else if (Index == kMircOption) {
        // The mIRC switch enables the channel box only when ticked. It clears the panel's hint
        // while the box is enabled and restores it when the box is disabled.
        Store(core::setting::mIRCDDE, StateText(box));
        const bool on = Ticked(box);
        EnableWindow(form_.mircChan, on ? TRUE : FALSE);
        setChannelHint(on ? L"" : kMircChannelHint);
    } else if (Index == kAwayOption) {
        ShowPopMsg(kNotImplemented);
    }
}

void OptionsTab::mircChan_Change() { Store(core::setting::mIRCchannel, frmMain::Text(form_.mircChan)); }

// Only an entry picked from the list is stored; typed text is not.
void OptionsTab::cmbVid_Click()
{
    const LRESULT picked = SendMessageW(form_.cmbVid, CB_GETCURSEL, 0, 0);
    // CB_ERR from either query means no entry is picked or there is no such entry, and nothing is
    // stored.
    if (picked == CB_ERR)
        return;
    const LRESULT length = SendMessageW(form_.cmbVid, CB_GETLBTEXTLEN, static_cast<WPARAM>(picked), 0);
    if (length == CB_ERR)
        return;
    // The extra character holds the terminating null that CB_GETLBTEXT writes; the resize drops it
    // again.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(form_.cmbVid, CB_GETLBTEXT, static_cast<WPARAM>(picked), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    Store(core::setting::pixelshader, text);
}

void OptionsTab::cmbShowTab_Click() { Store(core::setting::querytab, frmMain::Text(form_.cmbShowTab)); }

void OptionsTab::chkSplash_Click() { Store(core::setting::splash, StateText(form_.chkSplash)); }

void OptionsTab::chkOldSplash_Click() { Store(core::setting::oldsplash, StateText(form_.chkOldSplash)); }

// Ticked, it hides every locked, full and empty server; cleared, it shows every row again.
// The count shows the rows left.
void OptionsTab::ApplyServerFilter()
{
    grid::vbalGrid& grid = form_.grdServers;
    const bool show = !Ticked(form_.chkOptions[kFilterOption]);
    int hidden = 0;
    grid.setRedraw(false);
    // Append mode is off and redraw is suspended during the pass, and both are restored
    // afterwards.
    const bool append = grid.appendMode();
    grid.setAppendMode(false);
    if (grid.columns() > 0) {
        const int players = grid.model().columnIndex(column::Players);
        const int password = grid.model().columnIndex(column::Password);
        // Rows are numbered from 1. When the box is ticked with every row visible, a row that
        // matches several tests is counted once. For example, 10 rows with 3 locked, 2 of them
        // also full, give hidden = 3 and a count of 7.
        for (int row = 1; row <= grid.rows(); ++row) {
            if (IsLockedServer(grid.cellText(row, password))) {
                ++hidden;
                grid.setRowVisible(row, show);
            }
            const std::wstring count = grid.cellText(row, players);
            if (IsFullServer(count)) {
                if (grid.rowVisible(row))
                    ++hidden;
                grid.setRowVisible(row, show);
            }
            if (IsEmptyServer(count)) {
                if (grid.rowVisible(row))
                    ++hidden;
                grid.setRowVisible(row, show);
            }
        }
    }
    // When the filter is cleared, the count is every row; when ticked, it is the rows minus those
    // hidden.
    frmMain::SetText(form_.lblCount, core::ServerCountText(show ? grid.rows() : grid.rows() - hidden));
    grid.setAppendMode(append);
    grid.setRedraw(true);
}

// A row a refresh adds while the filter is ticked gets the same test.
void OptionsTab::filterArrivingRow(int gridRow)
{
    if (!Ticked(form_.chkOptions[kFilterOption]))
        return;
    grid::vbalGrid& grid = form_.grdServers;
    // Rows outside 1..rows(), and a grid without columns, are left alone.
    if (grid.columns() < 1 || gridRow < 1 || gridRow > grid.rows())
        return;
    const std::wstring count = grid.cellText(gridRow, grid.model().columnIndex(column::Players));
    if (IsLockedServer(grid.cellText(gridRow, grid.model().columnIndex(column::Password))) || IsFullServer(count) ||
        IsEmptyServer(count))
        grid.setRowVisible(gridRow, false);
    // For each arriving row while the filter is ticked, the count is refreshed through the form's
    // own updater.
    showCount();
}

void OptionsTab::showCount() { form_.grdServers_UpdateCount(); }

void OptionsTab::setChannelHint(const std::wstring& text)
{
    if (!tips_)
        return;
    // The tool is found by the panel and kChannelToolId, the same pair the constructor added it
    // under.
    TTTOOLINFOW tool = ToolInfo(GetParent(form_.mircChan), TTF_SUBCLASS, kChannelToolId);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::wstring OptionsTab::hintOf(HWND control) const
{
    if (!tips_ || !control)
        return {};
    wchar_t text[512] = {};
    // The channel box's hint belongs to its panel under kChannelToolId; every other control's tool
    // is keyed by its own handle under the form.
    TTTOOLINFOW tool = control == form_.mircChan
                           ? ToolInfo(GetParent(control), 0, kChannelToolId)
                           : ToolInfo(form_.hwnd(), TTF_IDISHWND, reinterpret_cast<UINT_PTR>(control));
    tool.lpszText = text;
    // TTM_GETTEXTW: the caller's buffer must hold the longest text.
    SendMessageW(tips_, TTM_GETTEXTW, sizeof(text) / sizeof(text[0]), reinterpret_cast<LPARAM>(&tool));
    return text;
}

void InstallOptionsTab(frmMain& form) { form.addFeature(std::make_unique<OptionsTab>(form)); }

} // namespace app
