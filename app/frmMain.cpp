/*
 * Builds and runs the program's single main window. Instance creates one form object. Load
 * registers the window class, creates the window at the screen's dpi and, through Form_Load, makes
 * the controls, installs the features and runs the start-up. Positions are given in twips and
 * converted to pixels by place, and ArrangeMainForm recomputes the movable parts from the client
 * size on each resize. Command buttons route to cmdMenu_Click, which runs a list of steps (two
 * fixed ones, then the command's installed or default steps), each through an error trap; handle
 * also drains the runNextPass queue and raises the form's events.
 */
#include "app/frmMain.h"
#include "app/version.h"

#include "app/address.h"
#include "app/faveslook.h"
#include "app/features.h"
#include "app/gridcolumns.h"
#include "app/icons.h"
#include "app/services.h"
#include "app/startup.h"
#include "app/theme.h"
#include "app/views.h"
#include "base/apperror.h"
#include "core/detailreply.h"
#include "core/programname.h"
#include "core/statusreply.h"
#include "launch/tools.h"
#include "pinboard/storedbag.h"
#include "platform/controls/gdi.h"
#include "platform/window/windowtext.h"

#include <commctrl.h>

#include <new>
#include <utility>


namespace app {

namespace {

// The class is registered once per process by Load and used for the one main window.
constexpr wchar_t kMainClass[] = L"TorvaneXMain";

// The form's own palette until the colour theme is applied.
constexpr COLORREF kFormBack = RGB(10, 14, 34);
constexpr COLORREF kPanelBack = RGB(0, 0, 64);
constexpr COLORREF kSideBack = RGB(18, 24, 56);
constexpr COLORREF kText = RGB(247, 247, 247);
constexpr COLORREF kDimText = RGB(160, 170, 200);
constexpr COLORREF kAccent = RGB(255, 196, 64);
// The favourites list's place on its view and its design size (377 x 337 pixels at 96 dpi), in twips.
constexpr int kMyFavesLeft = 240, kMyFavesTop = 600, kMyFavesWidth = 377 * 15, kMyFavesHeight = 337 * 15;

// Control ids of the plain controls the form listens to.
enum : int {
    // The ids run on from 2000, so the five list views take 2003 to 2007. handle() tests only
    // idTxtIP by id. idOther is shared by many controls, which the control events then tell apart
    // by window handle.
    idTxtIP = 2000,
    idTxtPort,
    idGrid,
    idListView1,
    idListView2,
    idListView3,
    idListView4,
    idListView5,
    // The seven option check boxes take 2100 to 2106 in order.
    idChkOptions = 2100,
    idOther = 2200,
};

// The tab strip, left to right.
constexpr CommandIndex kTabs[] = {cmd::ServersTab, cmd::CurrentGameTab, cmd::PlayersTab, cmd::MiscTab,
                                  cmd::VehiclesTab, cmd::FavesTab,      cmd::SettingsTab, cmd::ToolsTab,
                                  cmd::About};
// These are the tabs that show a view: their buttons keep a pressed state, and markTab lights at
// most one of them. About is a tab but is not in this list, so it toggles its panel without
// marking a tab.
constexpr CommandIndex kTabViews[] = {cmd::CurrentGameTab, cmd::PlayersTab,  cmd::MiscTab,  cmd::VehiclesTab,
                                      cmd::SettingsTab,    cmd::FavesTab,    cmd::ToolsTab, cmd::ServersTab};

// Buttons: a dark face, light text; tabs darker, the shown view's tab lit.
constexpr COLORREF kButtonFace = RGB(30, 40, 82);
constexpr COLORREF kButtonHover = RGB(44, 62, 122);
constexpr COLORREF kTabFace = RGB(18, 24, 52);
constexpr COLORREF kTabShownFace = RGB(40, 84, 164);
// Buttons use 8.25-point Tahoma; tabs use the same face at weight 700, which is bold.
const controls::FontDesc kButtonFont{L"Tahoma", 8.25};
const controls::FontDesc kTabFont{L"Tahoma", 8.25, 700};

// A linear scan of the nine tab entries; IsTabView does the same over the eight view tabs.
bool IsTab(int index)
{
    for (CommandIndex tab : kTabs)
        if (tab == index)
            return true;
    return false;
}

bool IsTabView(int index)
{
    for (CommandIndex tab : kTabViews)
        if (tab == index)
            return true;
    return false;
}

// A button takes the back colour of the panel it sits on. Any window that is not a Panel, the main
// window included, gets the form colour.
uint32_t BackColorOf(HWND window)
{
    if (const Panel* panel = Panel::FromWindow(window))
        return panel->backColor();
    return kFormBack;
}

} // namespace

// The back brush is not made here; it is made on the first erase or control-colour message, from
// backColor_.
frmMain::frmMain() : backColor_(kFormBack) {}

// reset releases the previous brush. When the window exists, invalidating with erase repaints the
// whole client area in the new colour.
void frmMain::BackColor(uint32_t colour)
{
    backColor_ = colour;
    backBrush_.reset(CreateSolidBrush(controls::ResolveColour(colour)));
    if (hwnd_)
        InvalidateRect(hwnd_, nullptr, TRUE);
}

// unloading_ is set first, so unloadForm posts nothing while the window goes. Destroying the
// window runs the WM_DESTROY handling, which detaches the timers, before the features are cleared.
frmMain::~frmMain()
{
    if (hwnd_ && IsWindow(hwnd_)) {
        unloading_ = true;
        DestroyWindow(hwnd_);
    }
    core::UnregisterForm(this);
    features_.clear();
}

// The object is created on the first call and returned on every later one; this function never
// deletes it.
frmMain& frmMain::Instance()
{
    static frmMain* form = new frmMain();
    return *form;
}

// ---------------------------------------------------------------- creation

// On the dark faces: buttons that stay down draw in style 7 (grey when down, the caption in
// the face colour), the others in style 3, whose disabled caption is a flat grey that reads
// as disabled (the etched caption of the other styles is white on the dark face).
void frmMain::styleButton(imagebutton::rbButtons_H& button, bool tab, bool shown)
{
    button.DelayDrawing(true);
    // Mode is greater than 0 for buttons that keep a pressed state (1 or 2, set in
    // createCommandButtons). Those buttons and the tabs take style 7; every other button takes
    // style 3.
    button.ButtonStyle(tab || button.Mode() > 0 ? 7 : 3);
    button.ShowFocusRect(false);
    button.Font(tab ? kTabFont : kButtonFont);
    // Only the shown tab gets the lit face, keeps that face on hover and has the accent text.
    // Other tabs and plain buttons change to kButtonHover on hover.
    button.BackColor(tab ? (shown ? kTabShownFace : kTabFace) : kButtonFace);
    button.HoverBackColor(tab && shown ? kTabShownFace : kButtonHover);
    button.ForeColor(tab && shown ? kAccent : kText);
    button.DelayDrawing(false);
}

bool frmMain::Load()
{
    // A second call does nothing once the window exists, which lets Show create the window on
    // first use.
    if (hwnd_)
        return true;
    // Registers the list view, standard and bar control classes before createControls makes any of
    // them.
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    // The static flag keeps the class from being registered twice if the window is created again
    // after being destroyed.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
        wc.lpszClassName = kMainClass;
        RegisterClassW(&wc);
        registered = true;
    }
    // The screen's vertical dpi is the scale for every twips conversion; a value of 0 or less
    // falls back to 96.
    HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi_ <= 0)
        dpi_ = 96;

    // The design client size is 15600 x 10200 twips, which is 1040 x 680 pixels at 96 dpi (1440
    // twips per inch). AdjustWindowRectEx adds the frame and caption, so the client area, not the
    // outer window, gets that size.
    RECT frame{0, 0, controls::PixelsFromTwips(15600, dpi_), controls::PixelsFromTwips(10200, dpi_)};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // Passing this as the creation parameter lets Proc bind the object to the window at
    // WM_NCCREATE, so hwnd_ is already set while creation is still running.
    hwnd_ = CreateWindowExW(0, kMainClass, core::kProgramName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        return false;
    // File dialogs opened through cd are owned by this window, which disables it while they are
    // up.
    cd.owner = hwnd_;
    core::RegisterForm(this);
    // Form_Load runs only after the form is registered and hwnd_ is valid, because the controls it
    // creates are children of hwnd_.
    Form_Load();
    return true;
}

