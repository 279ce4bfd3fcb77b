/*
 * Runs the buddies tool window, which holds a favourites-style list of player names, a name box
 * and three buttons, and keeps buddies.ini in step with the list. Load creates the window,
 * registers it and runs Form_Load, which builds the controls and then reads the file into the list
 * once. stored_ is a snapshot of the rows the file last held. Add and Delete update it as they
 * write the file, and unload writes the rows again only when they differ from it. WM_NCDESTROY
 * clears hwnd_, so the next Load rebuilds everything from the file.
 */
#include "app/frmbuddies.h"

#include "app/faveslook.h"
#include "app/icons.h"
#include "app/popupmenu.h"
#include "app/toolform.h"
#include "core/listfiles.h"
#include "core/programname.h"
#include "platform/window/boundobject.h"
#include "platform/window/toolwindow.h"
#include "platform/window/windowtext.h"
#include "pinboard/storedbag.h"

#include <commctrl.h>

namespace app {

using namespace toolform;

namespace {

constexpr wchar_t kBuddiesClass[] = L"TorvaneXBuddies";

// Pixels at 96 dots per inch; the list keeps its design size of 209 x 337.
constexpr int kMargin = 12, kListTop = 56, kListWidth = 209, kListHeight = 337;
// Worked sizes: the client is 12 * 2 + 209 = 233 wide. The name box sits at 56 + 337 + 10 = 403,
// the buttons at 433, and the client is 433 + 24 + 12 = 469 high.
constexpr int kClientWidth = kMargin * 2 + kListWidth;
constexpr int kBoxTop = kListTop + kListHeight + 10;
constexpr int kButtonTop = kBoxTop + 30;
constexpr int kClientHeight = kButtonTop + 24 + kMargin;
constexpr int kListId = 3001, kBuddyBoxId = 3002, kButtonBaseId = 3100;

} // namespace

// path_ is a reference member, so the string passed here is read at every load and save rather
// than copied.
frmBuddies::frmBuddies(BuddiesWindowHost host, const std::wstring& buddiesPath)
    : host_(std::move(host)), path_(buddiesPath)
{
}

frmBuddies::~frmBuddies()
{
    // unloading_ is set before DestroyWindow so that any unloadForm reached during destruction
    // returns at once. The destructor therefore never runs Form_Unload's save.
    if (hwnd_ && IsWindow(hwnd_)) {
        unloading_ = true;
        DestroyWindow(hwnd_);
    }
    core::UnregisterForm(this);
}

bool frmBuddies::Load()
{
    // A second Load while the window exists does nothing, so Show can call Load every time.
    if (hwnd_)
        return true;
    hwnd_ = toolwindow::CreateToolWindow(kBuddiesClass, kBuddiesCaption, Proc, kClientWidth, kClientHeight, this);
    if (!hwnd_)
        return false;
    // unloading_ stays true after an unload and is reset here, so a rebuilt window can be unloaded
    // again.
    unloading_ = false;
    core::RegisterForm(this);
    Form_Load();
    return true;
}

bool frmBuddies::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void frmBuddies::Show(int showCommand)
{
    if (Load())
        ShowWindow(hwnd_, showCommand);
}

void frmBuddies::Hide()
{
    if (hwnd_)
        ShowWindow(hwnd_, SW_HIDE);
}

void frmBuddies::createControls()
{
    font_.reset(CreateTextFont());
    headingFont_.reset(CreateHeadingFont());
    back_.create(hwnd_, L"PicBuddies", kBack);
    // The back panel covers the whole client area, and every other control is its child.
    MoveWindow(back_.hwnd, 0, 0, kClientWidth, kClientHeight, FALSE);
    const auto label = [this](const wchar_t* text, int left, int top, int width, int height, COLORREF colour,
                              HFONT font) {
        return CreateLabel(back_.hwnd, text, left, top, width, height, colour, font);
    };
    lblTitle = label(core::kProgramName, kMargin, 8, kListWidth, 22, kAccent, headingFont_.get());
    Label3 = label(L"Buddy List", kMargin, 36, 100, 16, kDimText, font_.get());
    Label1 = label(L"Last Found on:", kMargin + 110, 36, kListWidth - 110, 16, kDimText, font_.get());
    Label2 = label(L"Buddy:", kMargin, kBoxTop + 3, 44, 16, kDimText, font_.get());
    txtBuddy = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                               kMargin + 48, kBoxTop, kListWidth - 48, 22, back_.hwnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBuddyBoxId)), GetModuleHandleW(nullptr),
                               nullptr);
    SendMessageW(txtBuddy, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

    // If the list or its stored look cannot be made, the exception is dropped. myFaves1.created()
    // then stays false, which LoadBuddies and changedSinceStored rely on to leave the file alone.
    try {
        myFaves1.create(back_.hwnd, kMargin, kListTop, kListWidth, kListHeight, kListId);
        // The look stored with the window: a white list with blue highlights.
        controls::PropertyBag look = BuddiesFavesStoredLook();
        pinboard::BagProperties stored(look);
        myFaves1->ReadStoredProperties(stored);
    } catch (const std::exception&) {
        // Without its list the window still opens; the buttons then fail quietly.
    }
    // The subscription is kept in a member so the menu listener lives exactly as long as this
    // window object.
    onShowMenu_ = myFaves1.onShowMenu.listen([this] { myFaves1_ShowMenu(); });

    const wchar_t* captions[] = {L"Add", L"Delete", L""};
    const int lefts[] = {kMargin, kMargin + 74, kMargin + 148};
    cmdMenu.clear();
    for (int i = 0; i < 3; ++i) {
        // Add spans 12 to 80, Delete spans 86 to 154, and Search is 209 - 148 = 61 wide, spanning
        // 160 to 221. Search's right edge therefore meets the list's right edge at kMargin +
        // kListWidth.
        const RECT place{lefts[i], kButtonTop, lefts[i] + (i == kSearch ? kListWidth - 148 : 68), kButtonTop + 24};
        if (auto button = CreateCommandButton(back_.hwnd, place, kButtonBaseId + i, captions[i],
                                              [this, i] { cmdMenu_Click(i); }))
            cmdMenu.set(static_cast<size_t>(i), std::move(button));
    }
    // The search button shows a soldier with a looking glass's place: the grid's soldier.
    if (cmdMenu.loaded(kSearch)) {
        // Being a function-local static, the image list is built once and shared by every rebuild
        // of the window; the drawing lambda keeps only its raw handle.
        static winhandle::ImageList icons(CreateGridIcons());
        cmdMenu[kSearch].PictureAlign(4);
        cmdMenu[kSearch].HostPicture([images = icons.get()](HDC dc, const RECT& slot) {
            ImageList_Draw(images, icon::Soldier, dc, slot.left, slot.top, ILD_TRANSPARENT);
        });
    }
}

