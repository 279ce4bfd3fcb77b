// The main window: every panel, list, box, button, timer and menu of the browser's main
// form, its layout, its command dispatcher and its views. What the browser does with them
// lives in feature files beside this one (see app/README.md): each installs its command
// steps and its listeners into the window when the window loads.
#pragma once

#include "app/commands.h"
#include "app/controls.h"
#include "app/faveslist.h"
#include "app/filedialog.h"
#include "app/layout.h"
#include "platform/controls/units.h"
#include "app/mainwindow.h"
#include "core/forms.h"
#include "platform/grid/vbalgrid.h"
#include "platform/window/handles.h"
#include "ui/pellowlabel.h"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A feature of the main window: it owns its state and lives as long as the window object.
class Feature {
public:
    virtual ~Feature() = default;
};

class frmMain : public core::Form, public MainWindowAccess {
public:
    frmMain();
    ~frmMain() override;
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // The program's one main window, created (not yet loaded) on first use.
    static frmMain& Instance();

    // Creates the window hidden and runs its load; true when the window exists.
    bool Load();
    bool Loaded() const { return hwnd_ != nullptr; }
    HWND hwnd() const { return hwnd_; }
    // Shows the window; the first show raises events().firstShown.
    void Show(int showCommand = SW_SHOWNORMAL);
    // The window posts WM_QUIT when it is destroyed (the program's own main window).
    void setQuitOnClose(bool quit) { quitOnClose_ = quit; }

    // Dispatcher.
    using CommandStep = std::function<void()>;
    // False when a failure stopped the command (its toast tells the player).
    bool cmdMenu_Click(CommandIndex Index);
    bool clickIt(CommandIndex Button);
    void showTab(const std::wstring& someTab);
    // Gives a command its steps; the dispatcher runs them in order under its error trap.
    // Features install their commands here.
    void setCommandSteps(CommandIndex index, std::vector<CommandStep> steps);

    // Features: installed once by Form_Load (app/features.cpp), looked up by type.
    template <class F>
    F& addFeature(std::unique_ptr<F> feature)
    {
        F& added = *feature;
        features_.push_back(std::move(feature));
        return added;
    }
    template <class F>
    F* feature() const
    {
        for (const auto& f : features_)
            if (auto* found = dynamic_cast<F*>(f.get()))
                return found;
        return nullptr;
    }
    // Runs `step` at the next pass of the message loop (a run of replies then repaints once).
    // False when the window cannot take it; `step` then does not run.
    bool runNextPass(std::function<void()> step);

    // What other windows use of this one.
    ServerText currentServer() const override;
    void setCurrentServer(const ServerText& server) override;
    void runCommand(CommandIndex command) override { cmdMenu_Click(command); }
    void showNotice(const std::wstring& text) override;
    MainEvents& events() override { return events_; }
    // WM_NOTIFY of the plain controls (the list views) for the features that handle them.
    // A listener sets `handled` when the window should do nothing more with it.
    core::Event<const NMHDR&, LRESULT&, bool&> controlNotify;

    // Layout, grid, detail panes.
    void ArrangeMainForm();
    void SetupServerGrid();
    void grdServers_SelectionChange(long row, long col);
    void grdServers_UpdateCount();
    void ResetListViews();
    void ResetServerInfo();

    // Window events.
    void Form_Load();
    void Form_Paint();
    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();
    // The window object's end: every window unloaded, the tray object released.
    void Form_Terminate();
    void txtIP_Change();
    void mnuExit_Click();
    void tmrRunning_Timer();
    void unloadForm() override;