void frmMain::Show(int showCommand)
{
    // The window is created on first use; if creation fails, nothing is shown.
    if (!Load())
        return;
    ShowWindow(hwnd_, showCommand);
    // std::exchange makes firstShown fire on the first Show only; later calls do not raise it
    // again.
    if (!std::exchange(shown_, true))
        events_.firstShown.raise();
}

// Takes twips and scales all four values at the form's dpi; a null control is skipped.
void frmMain::place(HWND control, int left, int top, int width, int height) const
{
    if (control)
        MoveWindow(control, controls::PixelsFromTwips(left, dpi_), controls::PixelsFromTwips(top, dpi_), controls::PixelsFromTwips(width, dpi_),
                   controls::PixelsFromTwips(height, dpi_), TRUE);
}

// Each of these helpers creates its control at 1 x 1 pixel with the form's normal font and then
// positions it through place, so the twips conversion lives in one place.
HWND frmMain::label(HWND parent, const wchar_t* text, int l, int t, int w, int h, DWORD extra)
{
    HWND control = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | extra, 0, 0, 1, 1,
                                   parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    place(control, l, t, w, h);
    return control;
}

HWND frmMain::edit(HWND parent, int id, int l, int t, int w, int h, DWORD extra)
{
    HWND control = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | extra, 0, 0, 1, 1, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                   nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    place(control, l, t, w, h);
    return control;
}

HWND frmMain::check(HWND parent, int id, const wchar_t* text, int l, int t, int w, int h)
{
    HWND control = CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 1,
                                   1, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    place(control, l, t, w, h);
    return control;
}

HWND frmMain::combo(HWND parent, int id, int l, int t, int w, DWORD kind)
{
    HWND control = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | kind, 0, 0,
                                   1, 1, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // For a combo box, the 2400-twip height is the height with the list dropped down.
    place(control, l, t, w, 2400);
    return control;
}

HWND frmMain::listView(HWND parent, int id, std::initializer_list<std::pair<const wchar_t*, int>> columns)
{
    // List views are created without WS_VISIBLE and stay hidden until runView shows the view that
    // holds them.
    HWND control = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                   WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                                       LVS_SINGLESEL,
                                   0, 0, 1, 1, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    ListView_SetExtendedListViewStyle(control, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER);
    ListView_SetBkColor(control, RGB(20, 26, 60));
    ListView_SetTextBkColor(control, RGB(20, 26, 60));
    ListView_SetTextColor(control, kText);
    // Columns are inserted in the given order, and their widths are in pixels, not twips.
    int position = 0;
    for (const auto& [text, width] : columns) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(text);
        column.cx = width;
        ListView_InsertColumn(control, position++, &column);
    }
    return control;
}

void frmMain::createCommandButtons()
{
    using namespace cmd;
    // A button not assigned below sits on PicChat.
    std::array<HWND, kCommandButtonCount> parents{};
    parents.fill(PicChat.hwnd);
    const auto parentOf = [&parents](std::initializer_list<CommandIndex> buttons, HWND parent) {
        for (CommandIndex i : buttons)
            parents[static_cast<size_t>(i)] = parent;
    };
    // Tabs sit on the main window itself, so they stay visible whichever view is shown.
    for (CommandIndex i : kTabs)
        parents[static_cast<size_t>(i)] = hwnd_;
    parentOf({BuddiesToggle, ClearServer, Query, Rcon, Launch}, hwnd_);
    parentOf({ExportList, PlayerSearch, ListRefresh}, PicServers.hwnd);
    parentOf({ExportSummary, FaveCurrentServer, DownloadMap}, picScore.hwnd);
    parentOf({BuddyHint}, PicBG.hwnd);
    parentOf({LocateGame}, picSettings.hwnd);
    parentOf({AboutPicture}, PicAbout.hwnd);
    parentOf({ToolsPicture, LaunchTool}, picTools.hwnd);
    parentOf({FaveQuery, FaveAdd, FaveUpdate, FaveEditorClear}, picFaves2.hwnd);
    parentOf({FaveBackground, FaveEdit, FaveDelete, FaveNoPicture}, picFaves.hwnd);
    parentOf({HelpPicture}, picRef.hwnd);
    parentOf({AutoJoinOff, AutoJoinOn}, picJoin.hwnd);
    parentOf({AutoRefreshOn, AutoRefreshOff}, picRefresh.hwnd);

    // Makes one button per command index, with control id kCmdMenuBaseId plus the index. A button
    // that cannot be created is skipped, and its slot stays unset.
    for (CommandIndex i = 0; i < kCommandButtonCount; ++i) {
        const auto info = FindCommand(i);
        const HWND parent = parents[static_cast<size_t>(i)];
        controls::Ambient ambient;
        ambient.container = parent;
        ambient.displayName = kCmdMenuName;
        ambient.backColor = BackColorOf(parent);
        ambient.font = kButtonFont;
        auto button = imagebutton::rbButtons_H::CreateNew(ambient, RECT{0, 0, 80, 24}, kCmdMenuBaseId + i);
        if (!button)
            continue;
        button->DelayDrawing(true);
        button->Caption(info ? info->caption : L"");
        const bool tab = IsTab(i);
        // Modes: the two switch pairs are option groups (each pair on its own panel); the
        // buddies button and the view tabs keep a pressed state.
        if (i == AutoJoinOff || i == AutoJoinOn || i == AutoRefreshOn || i == AutoRefreshOff)
            button->Mode(2);
        else if (i == BuddiesToggle || IsTabView(i))
            button->Mode(1);
        styleButton(*button, tab);
        // The captured index sends every click through cmdMenu_Click, the same path that clickIt
        // uses.
        button->events.Click = [this, i] { cmdMenu_Click(i); };
        if (!info)
            Visible(*button, false); // a gap in the numbering, no command
        if (info && info->startsDisabled)
            button->Enabled(false);
        button->DelayDrawing(false);
        cmdMenu.set(static_cast<size_t>(i), std::move(button));
    }
    // Picture-only buttons, and the list refresh with its computer.
    auto picture = [this](CommandIndex index, int icon, long align) {
        imagebutton::rbButtons_H& button = cmdMenu[static_cast<size_t>(index)];
        button.PictureAlign(align);
        button.HostPicture([images = ilsIcons.get(), icon](HDC dc, const RECT& slot) {
            ImageList_Draw(images, icon, dc, slot.left, slot.top, ILD_TRANSPARENT);
        });
    };
    picture(BuddiesToggle, icon::Soldier, 4);
    picture(FaveEditorClear, icon::MinusBox, 4);
    for (CommandIndex i : {AboutPicture, ToolsPicture, ChatPicture, HelpPicture})
        picture(i, icon::BlankPage, 4);
    picture(ListRefresh, icon::Computer, 1);
    picture(FaveCurrentServer, icon::Flag, 1);
    picture(BuddyHint, icon::Soldier, 1);
    cmdMenu[BuddyHint].ForeColor(kAccent);

    // The positions below are in twips relative to each button's parent panel, not the main
    // window.
    const auto put = [this](CommandIndex button, int left, int top, int width, int height) {
        place(cmdMenu[static_cast<size_t>(button)].hWnd(), left, top, width, height);
    };
    // Tab strip and address bar (twips).
    int x = 120;
    // Each tab is 1380 twips wide with a 15-twip gap. The nine tabs start at 120, 1515, 2910 and
    // so on; the last starts at 11280 and ends at 12660.
    for (CommandIndex i : kTabs) {
        put(i, x, 90, 1380, 390);
        x += 1395;
    }
    put(Query, 3660, 555, 900, 330);
    put(ClearServer, 4620, 555, 660, 330);
    put(BuddiesToggle, 5340, 555, 420, 330);
    put(Launch, 5820, 555, 1020, 330);
    put(Rcon, 6900, 555, 780, 330);
    // Servers toolbar.
    put(ListRefresh, 120, 90, 2700, 375);
    put(PlayerSearch, 5940, 90, 600, 375);
    put(ExportList, 6660, 90, 1500, 375);
    // View heading row.
    put(BuddyHint, 4500, 60, 3300, 375);
    // Summary column.
    put(ExportSummary, 180, 4320, 3540, 375);
    put(FaveCurrentServer, 180, 4770, 1740, 375);
    put(DownloadMap, 1980, 4770, 1740, 375);
    // Settings, tools, help, about.
    put(LocateGame, 5160, 3855, 1200, 330);
    put(LaunchTool, 240, 4200, 1800, 375);
    put(ToolsPicture, 2160, 4200, 420, 375);
    put(HelpPicture, 3300, 120, 420, 375);
    put(AboutPicture, 240, 240, 420, 375);
    // Switches: "on"/"off" picture at the left, the two option buttons beside it.
    put(AutoJoinOn, 1260, 270, 1260, 300);
    put(AutoJoinOff, 2580, 270, 1140, 300);
    put(AutoRefreshOn, 1260, 270, 1260, 300);
    put(AutoRefreshOff, 2580, 270, 1140, 300);
    // Favourites.
    put(FaveEdit, 240, 90, 1200, 375);
    put(FaveDelete, 1500, 90, 1800, 375);
    put(FaveBackground, 3360, 90, 1800, 375);
    put(FaveNoPicture, 5220, 90, 1080, 375);
    put(FaveAdd, 180, 3300, 1080, 375);
    put(FaveUpdate, 1320, 3300, 1080, 375);
    put(FaveQuery, 2460, 3300, 900, 375);
    put(FaveEditorClear, 3420, 3300, 360, 375);
    // Chat panel (hidden by every view).
    put(ChatSave, 120, 120, 900, 375);
    put(ChatAdd, 1080, 120, 900, 375);
    put(ChatClear, 2040, 120, 900, 375);
    put(ChatPicture, 3000, 120, 420, 375);
}