void frmBuddies::Form_Load()
{
    createControls();
    InitBuddiesFavesList(myFaves1, picScroll);
    // Rows are read only into an empty list, so a list that already holds rows is not filled
    // twice.
    if (myFaves1.ListCount() == 0) {
        if (myFaves1.created())
            myFaves1.Clear();
        LoadBuddies();
    }
}

void frmBuddies::LoadBuddies()
{
    if (!myFaves1.created()) {
        // Nothing to read the buddies into, so nothing to save them from: the file stays.
        if (core::PathExists(path_))
            core::KeepListFile(path_);
        return;
    }
    // A list that already has rows is not filled again, which keeps a repeated call from
    // duplicating every buddy.
    if (myFaves1.ListCount() > 0)
        return;
    try {
        for (const core::BuddyEntry& buddy : core::LoadBuddies(path_, myFaves1.ListCount()))
            myFaves1.AddItem(L"", L"", buddy.lastServer, buddy.name);
    } catch (const std::exception&) {
        // The list holds only part of the file: it is never saved over.
        core::KeepListFile(path_);
        // The error is passed on after the file is marked to be kept. markStored is skipped, so
        // stored_ does not claim the partial list matches the file.
        throw;
    }
    // After a clean read the snapshot equals the list, so an unload with no edits writes nothing.
    markStored();
}

std::vector<core::BuddyEntry> frmBuddies::Rows()
{
    std::vector<core::BuddyEntry> rows;
    const int count = myFaves1.ListCount();
    // GetData is 1-based: rows run from 1 to ListCount inclusive.
    for (int i = 1; i <= count; ++i) {
        const FavesList::Row row = myFaves1.GetData(i);
        rows.push_back({row.title, row.hostName});
    }
    return rows;
}