    // Text and visibility of plain controls.
    static std::wstring Text(HWND control);
    static void SetText(HWND control, std::wstring_view text);
    static bool IsShown(HWND control);
    static void SetShown(HWND control, bool shown);
    std::wstring Caption() const { return Text(hwnd_); }
    // The window's own background colour (a colour number; system colours as &H800000nn).
    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t colour);

    // Controls.
    ButtonArray<kCommandButtonCount> cmdMenu;
    std::unique_ptr<imagebutton::rbButtons_H> cmdColors;
    ui::PellowLabel PellowLabel1, PellowLabel2;
    Panel PicBG, picSettings, PicAbout, PicChat, picTools, picFaves, picFaves2, picRef, PicServers, picScore;
    Panel picJoin, picRefresh, picExeStatus, picLaunch, pIcon;
    // The favourites: the list control of Pinboard.dll.
    FavesList myFaves1;
    grid::vbalGrid grdServers;
    HWND ListView1 = nullptr, ListView2 = nullptr, ListView3 = nullptr, ListView4 = nullptr, ListView5 = nullptr;
    HWND txtIP = nullptr, txtPort = nullptr, txtPing = nullptr, txtHaloPath = nullptr;
    HWND txtPlayers = nullptr, txtCTF = nullptr, txtSlayer = nullptr, txtOther = nullptr, txtPlayer = nullptr;
    HWND txtIP2 = nullptr, txtPort2 = nullptr, txtServerName = nullptr, cmbGameType = nullptr, txtPass = nullptr,
         txtID = nullptr, List1 = nullptr;
    std::array<HWND, 7> chkOptions{};
    HWND cmbVid = nullptr, txtParameters = nullptr, cmbShowTab = nullptr, cmbTab = nullptr, chkSplash = nullptr,
         chkOldSplash = nullptr, mircChan = nullptr, mirc = nullptr;
    HWND chkTray = nullptr, chkMin = nullptr, chkPersistent = nullptr, txtTip = nullptr, lstTray = nullptr,
         hsIcons = nullptr;
    HWND lstApps = nullptr, txtExe = nullptr, txtParamProc = nullptr;
    std::array<HWND, 65> lblText{};
    std::array<HWND, 12> lblText2{};
    // The favourite editor's heading and field captions: they stand on the editor's panel in
    // the theme's second text colour, as the tools view's captions stand on theirs.
    HWND lblFaveHeading = nullptr;
    std::array<HWND, 5> lblFaveCaption{};
    HWND lblVer = nullptr, lblCount = nullptr, lblData = nullptr, lblLeader = nullptr, lblPlayers = nullptr;
    HWND lblProcess = nullptr, lblProcessID = nullptr, lblThread = nullptr, lblThreadID = nullptr;
    HWND ln1 = nullptr, txtHelp = nullptr, txtAbout = nullptr;
    std::array<Shape, 23> shpInfo{};
    winhandle::ImageList ImageList1, ilsIcons;
    FormTimer tmrPing, tmrRefresh, tmrRunning;
    winhandle::Menu mnuPopup;
    // The file dialog, owned by this window.
    FileDialogBox cd;

    static constexpr UINT kRunNextPassMessage = WM_APP + 0x31;
    static constexpr UINT kMnuRestore = 40001, kMnuAbout = 40002, kMnuExit = 40003;
    static constexpr int kCmdMenuBaseId = 1000;
    static constexpr wchar_t kCmdMenuName[] = L"cmdMenu";

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l);
    void createControls();
    void createCommandButtons();
    void styleButton(imagebutton::rbButtons_H& button, bool tab, bool shown = false);
    void place(HWND control, int left, int top, int width, int height) const;
    void place(HWND control, const TwipRect& r) const { place(control, r.left, r.top, r.width, r.height); }
    HWND label(HWND parent, const wchar_t* text, int l, int t, int w, int h, DWORD extra = 0);
    HWND edit(HWND parent, int id, int l, int t, int w, int h, DWORD extra = 0);
    HWND check(HWND parent, int id, const wchar_t* text, int l, int t, int w, int h);
    HWND combo(HWND parent, int id, int l, int t, int w, DWORD kind = CBS_DROPDOWN);
    HWND listView(HWND parent, int id, std::initializer_list<std::pair<const wchar_t*, int>> columns);
    void stackViews();
    std::vector<CommandStep> commandSteps(CommandIndex index);
    void runView(CommandIndex index);
    void unloadEverything();
    void applyTrap(long number, const std::wstring& description);
    void markTab(CommandIndex index);
    std::wstring versionText(const wchar_t* prefix) const;
    int dpi() const { return dpi_; }

    HWND hwnd_ = nullptr;
    uint32_t backColor_;
    winhandle::Owned<HBRUSH, winhandle::DeleteGdiObject> backBrush_;
    winhandle::Font font_, boldFont_, headingFont_, gridFont_;
    int dpi_ = 96;
    // Where the layout put the panels and lists last (the design places until then).
    MainLayout layout_ = DesignLayout();
    bool quitOnClose_ = false;
    bool unloading_ = false;
    bool shown_ = false;
    std::array<std::vector<CommandStep>, kCommandButtonCount> installed_;
    std::array<bool, kCommandButtonCount> hasInstalled_{};
    std::vector<std::function<void()>> nextPass_;
    MainEvents events_;
    // Last: features go before the controls and events they use.
    std::vector<std::unique_ptr<Feature>> features_;
};

} // namespace app