void frmMain::createControls()
{
    // A negative height asks for the character height. 8 points at 96 dpi is MulDiv(8, 96, 72) =
    // 11 pixels; at 120 dpi it is 13.
    const int pointSize = -MulDiv(8, dpi_, 72);
    font_.reset(CreateFontW(pointSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma"));
    boldFont_.reset(CreateFontW(pointSize, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma"));
    headingFont_.reset(CreateFontW(-MulDiv(12, dpi_, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                   CLEARTYPE_QUALITY, 0, L"Tahoma"));
    // 825/7200 is 8.25 points, which is 11 pixels at 96 dpi.
    gridFont_.reset(CreateFontW(-MulDiv(825, dpi_, 7200), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                CLEARTYPE_QUALITY, 0, L"Verdana"));
    // The image lists are made before the lists and buttons that draw from them.
    ilsIcons.reset(CreateGridIcons());
    ImageList1.reset(CreateListImages());

    // View panels and lists; their stacking is set in stackViews().
    PicServers.create(hwnd_, L"PicServers", kPanelBack);
    PicBG.create(hwnd_, L"PicBG", kPanelBack, false);
    picScore.create(hwnd_, L"picScore", kSideBack, false);
    picRef.create(hwnd_, L"picRef", kSideBack, false);
    picTools.create(hwnd_, L"picTools", kPanelBack, false);
    PicAbout.create(hwnd_, L"PicAbout", kPanelBack, false);
    picSettings.create(hwnd_, L"picSettings", kPanelBack, false);
    picFaves.create(hwnd_, L"picFaves", kPanelBack, false);
    picFaves2.create(hwnd_, L"picFaves2", kSideBack, false);
    PicChat.create(hwnd_, L"PicChat", kPanelBack, false);
    picLaunch.create(hwnd_, L"picLaunch", kPanelBack, false);
    // ListView3 is made later on picScore. These four lists are children of the main window and
    // are placed by the layout or at their design places.
    ListView1 = listView(hwnd_, idListView1, {{L"Misc. Info", 200}, {L"Server Value", 260}});
    ListView2 = listView(hwnd_, idListView2, {{L"Player", 240}, {L"Score", 90}, {L"Team", 90}});
    ListView4 = listView(hwnd_, idListView4, {{L"Current Game", 240}, {L"Server Value", 220}});
    ListView5 = listView(hwnd_, idListView5, {{L"Vehicles", 240}, {L"Server Value", 220}});
    for (HWND list : {ListView2, ListView5})
        ListView_SetImageList(list, ImageList1.get(), LVSIL_SMALL);
    // The layout moves neither of these two: they keep their design places.
    place(ListView5, layout_.ListView5);
    place(picScore.hwnd, layout_.picScore);

    // Tab strip and address bar.
    ln1 = label(hwnd_, L"", 0, kTabStripHeight - 15, 15600, 15);
    // A 15-twip line (one pixel at 96 dpi) under the tab strip; ArrangeMainForm stretches it to
    // the full width.
    SetControlColors(ln1, kText, RGB(70, 80, 130));
    lblText2[1] = label(hwnd_, L"Server:", 120, 600, 600, 270);
    txtIP = edit(hwnd_, idTxtIP, 720, 555, 1860, 330);
    lblText2[7] = label(hwnd_, L":", 2610, 600, 90, 270);
    txtPort = edit(hwnd_, idTxtPort, 2730, 555, 840, 330);
    lblText2[8] = label(hwnd_, L"Ping:", 7800, 600, 480, 270);
    // The ping box is read-only; ResetServerInfo gives it its colours and empties it.
    txtPing = edit(hwnd_, idOther, 8280, 555, 900, 330, ES_READONLY);
    lblData = label(hwnd_, core::kProgramName, 9360, 600, 6000, 270, SS_ENDELLIPSIS);
    SendMessageW(lblData, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    SetControlColors(lblData, kAccent, kFormBack);
    // Status strip.
    lblCount = label(hwnd_, core::kServerCountPrefix, 120, 0, 3600, 270);
    // The status labels are created at top 0, and ArrangeMainForm moves them into the status
    // strip.
    lblVer = label(hwnd_, L"", 0, 0, 3000, 270, SS_RIGHT);
    lblPlayers = label(hwnd_, L"", 3840, 0, 6000, 270);

    // Servers panel: toolbar, hidden totals, grid.
    lblText2[10] = label(PicServers.hwnd, L"Find player:", 2940, 150, 1020, 270, SS_RIGHT);
    txtPlayer = edit(PicServers.hwnd, idOther, 4020, 105, 1860, 330);
    txtPlayers = edit(PicServers.hwnd, idOther, 0, 0, 600, 300);
    txtCTF = edit(PicServers.hwnd, idOther, 0, 0, 600, 300);
    txtSlayer = edit(PicServers.hwnd, idOther, 0, 0, 600, 300);
    txtOther = edit(PicServers.hwnd, idOther, 0, 0, 600, 300);
    for (HWND hidden : {txtPlayers, txtCTF, txtSlayer, txtOther})
        ShowWindow(hidden, SW_HIDE);
    // The grid takes a pixel rectangle here; ArrangeMainForm replaces it with the layout's bounds
    // converted from twips.
    grdServers.create(PicServers.hwnd, idGrid, RECT{0, 36, 600, 400});
    grdServers.setFont(gridFont_.get());
    grdServers.setFitColumns(true);
    // A new selection copies its IP and Port cells into the address bar, and focusing the grid
    // refreshes the server count.
    grdServers.SelectionChange = [this](int row, int col) { grdServers_SelectionChange(row, col); };
    grdServers.GotFocus = [this] { grdServers_UpdateCount(); };

    // View heading.
    lblText2[0] = label(PicBG.hwnd, L"", 240, 90, 4200, 360);
    SendMessageW(lblText2[0], WM_SETFONT, reinterpret_cast<WPARAM>(headingFont_.get()), FALSE);
    SetControlColors(lblText2[0], kAccent, kPanelBack);

    // Summary of the selected server.
    const wchar_t* captions[] = {L"Map Name:", L"Game Type:", L"Game Variant:", L"Players:", L"Team Killing:"};
    // Makes five rows 330 twips apart, starting at 300. Captions go to lblText2[2..6] and values
    // to lblText[6..10], so row 3 (Players:) puts lblText[9] at top 1290; that is the label
    // DetailSummary reads.
    for (int i = 0; i < 5; ++i) {
        lblText2[static_cast<size_t>(2 + i)] = label(picScore.hwnd, captions[i], 240, 300 + i * 330, 1320, 270);
        SetControlColors(lblText2[static_cast<size_t>(2 + i)], kDimText, kSideBack);
        lblText[static_cast<size_t>(6 + i)] =
            label(picScore.hwnd, core::kEmptyInfo, 1620, 300 + i * 330, 2100, 270, SS_ENDELLIPSIS);
    }
    // lblText[4] is the centred box below the rows; ResetServerInfo clears it along with the five
    // values.
    lblText[4] = label(picScore.hwnd, core::kEmptyInfo, 180, 2100, 3540, 360, SS_CENTER | SS_CENTERIMAGE);
    SetControlColors(lblText[4], kText, RGB(64, 64, 64));
    ListView3 = listView(picScore.hwnd, idListView3, {{L"Teams", 150}, {L"Score", 80}});
    ListView_SetImageList(ListView3, ImageList1.get(), LVSIL_SMALL);
    place(ListView3, 180, 2580, 3540, 1560);
    // ListView3 is shown at once, and its parent panel decides whether it can be seen.
    ShowWindow(ListView3, SW_SHOW);
    lblLeader = label(picScore.hwnd, L"", 180, 5550, 3540, 270);
    // The map's status beside "Download"; the installed-map check colours it.
    lblText2[11] = label(picScore.hwnd, launch::kMapStatusDesign, 180, 5220, 3540, 270, SS_CENTER);
    SetControlColors(lblText2[11], RGB(255, 255, 255), RGB(0, 0, 0));
    // The box starts with an empty rectangle; ArrangeMainForm sets its pixels from the panel
    // width.
    shpInfo[0] = Shape{picScore.hwnd, {}, RGB(224, 224, 224), RGB(70, 80, 130)};
    picScore.addShape(&shpInfo[0]);

    // Settings.
    const wchar_t* options[] = {L"-screenshot",
                                L"-console",
                                L"-nojoystick",
                                L"-novideo",
                                L"Hide Empty / Full / Locked Servers",
                                L"Send Server Information to mIRC channel",
                                L"Set AIM nick as away"};
    lblText[20] = label(picSettings.hwnd, L"Game launch options", 240, 180, 4200, 300);
    SendMessageW(lblText[20], WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    // chkOptions[0..3] are the launch options, at 330-twip steps. chkOptions[4..6] follow under
    // the second heading, and [4], the hide filter, is the box grdServers_UpdateCount reads.
    for (int i = 0; i < 4; ++i)
        chkOptions[static_cast<size_t>(i)] =
            check(picSettings.hwnd, idChkOptions + i, options[i], 360, 540 + i * 330, 2400, 300);
    lblText[21] = label(picSettings.hwnd, L"Video:", 360, 1920, 900, 270);
    cmbVid = combo(picSettings.hwnd, idOther, 1260, 1875, 1500);
    lblText[22] = label(picSettings.hwnd, L"Server list and chat", 240, 2460, 4200, 300);
    SendMessageW(lblText[22], WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    for (int i = 4; i < 7; ++i)
        chkOptions[static_cast<size_t>(i)] =
            check(picSettings.hwnd, idChkOptions + i, options[i], 360, 2820 + (i - 4) * 330, 4200, 300);
    lblText[23] = label(picSettings.hwnd, L"Channel:", 600, 3855, 900, 270);
    mircChan = edit(picSettings.hwnd, idOther, 1500, 3810, 2400, 330);
    lblText[24] = label(picSettings.hwnd, L"After a query show", 5040, 180, 3720, 300);
    SendMessageW(lblText[24], WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    cmbShowTab = combo(picSettings.hwnd, idOther, 5160, 540, 2400, CBS_DROPDOWNLIST);
    // The entries are added in this order, so indexes 0 to 3 are Current Game, Players, Vehicles
    // and Misc.
    for (const wchar_t* tab : {L"Current Game", L"Players", L"Vehicles", L"Misc."})
        SendMessageW(cmbShowTab, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tab));
    cmbTab = combo(picSettings.hwnd, idOther, 7680, 540, 2000, CBS_DROPDOWNLIST);
    ShowWindow(cmbTab, SW_HIDE);
    chkSplash = check(picSettings.hwnd, idOther, L"Disable Splash Screen", 5160, 990, 3000, 300);
    chkOldSplash = check(picSettings.hwnd, idOther, L"Use old Splash Screen", 5160, 1320, 3000, 300);
    lblText[25] = label(picSettings.hwnd, L"Game folder", 5040, 1920, 3720, 300);
    SendMessageW(lblText[25], WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    picExeStatus.create(picSettings.hwnd, L"picExeStatus", RGB(224, 224, 224), false);
    // The status box sits before its label, below the folder box.
    place(picExeStatus.hwnd, 5160, 2715, 240, 240);
    txtHaloPath = edit(picSettings.hwnd, idOther, 5160, 2280, 3600, 330);
    lblText[44] = label(picSettings.hwnd, L"", 5460, 2700, 3300, 270);
    picJoin.create(picSettings.hwnd, L"picJoin", kSideBack);
    place(picJoin.hwnd, 240, 4500, 3840, 615);
    lblText[26] = label(picJoin.hwnd, L"Auto Join Server", 480, 30, 3000, 240);
    picRefresh.create(picSettings.hwnd, L"picRefresh", kSideBack);
    place(picRefresh.hwnd, 4200, 4500, 3840, 615);
    lblText[27] = label(picRefresh.hwnd, L"Auto Refresh Query", 480, 30, 3000, 240);
    // Colours each switch label only on its own panel: lblText[26] matches picJoin and lblText[27]
    // matches picRefresh, so the other two pairings are skipped.
    for (Panel* p : {&picJoin, &picRefresh})
        for (size_t i : {size_t{26}, size_t{27}})
            if (GetParent(lblText[i]) == p->hwnd)
                SetControlColors(lblText[i], kText, kSideBack);
    // Both switch panels start with the off picture.
    picJoin.setPicture(ImageList1.get(), ListImageIndex(L"off"));
    picRefresh.setPicture(ImageList1.get(), ListImageIndex(L"off"));
    txtParameters = edit(picSettings.hwnd, idOther, 0, 0, 600, 300);
    ShowWindow(txtParameters, SW_HIDE);
    mirc = edit(picSettings.hwnd, idOther, 0, 0, 600, 300);
    ShowWindow(mirc, SW_HIDE);
    {
        controls::Ambient ambient;
        ambient.container = picSettings.hwnd;
        ambient.displayName = L"cmdColors";
        ambient.backColor = kPanelBack;
        ambient.font = kButtonFont;
        cmdColors = imagebutton::rbButtons_H::CreateNew(ambient, RECT{0, 0, 80, 24}, idOther);
        if (cmdColors) {
            cmdColors->Caption(L"Colours...");
            styleButton(*cmdColors, false);
            place(cmdColors->hWnd(), 7560, 5220, 1200, 375);
        }
    }
    // The settings view's groups stand in the theme's boxes, their texts on the box colour:
    // launch options, list and chat, the tab after a query, the game folder.
    const RECT settingsBoxes[] = {{180, 120, 4620, 2300}, {180, 2400, 4620, 4260}, {4980, 120, 8880, 930},
                                  {4980, 1860, 8880, 4260}};
    // Adds shpInfo[1..7] to the settings panel. The first four get the boxes above, converted edge
    // by edge from twips; the other three get an empty rectangle.
    for (int i = 1; i <= 7; ++i) {
        RECT box{};
        if (i <= 4) {
            const RECT& t = settingsBoxes[i - 1];
            box = {controls::PixelsFromTwips(t.left, dpi_), controls::PixelsFromTwips(t.top, dpi_),
                   controls::PixelsFromTwips(t.right, dpi_), controls::PixelsFromTwips(t.bottom, dpi_)};
        }
        shpInfo[static_cast<size_t>(i)] = Shape{picSettings.hwnd, box, RGB(224, 224, 224), RGB(70, 80, 130)};
        picSettings.addShape(&shpInfo[static_cast<size_t>(i)]);
    }
    // The status box takes the shapes' colour: a line around it keeps it apart from its box.
    SetWindowLongW(picExeStatus.hwnd, GWL_STYLE, GetWindowLongW(picExeStatus.hwnd, GWL_STYLE) | WS_BORDER);
    // A change to the frame style takes effect only with SWP_FRAMECHANGED.
    SetWindowPos(picExeStatus.hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // shpInfo[8] is filled in but not added to any panel here.
    shpInfo[8] = Shape{picSettings.hwnd, {}, RGB(224, 224, 224), RGB(70, 80, 130), true, false};

    // Tools: plug-ins, tray options.
    lblText2[9] = label(picTools.hwnd, L"Torvane X Tools", 240, 90, 4200, 360);
    SendMessageW(lblText2[9], WM_SETFONT, reinterpret_cast<WPARAM>(headingFont_.get()), FALSE);
    SetControlColors(lblText2[9], kAccent, kPanelBack);
    lblText[28] = label(picTools.hwnd, L"Plug-ins", 240, 600, 3600, 270);
    lstApps = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0,
                              0, 1, 1, picTools.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(lstApps, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    place(lstApps, 240, 900, 3600, 3180);
    txtExe = edit(picTools.hwnd, idOther, 0, 0, 600, 300);
    txtParamProc = edit(picTools.hwnd, idOther, 0, 0, 600, 300);
    ShowWindow(txtExe, SW_HIDE);
    ShowWindow(txtParamProc, SW_HIDE);
    lblText[29] = label(picTools.hwnd, L"Tray icon", 4440, 600, 3600, 270);
    chkTray = check(picTools.hwnd, idOther, L"Show In tray?", 4440, 900, 3000, 300);
    chkMin = check(picTools.hwnd, idOther, L"Minimize to tray", 4440, 1230, 3000, 300);
    chkPersistent = check(picTools.hwnd, idOther, L"Persistent Icon", 4440, 1560, 3000, 300);
    lblText[30] = label(picTools.hwnd, L"Tray Tip: Type your tip, then hover the mouse over the tray icon.", 4440,
                        1950, 4800, 480);
    txtTip = edit(picTools.hwnd, idOther, 4440, 2460, 3600, 330);
    pIcon.create(picTools.hwnd, L"pIcon", kSideBack);
    place(pIcon.hwnd, 4440, 2940, 360, 360);
    hsIcons = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 1, 1, picTools.hwnd,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    place(hsIcons, 4920, 3000, 3120, 240);
    lstTray = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0, 0, 1, 1,
                              picTools.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(lstTray, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    place(lstTray, 4440, 3420, 3600, 660);
    lblProcess = label(picTools.hwnd, L"", 0, 0, 600, 240);
    lblProcessID = label(picTools.hwnd, L"", 0, 0, 600, 240);
    lblThread = label(picTools.hwnd, L"", 0, 0, 600, 240);
    lblThreadID = label(picTools.hwnd, L"", 0, 0, 600, 240);
    for (HWND hidden : {lblProcess, lblProcessID, lblThread, lblThreadID})
        ShowWindow(hidden, SW_HIDE);

    // Help text beside the settings, favourites and tools.
    lblText[31] = label(picRef.hwnd, L"Help", 240, 150, 3000, 300);
    SendMessageW(lblText[31], WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    SetControlColors(lblText[31], kAccent, kSideBack);
    txtHelp = CreateWindowExW(0, L"EDIT",
                              L"-screenshot\r\nEnable taking screenshots with the PRINT SCREEN button.\r\n\r\n"
                              L"-console\r\nEnable console for in-game administration: use the ~ key to show "
                              L"console in-game.\r\n\r\n"
                              L"-nojoystick\r\nSave CPU time by disabling joystick checking.\r\n\r\n"
                              L"-novideo\r\nDisable the videos shown on Halo startup.\r\n\r\n"
                              L"Video\r\n-use11, -use14, -use20 or -useff choose the pixel shader version.",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 0, 0, 1, 1,
                              picRef.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(txtHelp, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SetControlColors(txtHelp, kText, kSideBack);
    place(txtHelp, 240, 540, 3420, 5400);

    // About.
    txtAbout = label(PicAbout.hwnd, L"", 840, 240, 7000, 2400);
    SetControlColors(txtAbout, kText, kPanelBack);
    // The two captioned panels with the properties stored for them: both dark blue, the
    // second with white text.
    controls::PropertyBag pellowStored;
    // The same bag is written twice. The first panel is created from the back colour alone, the
    // second from both the back and the fore colour.
    pellowStored.write(L"BackColor", controls::Colour{0x400000});
    PellowLabel1.create(PicAbout.hwnd, 0, 0, 1, 1, pellowStored);
    pellowStored.write(L"ForeColor", controls::Colour{0xFFFFFF});
    PellowLabel2.create(PicAbout.hwnd, 0, 0, 1, 1, pellowStored);
    place(PellowLabel1.hWnd(), 840, 2760, 2250, 3000);
    place(PellowLabel2.hWnd(), 3330, 2760, 2250, 3000);

    // Favourites list and editor.
    try {
        // px converts twips at 1440 per inch, so the list's 5655-twip width is 377 pixels at 96
        // dpi.
        auto px = [this](int twips) { return MulDiv(twips, dpi_, 1440); };
        myFaves1.create(picFaves.hwnd, px(kMyFavesLeft), px(kMyFavesTop), px(kMyFavesWidth), px(kMyFavesHeight),
                        idOther);
        // The look stored with the window: a black list with white text.
        controls::PropertyBag favesLook = MainFavesStoredLook();
        pinboard::BagProperties stored(favesLook);
        myFaves1->ReadStoredProperties(stored);
    } catch (const std::exception&) {
        // Without its list the window still works; the favourite commands then fail in their trap.
    }
    const wchar_t* editorCaptions[] = {L"Title:", L"Address:", L"Port:", L"Game type:", L"Password:"};
    // Caption rows are 510 twips apart, starting at 330, so the fifth (Password:) is at 2370. Each
    // edit box sits 45 twips above its caption.
    for (size_t i = 0; i < lblFaveCaption.size(); ++i) {
        lblFaveCaption[i] = label(picFaves2.hwnd, editorCaptions[i], 180, 330 + static_cast<int>(i) * 510, 1200, 270);
        SetControlForeColor(lblFaveCaption[i], kText);
    }
    lblFaveHeading = label(picFaves2.hwnd, L"Favourite", 180, 60, 3000, 270);
    SendMessageW(lblFaveHeading, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    SetControlForeColor(lblFaveHeading, kText);
    txtServerName = edit(picFaves2.hwnd, idOther, 1320, 285, 2400, 330);
    txtIP2 = edit(picFaves2.hwnd, idOther, 1320, 795, 2400, 330);
    txtPort2 = edit(picFaves2.hwnd, idOther, 1320, 1305, 1200, 330);
    cmbGameType = combo(picFaves2.hwnd, idOther, 1320, 1815, 2400);
    for (const wchar_t* type : kFaveGameTypes)
        SendMessageW(cmbGameType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    txtPass = edit(picFaves2.hwnd, idOther, 1320, 2325, 2400, 330, ES_PASSWORD);
    txtID = edit(picFaves2.hwnd, idOther, 0, 0, 600, 300);
    ShowWindow(txtID, SW_HIDE);
    List1 = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | LBS_NOSEL,
                            0, 0, 1, 1, picFaves2.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(List1, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SetControlColors(List1, kText, kPanelBack);
    place(List1, 180, 3840, 3540, 1140);

    // The rest of the label array exists for the theme to colour; the chat panel holds it.
    for (size_t i = 0; i < lblText.size(); ++i)
        if (!lblText[i])
            lblText[i] = label(PicChat.hwnd, L"", 0, 0, 60, 60);
    // After these loops, every slot of both label arrays holds a window, so the theme finds a
    // window at any index.
    for (size_t i = 0; i < lblText2.size(); ++i)
        if (!lblText2[i])
            lblText2[i] = label(PicChat.hwnd, L"", 0, 0, 60, 60);
    // shpInfo[9] onwards become small boxes added to the chat panel, so each of them has an owner.
    for (size_t i = 9; i < shpInfo.size(); ++i) {
        shpInfo[i] = Shape{PicChat.hwnd, {0, 0, 4, 4}, RGB(224, 224, 224), RGB(70, 80, 130), false, false};
        PicChat.addShape(&shpInfo[i]);
    }

    // Buttons come after the panels and image lists, because they take the panels' windows as
    // parents and draw from ilsIcons.
    createCommandButtons();

    // These labels sit on the main window's own background and get its dim text colours.
    for (HWND label : {lblText2[1], lblText2[7], lblText2[8], lblCount, lblVer, lblPlayers})
        SetControlColors(label, kDimText, kFormBack);

    // Timers and the tray menu.
    tmrRunning.attach([this] { tmrRunning_Timer(); }, 0, true);
    // The menu ids kMnuRestore, kMnuAbout and kMnuExit arrive as WM_COMMAND with no control.
    // handle() runs Exit itself and raises the others as menuCommand.
    mnuPopup.reset(CreatePopupMenu());
    AppendMenuW(mnuPopup.get(), MF_STRING, kMnuRestore, L"Restore");
    AppendMenuW(mnuPopup.get(), MF_STRING, kMnuAbout, (std::wstring(L"About ") + core::kProgramName).c_str());
    AppendMenuW(mnuPopup.get(), MF_STRING, kMnuExit, L"Exit");

    // Stacking is set last, once every view window exists.
    stackViews();
}

// Topmost first: picFaves2, picFaves, picSettings, PicAbout, picTools, picRef, ListView5,
// ListView4, ListView2, ListView1, picScore, PicBG, PicServers.
void frmMain::stackViews()
{
    // Each call moves one window to the bottom of the sibling order. So the first window in the
    // list ends above all later ones, and PicServers, moved last, lies under them all.
    for (HWND view : {picFaves2.hwnd, picFaves.hwnd, picSettings.hwnd, PicAbout.hwnd, picTools.hwnd, picRef.hwnd,
                      ListView5, ListView4, ListView2, ListView1, picScore.hwnd, PicBG.hwnd, PicServers.hwnd})
        SetWindowPos(view, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- load, resize, unload

std::wstring frmMain::versionText(const wchar_t* prefix) const
{
    // The prefix, then the word Version and the full version text.
    return std::wstring(prefix) + L"Version " + FullVersion();
}

void frmMain::Form_Load()
{
    // The controls exist and the detail fields are empty before any feature installs.
    createControls();
    ResetServerInfo();
    // The handlers first: setting a control while loading runs its handler.
    InstallFeatures(*this);
    // RunStartup runs after the features, so the start-up work finds their handlers in place.
    RunStartup(*this);
}

void frmMain::ArrangeMainForm()
{
    if (!hwnd_)
        return;
    RECT client;
    GetClientRect(hwnd_, &client);
    // The client size is converted to whole twips, and the new layout is derived from the previous
    // one, so layout_ carries state from one resize to the next.
    layout_ = ArrangeMainLayout(controls::WholeTwipsFromPixels(client.right - client.left, dpi_),
                                controls::WholeTwipsFromPixels(client.bottom - client.top, dpi_), layout_);
    const MainLayout& l = layout_;
    // ListView5 and picScore keep their design places (set when they were made).
    place(ListView1, l.ListView1);
    place(ListView2, l.ListView2);
    place(ListView4, l.ListView4);
    place(PicBG.hwnd, l.PicBG);
    place(picSettings.hwnd, l.picSettings);
    place(PicAbout.hwnd, l.PicAbout);
    place(PicChat.hwnd, l.PicChat);
    place(picRef.hwnd, l.picRef);
    place(picTools.hwnd, l.picTools);
    place(PicServers.hwnd, l.PicServers);
    place(picFaves.hwnd, l.picFaves);
    place(picFaves2.hwnd, l.picFaves2);
    // The grid: its grouping area, then the list below it.
    grdServers.setBounds(RECT{controls::PixelsFromTwips(l.grdServers.left, dpi_), controls::PixelsFromTwips(l.grdServers.top, dpi_),
                              controls::PixelsFromTwips(l.grdServers.right(), dpi_), controls::PixelsFromTwips(l.grdServers.bottom(), dpi_)});

    // Inside the panels: frames and the controls that follow the panel sizes.
    // The label box holds the summary's values; their captions stand beside it.
    shpInfo[0].pixels = {controls::PixelsFromTwips(1560, dpi_), controls::PixelsFromTwips(180, dpi_),
                         controls::PixelsFromTwips(l.picScore.width - 60, dpi_), controls::PixelsFromTwips(1980, dpi_)};
    // The favourites list width is min(5655, viewWidth - 480) and never negative. A 5000-twip view
    // gives 4520 twips; a 7000-twip view gives the full 5655.
    const int viewWidth = l.PicBG.width;
    // The favourites list keeps its design size unless the view is narrower.
    place(myFaves1.hwnd(), kMyFavesLeft, kMyFavesTop, std::min(kMyFavesWidth, std::max(viewWidth - 480, 0)),
          kMyFavesHeight);
    // The status labels stretch with the strip. At a width of 15600 twips, lblPlayers is 8400 wide
    // and lblVer starts at 12480; std::max keeps both at 0 or more on narrow windows.
    const int width = l.statusStrip.width;
    place(lblCount, 120, l.statusStrip.top + 90, 3600, 270);
    place(lblPlayers, 3840, l.statusStrip.top + 90, std::max(width - 7200, 0), 270);
    place(lblVer, std::max(width - 3120, 0), l.statusStrip.top + 90, 3000, 270);
    // lblData fills the space from 9360 to 120 twips short of the right edge.
    place(lblData, 9360, 600, std::max(width - 9480, 0), 270);
    place(ln1, 0, kTabStripHeight - 15, width, 15);
    // Shapes are drawn by their owner panels, so each owner is invalidated to repaint them in
    // their new places.
    for (const Shape& shape : shpInfo)
        if (shape.owner)
            InvalidateRect(shape.owner, nullptr, TRUE);
}

void frmMain::Form_Resize()
{
    // Nothing is arranged while there is no window or it is minimised, so a minimised size never
    // reaches the layout.
    if (!hwnd_ || IsIconic(hwnd_))
        return;
    InvalidateRect(hwnd_, nullptr, TRUE);
    ArrangeMainForm();
}

// Nothing drawn on the window's surface at run time stays: painting starts from its back
// colour (the erase fills it).
void frmMain::Form_Paint()
{
    // BeginPaint and EndPaint validate the update region; without them, WM_PAINT would keep being
    // sent.
    PAINTSTRUCT paint;
    BeginPaint(hwnd_, &paint);
    EndPaint(hwnd_, &paint);
}

void frmMain::Form_QueryUnload()
{
    // Marks the form as unloading before the other forms unload. unloadForm then posts nothing,
    // and WM_CLOSE does not run this query again.
    unloading_ = true;
    core::UnregisterForm(this);
    core::UnloadAllForms2();
}

void frmMain::Form_Unload()
{
    // The favourites are saved while their list still exists.
    events_.unloading.raise();
    // Form_Terminate runs the same unloadEverything.
    unloadEverything();
}

void frmMain::Form_Terminate() { unloadEverything(); }

// Unloads the second group of forms, releases the tray object and then unloads all forms.
void frmMain::unloadEverything()
{
    core::UnloadAllForms2();
    ReleaseTrayObject(*this);
    try {
        core::UnloadAllForms();
    } catch (...) {
        // A window that refuses to unload must not keep the program from closing.
    }
}

void frmMain::unloadForm()
{
    // Does nothing while the form is unloading or has no window. Otherwise WM_CLOSE takes the same
    // path as closing the window from its frame.
    if (unloading_ || !hwnd_)
        return;
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void frmMain::mnuExit_Click() { unloadForm(); }

// The game launch attaches its own watch to the timer when it installs itself.
void frmMain::tmrRunning_Timer() {}

// ---------------------------------------------------------------- dispatcher

bool frmMain::clickIt(CommandIndex Button) { return cmdMenu_Click(Button); }

void frmMain::setCommandSteps(CommandIndex index, std::vector<CommandStep> steps)
{
    // Out-of-range indexes are ignored. A stored list, even an empty one, replaces the command's
    // default steps, because hasInstalled_ is checked rather than the list's size.
    if (index < 0 || index >= kCommandButtonCount)
        return;
    installed_[static_cast<size_t>(index)] = std::move(steps);
    hasInstalled_[static_cast<size_t>(index)] = true;
}

bool frmMain::cmdMenu_Click(CommandIndex Index)
{
    const CommandIndex index = Index;
    std::vector<CommandStep> steps;
    // Every click first hides the buddy hint; a view that wants it shows it again in runView.
    steps.push_back([this] { Visible(cmdMenu[cmd::BuddyHint], false); });
    // Pressing a switch-off button while the refresh timer runs first clicks AutoRefreshOff. That
    // nested click runs its own fixed steps and returns before this click goes on.
    steps.push_back([this, index] {
        if (tmrRefresh.Enabled() && IsSwitchOffIndex(index))
            cmdMenu_Click(cmd::AutoRefreshOff);
    });
    // The command's own steps follow the two fixed ones, in their stored order.
    for (CommandStep& step : commandSteps(index))
        steps.push_back(std::move(step));

    for (const CommandStep& step : steps) {
        // Each step runs trapped, and a step that completes goes straight on to the next.
        const std::optional<base::AppError> failure = base::RunTrapped(step);
        if (!failure)
            continue;
        // TrapError decides each failure. With resume, the next step runs; otherwise the click
        // ends here, after optionally switching auto-join and buddies off, clearing the server
        // info and showing a toast. If the second of three steps fails without resume, the third
        // never runs and false is returned.
        const TrapOutcome outcome = TrapError(failure->number(), failure->description());
        if (outcome.resume)
            continue;
        if (outcome.connectionReset) {
            cmdMenu[cmd::AutoJoinOn].Value(false);
            cmdMenu[cmd::BuddiesToggle].Value(false);
            ResetServerInfo();
        }
        if (outcome.toast)
            ShowPopMsg(*outcome.toast);
        return false;
    }
    return true;
}

std::vector<frmMain::CommandStep> frmMain::commandSteps(CommandIndex index)
{
    // Returns a copy of the installed list, so a step may install or replace steps while the click
    // runs without changing the list being run.
    if (index >= 0 && index < kCommandButtonCount && hasInstalled_[static_cast<size_t>(index)])
        return installed_[static_cast<size_t>(index)];
    // Without installed steps, the command's table row decides the default; an index with no row
    // runs only the fixed steps.
    const auto info = FindCommand(index);
    if (!info)
        return {};
    switch (info->command) {
    case Command::View:
        return {[this, index] { runView(index); }};
    case Command::About:
        // About first shows the Current Game view through a nested click, then toggles the About
        // panel over it.
        return {[this] { cmdMenu_Click(cmd::CurrentGameTab); },
                [this] { SetShown(PicAbout.hwnd, !IsShown(PicAbout.hwnd)); }};
    case Command::BuddiesToggle:
        // The buddies toggle raises its event and then switches to the servers tab.
        return {[this] { events_.buddiesToggle.raise(); }, [this] { cmdMenu_Click(cmd::ServersTab); }};
    case Command::BuddyHint:
        return {[] { ShowPopMsg(kBuddyHint); }};
    default:
        // Commands built with their own windows and engine parts install their steps.
        return {};
    }
}

void frmMain::runView(CommandIndex index)
{
    // An index without a view row does nothing, not even mark its tab.
    const auto row = FindView(index);
    if (!row)
        return;
    if (row->headingText)
        SetText(lblText2[0], row->headingText);
    SetShown(lblText2[0], row->headingShown);
    // A view row has two bit masks: switched picks the windows that change, and shown gives their
    // new state; windows outside switched keep theirs. With switched holding vpPicBG and
    // vpListView1 and shown holding only vpPicBG, PicBG appears and ListView1 hides.
    const std::pair<uint32_t, HWND> parts[] = {
        {vpPicBG, PicBG.hwnd},       {vpPicScore, picScore.hwnd}, {vpPicSettings, picSettings.hwnd},
        {vpPicRef, picRef.hwnd},     {vpPicAbout, PicAbout.hwnd}, {vpPicTools, picTools.hwnd},
        {vpPicFaves, picFaves.hwnd}, {vpPicFaves2, picFaves2.hwnd}, {vpPicChat, PicChat.hwnd},
        {vpListView1, ListView1},    {vpListView2, ListView2},    {vpListView3, ListView3},
        {vpListView4, ListView4},    {vpListView5, ListView5},
    };
    for (const auto& [bit, window] : parts)
        if (row->switched & bit)
            SetShown(window, (row->shown & bit) != 0);
    // The grid is handled apart from the masks: Unchanged leaves it as it is; otherwise it is
    // shown or hidden.
    if (row->grid != GridChange::Unchanged)
        SetShown(grdServers.hwnd(), row->grid == GridChange::Shown);
    if (row->showBuddyHint)
        Visible(cmdMenu[cmd::BuddyHint], true);
    if (row->gameTypeUndefined)
        SetText(cmbGameType, kGameTypeUndefined);
    if (row->showToolsHeading)
        SetShown(lblText2[9], true);
    // The tab is marked last, after the view's windows have changed.
    markTab(index);
}

// The tab of the shown view is down.
void frmMain::markTab(CommandIndex index)
{
    // Only tabs whose pressed state or text colour differ from the wanted ones are restyled, so
    // clicking the tab already shown restyles nothing.
    for (CommandIndex tab : kTabViews) {
        imagebutton::rbButtons_H& button = cmdMenu[static_cast<size_t>(tab)];
        const bool shown = tab == index;
        if (button.Value() != shown || button.ForeColor() != (shown ? kAccent : kText)) {
            styleButton(button, true, shown);
            button.Value(shown);
        }
    }
}

// Maps a tab name to its command and clicks it, running the same steps as a button press.
void frmMain::showTab(const std::wstring& someTab) { cmdMenu_Click(ShowTabCommand(someTab)); }

// ---------------------------------------------------------------- grid

void frmMain::SetupServerGrid()
{
    // Redraw is off during the column setup, and the image list is set before the columns that
    // name icons.
    grdServers.setRedraw(false);
    grdServers.setImageList(ilsIcons.get());
    grdServers.setAppendMode(false);
    struct ColumnDef {
        const wchar_t* key;
        const wchar_t* header;
        int picture;
        int width;
    };
    // Widths are in 96-dpi pixels and scaled by MulDiv: the 165-wide Name column becomes 248
    // pixels at 144 dpi. A picture of -1 means a text header; Ping, Players and Password show an
    // icon instead.
    static constexpr ColumnDef kColumns[] = {
        {column::Name, L"Server Name ", -1, 165},
        {column::Ping, L"", icon::Computer, 50},
        {column::IP, L"IP", -1, 70},
        {column::Port, L"Port", -1, 50},
        {column::Map, L"Map", -1, 100},
        {column::Players, L"", icon::Soldier, 45},
        {column::GameType, L"Game Type", -1, 85},
        {column::Password, L"", icon::ClosedPadlock, 45},
    };
    for (const ColumnDef& c : kColumns)
        grdServers.addColumn(c.key, c.header, grid::Align::Left, c.picture, MulDiv(c.width, dpi_, 96));
}

void frmMain::grdServers_SelectionChange(long row, long)
{
    // Before SetupServerGrid adds columns, there is nothing to copy.
    if (grdServers.columns() < 1)
        return;
    grdServers.setRedraw(false);
    // Each cell is read in its own try, so a failing IP lookup still lets the port be copied, and
    // redraw is turned back on after both.
    try {
        SetText(txtIP, grdServers.cellText(static_cast<int>(row), grdServers.model().columnIndex(column::IP)));
    } catch (const base::Error&) {
    }
    try {
        SetText(txtPort, grdServers.cellText(static_cast<int>(row), grdServers.model().columnIndex(column::Port)));
    } catch (const base::Error&) {
    }
    grdServers.setRedraw(true);
}

// While the list filter is ticked the count is of the rows it leaves.
void frmMain::grdServers_UpdateCount()
{
    // The count follows chkOptions[4]: when it is ticked, only the rows the filter leaves are
    // counted; otherwise all grid rows are counted.
    const bool filtered = SendMessageW(chkOptions[4], BM_GETCHECK, 0, 0) == BST_CHECKED;
    SetText(lblCount, core::ServerCountText(filtered ? grdServers.model().shownCount() : grdServers.rows()));
}

// ---------------------------------------------------------------- detail panes

void frmMain::ResetListViews()
{
    // Empties the five detail lists and resets the server label and window title; the ping box and
    // summary labels are left alone.
    for (HWND list : {ListView1, ListView2, ListView3, ListView4, ListView5})
        ListView_DeleteAllItems(list);
    SetText(lblData, core::kProgramName);
    SetText(hwnd_, versionText(L"Pellow's Torvane - "));
}

void frmMain::ResetServerInfo()
{
    // The ping box is recoloured and emptied before the lists are cleared.
    SetControlColors(txtPing, RGB(0, 255, 0), RGB(255, 255, 255));
    SetText(txtPing, L"");
    for (HWND list : {ListView1, ListView2, ListView3, ListView4, ListView5})
        ListView_DeleteAllItems(list);
    SetText(lblData, core::kProgramName);
    // lblText[4] and the five summary values [6..10] go back to the empty marker; lblText[5] is
    // not touched.
    for (size_t i : {4, 6, 7, 8, 9, 10})
        SetText(lblText[i], core::kEmptyInfo);
    SetText(lblLeader, L"");
    SetText(hwnd_, versionText(L"Pellow's Torvane X - "));
}

// ---------------------------------------------------------------- boxes

// ---------------------------------------------------------------- for other windows

ServerText frmMain::currentServer() const { return {Text(txtIP), Text(txtPort)}; }

void frmMain::setCurrentServer(const ServerText& server)
{
    SetText(txtIP, server.address);
    SetText(txtPort, server.port);
}

void frmMain::showNotice(const std::wstring& text) { ShowPopMsg(text); }

// Queues a step for a later message pass. A message is posted only when the queue is empty, so
// every step queued before that message is handled runs from it, in order.
bool frmMain::runNextPass(std::function<void()> step)
{
    if (!hwnd_)
        return false;
    // If posting fails, the step is not queued and the caller gets false.
    if (nextPass_.empty() && !PostMessageW(hwnd_, kRunNextPassMessage, 0, 0))
        return false;
    nextPass_.push_back(std::move(step));
    return true;
}

void frmMain::txtIP_Change()
{
    // Only text that splits into an address and a port is acted on; other text is left as typed.
    const auto server = SplitServerText(Text(txtIP));
    if (!server)
        return;
    // Setting the box raises this handler again; the text then has no ":".
    SetText(txtIP, server->address);
    SetText(txtPort, server->port);
}

std::wstring frmMain::Text(HWND control) { return window::Text(control); }

// The view is copied into a string because SetWindowTextW needs a terminated buffer; a null
// control is skipped.
void frmMain::SetText(HWND control, std::wstring_view text)
{
    if (control)
        SetWindowTextW(control, std::wstring(text).c_str());
}

// Tests the control's own WS_VISIBLE bit, so a control on a hidden panel still counts as shown.
bool frmMain::IsShown(HWND control) { return control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE); }

void frmMain::SetShown(HWND control, bool shown)
{
    // SW_SHOWNA shows a window without activating it, so switching views does not take focus from
    // the current control.
    if (control)
        ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

// ---------------------------------------------------------------- messages

LRESULT CALLBACK frmMain::Proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // WM_NCCREATE carries the this pointer passed to CreateWindowExW. It is stored in the window's
    // user data, and hwnd_ is set before any other handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
        auto* self = static_cast<frmMain*>(create->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<frmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object and get
    // default handling.
    if (!self)
        return DefWindowProcW(window, message, w, l);
    return self->handle(window, message, w, l);
}

LRESULT frmMain::handle(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    // The queue is swapped out before running. A step that calls runNextPass therefore finds it
    // empty and posts a new message, so that step runs on the next pass, not in this loop.
    case kRunNextPassMessage: {
        std::vector<std::function<void()>> steps;
        steps.swap(nextPass_);
        for (const auto& step : steps)
            step();
        return 0;
    }
    case WM_GETMINMAXINFO: {
        // The minimum client size in twips is turned into an outer window size the same way Load
        // does it, so the client area cannot be dragged smaller than that.
        RECT frame{0, 0, controls::PixelsFromTwips(kMinClientWidth, dpi_), controls::PixelsFromTwips(kMinClientHeight, dpi_)};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        auto* info = reinterpret_cast<MINMAXINFO*>(l);
        info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        // A notice stays over the window when the window comes to the top: under Wine the
        // window can be activated again after a notice of its start-up was shown over it.
        if (!(reinterpret_cast<const WINDOWPOS*>(l)->flags & SWP_NOZORDER) && IsWindowVisible(window) &&
            !IsIconic(window))
            KeepNoticeOnTop();
        break;
    case WM_SIZE:
        // A minimised window keeps its last layout.
        if (w != SIZE_MINIMIZED)
            Form_Resize();
        return 0;
    case WM_PAINT:
        Form_Paint();
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        // The brush is made here if BackColor was never called. The erase fills the whole client
        // area and returns 1, so the system does not erase again.
        if (!backBrush_)
            BackColor(backColor_);
        FillRect(reinterpret_cast<HDC>(w), &r, backBrush_.get());
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (!backBrush_)
            BackColor(backColor_);
        // A control that ControlColorBrush colours gets its own brush; any other falls through to
        // default handling.
        if (HBRUSH own = ControlColorBrush(reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w),
                                           controls::ResolveColour(backColor_), backBrush_.get()))
            return reinterpret_cast<LRESULT>(own);
        break;
    case WM_COMMAND: {
        const int id = LOWORD(w);
        const int code = HIWORD(w);
        // No control and notification code 0 mean a menu item. Exit closes the form; other ids go
        // to menuCommand subscribers.
        if (l == 0 && code == 0) {
            if (id == static_cast<int>(kMnuExit))
                mnuExit_Click();
            else
                events_.menuCommand.raise(id);
            return 0;
        }
        // Only the address box is handled here by id, because most other edit boxes share idOther.
        if (id == idTxtIP && code == EN_CHANGE) {
            txtIP_Change();
            return 0;
        }
        // Other control notifications are raised with the control's handle and the notification
        // code.
        if (l != 0)
            events_.controlCommand.raise(reinterpret_cast<void*>(l), code);
        break;
    }
    case WM_HSCROLL:
        // Only scroll bar controls such as hsIcons are forwarded; the window's own scroll bar (l
        // is 0) gets default handling.
        if (l != 0) {
            events_.controlScroll.raise(reinterpret_cast<void*>(l), LOWORD(w), HIWORD(w));
            return 0;
        }
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        bool handled = false;
        // Subscribers see a notification first. If none handles it, the grid gets it next, and
        // after that default handling.
        controlNotify.raise(*reinterpret_cast<NMHDR*>(l), result, handled);
        if (handled)
            return result;
        if (grdServers.handleNotify(reinterpret_cast<NMHDR*>(l), result))
            return result;
        break;
    }
    case WM_CLOSE:
        // When unloading_ is already set, the query has run and is skipped. Returning 0 keeps
        // DefWindowProc from destroying the window a second time.
        if (!unloading_)
            Form_QueryUnload();
        Form_Unload();
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        core::UnregisterForm(this);
        // The timers are detached while the window still exists, and the quit message is posted
        // only when quitOnClose_ is set.
        for (FormTimer* timer : {&tmrPing, &tmrRefresh, &tmrRunning})
            timer->detach();
        mnuPopup.reset();
        if (quitOnClose_)
            PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // This is the last message to the window. Clearing hwnd_ lets Load create a new window and
        // makes the destructor skip DestroyWindow.
        hwnd_ = nullptr;
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace app