// A window without a created list never counts as changed, so its empty row set is never written
// over the file.
bool frmBuddies::changedSinceStored() { return myFaves1.created() && Rows() != stored_; }

void frmBuddies::saveBuddies()
{
    const std::vector<core::BuddyEntry> rows = Rows();
    core::saveBuddies(path_, rows);
    // stored_ moves only after the write succeeds. If saveBuddies throws, the old snapshot stays,
    // the rows still differ, and Form_Unload tries again.
    stored_ = rows;
}

void frmBuddies::cmdMenu_Click(int Index)
{
    switch (Index) {
    case kAdd: {
        const std::wstring name = window::Text(txtBuddy);
        // The snapshot may only grow by the new row if it matched the list beforehand. Example:
        // with stored_ {A} and list {A}, adding B appends to the file and stored_ becomes {A, B
        // ""}, matching Rows(). If the list already differed, or AddBuddy returns false, stored_
        // is left behind and the unload saves the whole list.
        const bool inStep = !changedSinceStored();
        myFaves1.AddItem(L"", L"", L"", name);
        if (core::AddBuddy(path_, name, L"", host_.showPopup) && inStep)
            stored_.push_back({name, L""});
        SetWindowTextW(txtBuddy, L"");
        break;
    }
    case kDelete:
        // Selected is 1-based. An out-of-range selection removes nothing, but the list is saved
        // anyway.
        if (myFaves1.Selected() >= 1 && myFaves1.Selected() <= myFaves1.ListCount())
            myFaves1.Remove(myFaves1.Selected());
        try {
            saveBuddies();
        } catch (const std::exception&) {
            // The list keeps the change; the unload tries again.
        }
        break;
    case kSearch: {
        const std::wstring name = window::Text(txtBuddy);
        if (host_.searchPlayer)
            host_.searchPlayer(name);
        // Search closes the window after handing the name to the host; unloadForm saves first if
        // the rows changed.
        unloadForm();
        break;
    }
    default:
        break;
    }
}

void frmBuddies::clickBuddy() { cmdMenu_Click(kAdd); }

void frmBuddies::myFaves1_ShowMenu()
{
    const int selected = myFaves1.Selected();
    if (myFaves1.ListCount() == 0)
        return;
    // row is a copy, so it stays usable after the query choice below has destroyed the window and
    // its list.
    const FavesList::Row row = myFaves1.GetData(selected);
    std::vector<std::wstring> captions{kFindBuddyOnline};
    if (!row.hostName.empty())
        captions.push_back(kQueryThisServer);
    // Popup returns the 1-based position of the chosen caption. Choice 2 exists only when the row
    // has a last server.
    switch (cPopupMenu(hwnd_).Popup(captions)) {
    case 1:
        SetWindowTextW(txtBuddy, row.title.c_str());
        cmdMenu_Click(kSearch);
        break;
    case 2:
        unloadForm();
        if (host_.queryServer)
            host_.queryServer(row.hostName);
        break;
    default:
        break;
    }
}

void frmBuddies::Form_Unload()
{
    // Rows the list removed or moved by itself reach the file here.
    if (changedSinceStored()) {
        try {
            saveBuddies();
        } catch (const std::exception&) {
            // The old file stays whole; there is nobody left to tell.
        }
    }
}

void frmBuddies::unloadForm()
{
    // The guard makes unloading happen once, whether it comes from WM_CLOSE, Search or the menu.
    // The steps run in order: save while the list still exists, unregister, then destroy.
    if (unloading_ || !hwnd_)
        return;
    unloading_ = true;
    Form_Unload();
    core::UnregisterForm(this);
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK frmBuddies::Proc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // BoundObject ties the window to this object through hwnd_. Messages that arrive before the
    // tie go straight to DefWindowProc.
    auto* self = window::BoundObject(window, message, l, &frmBuddies::hwnd_);
    if (!self)
        return DefWindowProcW(window, message, w, l);
    return self->handle(window, message, w, l);
}

LRESULT frmBuddies::handle(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_CLOSE:
        unloadForm();
        // Returning 0 keeps DefWindowProc from destroying the window itself, so every close goes
        // through the save in unloadForm.
        return 0;
    case WM_NCDESTROY:
        // Clearing the user data stops later messages from reaching this object. The null hwnd_
        // makes Loaded false, so the next Load builds a new window.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        core::UnregisterForm(this);
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace app
