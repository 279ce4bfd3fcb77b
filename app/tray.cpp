/*
 * Connects the main window to the docklet tray object. The constructor takes the object from a
 * test's maker or from the library beside the program, registers itself as the object's event sink
 * and listens to the window's unload, menu, command and scroll events. Those messages reach the
 * click handlers through handle, which traps their errors. The handlers push the controls' state
 * into the object through Check. The object's events come back through the TrayEventSink methods
 * and are logged in lstTray. ReleaseTray, run on unload and again on destruction, detaches the
 * sink before it lets the object go.
 */
#include "app/tray.h"

#include "app/services.h"
#include "base/apperror.h"
#include "core/listfiles.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>

namespace app {

namespace {

using GetClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

TrayMaker& Maker()
{
    // A function-local static, so the maker exists before any feature's constructor reads it; an
    // empty maker means the library is used.
    static TrayMaker maker;
    return maker;
}

// A failed call of the tray object, as a numbered run-time error.
void Check(HRESULT result)
{
    // Every failing HRESULT becomes the same error 5, so a trap cannot tell which property call
    // failed.
    if (FAILED(result))
        throw base::AppError(5, L"Invalid procedure call or argument");
}

constexpr int kIconsScrollMax = 10;

} // namespace

void SetTrayMaker(TrayMaker maker) { Maker() = std::move(maker); }

docklet::_SysTray* CreateSysTrayFromFolder(const std::wstring& folder)
{
    // The file name is appended as it stands, so `folder` needs its trailing backslash.
    const std::wstring path = folder + docklet::kLibraryFile;
    if (folder.empty() || PathIsRelativeW(path.c_str()) || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr; // never let the library search order pick a file
    // Kept loaded for the program's life: its windows and subclasses run its code.
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library)
        return nullptr;
    // The FARPROC goes through void* before it becomes the entry's own pointer type.
    auto get = reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    IClassFactory* factory = nullptr;
    // A missing export, a failed call or a null factory all give nullptr, and the library stays
    // loaded in each case.
    if (!get || FAILED(get(docklet::CLSID_SysTray, IID_IClassFactory, reinterpret_cast<void**>(&factory))) || !factory)
        return nullptr;
    docklet::_SysTray* tray = nullptr;
    // On failure the out pointer is reset, so a partly written value is never returned.
    if (FAILED(factory->CreateInstance(nullptr, docklet::IID__SysTray, reinterpret_cast<void**>(&tray))))
        tray = nullptr;
    // The factory is released on both paths; the caller owns the one reference the returned tray
    // carries.
    factory->Release();
    return tray;
}

std::wstring ButtonName(short Button)
{
    switch (Button) {
    case docklet::kLeftButton:
        return L"Left";
    case docklet::kRightButton:
        return L"Right";
    case docklet::kMiddleButton:
        return L"Middle";
    default:
        return {};
    }
}

// ---------------------------------------------------------------- the feature

TrayWiring::TrayWiring(frmMain& form) : form_(form)
{
    // A test's maker comes first; otherwise the library is looked for in the program's folder.
    // Either may give nullptr, and then each handler that needs the object raises error 91 through
    // tray().
    cTray_ = Maker() ? Maker()() : CreateSysTrayFromFolder(core::AppFolder() + L"\\");
    if (cTray_)
        cTray_->SetEventSink(this);
    // The icon scroll bar runs from 0 to kIconsScrollMax, and controlScroll clamps to the same
    // range.
    SetScrollRange(form_.hsIcons, SB_CTL, 0, kIconsScrollMax, FALSE);
    MainEvents& events = form_.events();
    // Releasing on unload takes the icon away with the window, not only when the feature is
    // destroyed.
    onUnloading_ = events.unloading.listen([this] { ReleaseTray(); });
    onMenu_ = events.menuCommand.listen([this](int id) { menuCommand(id); });
    onCommand_ = events.controlCommand.listen(
        [this](void* control, int code) { controlCommand(static_cast<HWND>(control), code); });
    onScroll_ = events.controlScroll.listen(
        [this](void* control, int code, int thumb) { controlScroll(static_cast<HWND>(control), code, thumb); });

    // The hint is added only when the tool-tip window could be made.
    tips_ = CreateHintWindow(form_.hwnd());
    if (tips_)
        AddControlHint(tips_, form_.hwnd(), form_.chkPersistent, kPersistentIconHint);
}

TrayWiring::~TrayWiring()
{
    // This does nothing when unload already released the object.
    ReleaseTray();
    // IsWindow skips a handle that is no longer a window, such as one already destroyed along with
    // the form.
    if (tips_ && IsWindow(tips_))
        DestroyWindow(tips_);
}

void TrayWiring::ReleaseTray()
{
    if (!cTray_)
        return;
    // The member is cleared first, so a nested ReleaseTray finds no object. The sink is detached
    // before Release, so the object cannot call back into this feature afterwards.
    docklet::_SysTray* tray = cTray_;
    cTray_ = nullptr;
    tray->SetEventSink(nullptr);
    tray->Release();
}

docklet::_SysTray& TrayWiring::tray() const
{
    // Error 91 is what each handler's trap sees when the library was missing or the object was
    // already released.
    if (!cTray_)
        throw base::AppError(91, L"Object variable or With block variable not set");
    return *cTray_;
}

bool TrayWiring::ticked(HWND box) const { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TrayWiring::chkTray_Click()
{
    docklet::_SysTray& t = tray();
    // Each click sends every property again, so unticking still sets the form, menu and tip before
    // put_Visible(false) hides the icon.
    Check(t.put_Form(form_.hwnd()));
    Check(t.put_PopupMenu(form_.mnuPopup.get()));
    Check(t.put_PopupStyle(docklet::stOnRightUp));
    Check(t.put_RestoreFromTrayOn(docklet::stOnLeftDblClick | docklet::stOnRightDblClick));
    Check(t.put_TrayTip(frmMain::Text(form_.txtTip).c_str()));
    Check(t.put_Visible(ticked(form_.chkTray)));
}

void TrayWiring::chkMin_Click()
{
    docklet::_SysTray& t = tray();
    // When ticked, the form style decides when the icon shows and no Visible call is sent. When
    // unticked, the style goes back to normal and visibility is set again from chkTray.
    if (ticked(form_.chkMin)) {
        Check(t.put_TrayFormStyle(docklet::stHideFormWhenMin | docklet::stHideTrayWhenNotMin));
        return;
    }
    Check(t.put_TrayFormStyle(docklet::stNormal));
    Check(t.put_Visible(ticked(form_.chkTray)));
}

void TrayWiring::chkPersistent_Click() { Check(tray().put_Persistent(ticked(form_.chkPersistent))); }

void TrayWiring::hsIcons_Change()
{
    // Any failure here is ignored: the box and the icon keep what they had. A window
    // without an icon of its own shows the system's application icon.
    auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(form_.hwnd(), GCLP_HICON));
    if (!icon)
        icon = LoadIconW(nullptr, IDI_APPLICATION);
    // The list is made once with one 16x16 slot. The first call appends at -1, and later calls
    // replace image 0.
    if (!iconPicture_)
        iconPicture_.reset(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0));
    const int slot = iconPicture_ && ImageList_GetImageCount(iconPicture_.get()) > 0 ? 0 : -1;
    // ReplaceIcon returns the slot, 0 here, on success and -1 on failure, so the picture box
    // changes only when the icon really went in.
    if (iconPicture_ && ImageList_ReplaceIcon(iconPicture_.get(), slot, icon) == 0) {
        form_.pIcon.setPicture(iconPicture_.get(), 0);
        InvalidateRect(form_.pIcon.hwnd, nullptr, TRUE);
    }
    // Without Check, a failure here raises nothing; with no object, only the picture box changes.
    if (cTray_)
        cTray_->put_Icon(icon);
}

