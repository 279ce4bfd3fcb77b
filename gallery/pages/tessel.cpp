// Tessel's window after load with the game and the archiver found, and a map dropped.
#include "gallery/gallery.h"
#include "platform/controls/msgbox.h"
#include "tessel/frmtessel.h"
#include "tessel/tesselrules.h"

namespace {

// Keys of the gallery's own standing in for the hives.
class GalleryHives {
public:
    // Creates a scratch root under HKEY_CURRENT_USER and writes the game's and the archiver's
    // install folders beneath it, so the form finds both there instead of in the real hives.
    GalleryHives()
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root_, nullptr);
        write(tessel::kGameKeyPath, tessel::kGameExePathValue, L"C:\\Games\\Halo Custom Edition");
        write(tessel::kWinZipKeyPath, tessel::kWinZipDefDirValue, L"C:\\Program Files\\WinZip");
    }
    // The handle is closed before the whole tree is deleted, so nothing the page wrote stays
    // behind once the host drops this object.
    ~GalleryHives()
    {
        RegCloseKey(root_);
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    }
    HKEY key() const { return root_; }

private:
    void write(const wchar_t* path, const wchar_t* name, const std::wstring& value)
    {
        HKEY key = nullptr;
        RegCreateKeyExW(root_, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        // The byte count includes the terminating null: a 5-character value is stored as (5 + 1) *
        // 2 = 12 bytes.
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    static constexpr wchar_t kRoot[] = L"Software\\TorvaneXGallery\\Tessel";
    HKEY root_ = nullptr;
};

void Build(gallery::PageHost& host)
{
    HWND page = host.window();
    // Objects handed to keep live as long as the page, so the references taken here stay valid
    // inside the afterShow lambda.
    auto& hives = host.keep(std::make_unique<GalleryHives>());
    // Every message box the form raises is answered with IDOK at once, so none can block the page
    // while it is built.
    auto& quiet = host.keep(std::make_unique<controls::ScopedMessageBoxHandler>(
        [](void*, const std::wstring&, const std::wstring&, unsigned) { return IDOK; }));
    (void)quiet;
    // Both hive handles are the same scratch root, so both key paths are looked up beneath it.
    auto& form = host.keep(std::make_unique<tessel::frmTessel>(tessel::TesselHives{hives.key(), hives.key()}));
    form.Show(SW_SHOWNOACTIVATE);
    host.afterShow([page, &form] {
        form.Form_OLEDragDrop({L"C:\\Users\\Player\\Downloads\\Extracted\\bloodgulch_reloaded.map"});
        RECT client{};
        GetClientRect(form.hWnd(), &client);
        POINT origin{0, 0};
        ClientToScreen(page, &origin);
        RECT frame{};
        GetWindowRect(form.hWnd(), &frame);
        POINT formOrigin{0, 0};
        ClientToScreen(form.hWnd(), &formOrigin);
        // Moves the form so that its client origin, not its frame, lands on the page's client
        // origin. For example, with the frame at x = 100 and the client area at x = 108, the
        // border is 8 px wide, so a page origin of 300 puts the frame at 292.
        SetWindowPos(form.hWnd(), HWND_TOPMOST, origin.x - (formOrigin.x - frame.left), origin.y - (formOrigin.y - frame.top),
                     0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        UpdateWindow(form.hWnd());
    });
}

// Registers the page under the name "tessel" with a 440 by 300 page.
gallery::Page page(L"tessel", L"Tessel's window with the game and the archiver found and a map dropped", 440, 300, Build);

} // namespace