void TrayWiring::lstTray_Click()
{
    // A click in the list always moves the selection back to the newest line: with 3 lines, index
    // 2 is selected. An empty list is left alone.
    const LRESULT count = SendMessageW(form_.lstTray, LB_GETCOUNT, 0, 0);
    if (count > 0)
        SendMessageW(form_.lstTray, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
}

void TrayWiring::mnuRestore_Click() { Check(tray().FormRestore()); }
void TrayWiring::mnuAbout_Click() { Check(tray().ShowAbout()); }

void TrayWiring::appendLine(const std::wstring& line)
{
    SendMessageW(form_.lstTray, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// An unknown button number has an empty name, so the logged line starts with a space, as in "
// Click".
void TrayWiring::cTray_Click(short Button) { appendLine(ButtonName(Button) + L" Click"); }
void TrayWiring::cTray_DblClick(short Button) { appendLine(ButtonName(Button) + L" Double-Click"); }
void TrayWiring::cTray_MouseDown(short Button) { appendLine(ButtonName(Button) + L" Mouse Down"); }

void TrayWiring::cTray_Refreshed()
{
    // If get_Visible fails, visible stays FALSE. The box takes the object's visibility, and
    // chkTray_Click runs only when that differs from what the box showed. For example, a ticked
    // box over a hidden icon is unticked, and the properties are sent again with Visible false.
    BOOL visible = FALSE;
    tray().get_Visible(&visible);
    const bool wasTicked = ticked(form_.chkTray);
    SendMessageW(form_.chkTray, BM_SETCHECK, visible ? BST_CHECKED : BST_UNCHECKED, 0);
    if (wasTicked != (visible != FALSE))
        chkTray_Click();
    ShowPopMsg(kExplorerRestarted);
}

// ---------------------------------------------------------------- messages and events

template <typename F>
void TrayWiring::handle(F&& handler)
{
    // RunTrapped turns any exception into an AppError, so none escapes into the window procedure
    // or the tray object's call. TrapError decides whether a toast follows.
    const std::optional<base::AppError> failure = base::RunTrapped(handler);
    if (!failure)
        return;
    const TrapOutcome outcome = TrapError(failure->number(), failure->description());
    if (outcome.toast)
        ShowPopMsg(*outcome.toast);
}

void TrayWiring::menuCommand(int id)
{
    if (id == frmMain::kMnuRestore)
        handle([this] { mnuRestore_Click(); });
    else if (id == frmMain::kMnuAbout)
        handle([this] { mnuAbout_Click(); });
}

// Only BN_CLICKED from the three check boxes and LBN_SELCHANGE from lstTray are acted on; other
// notifications pass untouched.
void TrayWiring::controlCommand(HWND control, int code)
{
    const frmMain& form = form_;
    if (code == BN_CLICKED) {
        if (control == form.chkTray)
            handle([this] { chkTray_Click(); });
        else if (control == form.chkMin)
            handle([this] { chkMin_Click(); });
        else if (control == form.chkPersistent)
            handle([this] { chkPersistent_Click(); });
    }
    if (control == form.lstTray && code == LBN_SELCHANGE)
        handle([this] { lstTray_Click(); });
}

void TrayWiring::controlScroll(HWND control, int code, int thumb)
{
    const frmMain& form = form_;
    if (control != form.hsIcons)
        return;
    // Line and page steps both move by one. SB_THUMBTRACK and any other code return early, so a
    // drag takes effect only when the thumb is released.
    int position = GetScrollPos(form.hsIcons, SB_CTL);
    switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        --position;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        ++position;
        break;
    case SB_THUMBPOSITION:
        position = thumb;
        break;
    case SB_LEFT:
        position = 0;
        break;
    case SB_RIGHT:
        position = kIconsScrollMax;
        break;
    default:
        return;
    }
    // At position 10, SB_LINERIGHT gives 11, which is clamped back to 10 before the icon is
    // applied.
    SetScrollPos(form.hsIcons, SB_CTL, std::clamp(position, 0, kIconsScrollMax), TRUE);
    hsIcons_Change();
}

HRESULT TrayWiring::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // Both interfaces hand out the same pointer. AddRef and Release return fixed counts because
    // the feature's lifetime, not reference counting, governs the sink.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, docklet::IID_TrayEventSink)) {
        *object = static_cast<docklet::TrayEventSink*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT TrayWiring::MouseDown(short* button)
{
    // A null button pointer is read as 0, which ButtonName leaves unnamed. S_OK is returned even
    // when the handler failed, since handle has already dealt with the error.
    handle([this, button] { cTray_MouseDown(button ? *button : 0); });
    return S_OK;
}

HRESULT TrayWiring::Click(short* button)
{
    handle([this, button] { cTray_Click(button ? *button : 0); });
    return S_OK;
}

HRESULT TrayWiring::DblClick(short* button)
{
    handle([this, button] { cTray_DblClick(button ? *button : 0); });
    return S_OK;
}

HRESULT TrayWiring::Refreshed()
{
    handle([this] { cTray_Refreshed(); });
    return S_OK;
}

void InstallTrayWiring(frmMain& form) { form.addFeature(std::make_unique<TrayWiring>(form)); }

} // namespace app
