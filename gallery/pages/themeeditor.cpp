// The theme editor as it opens, with "Label Color" chosen and a swatch picked; its main
// window is a stand-in that only remembers colours.
#include "gallery/gallery.h"
#include "ui/frmcolors.h"

namespace {

class StandInMainWindow final : public ui::ThemeHost {
public:
    void applyThemeColour(ui::theme::Slot, const std::wstring&) override {}
    void storeThemeColour(ui::theme::Slot, const std::wstring&) override {}
    uint32_t shownThemeColour(ui::theme::Slot) override { return 0xE0E0E0; }
    void setLabelTextColour(uint32_t) override {}
    void showNotice(const std::wstring&) override {}
};

constexpr int kWidth = 460, kHeight = 330;

void Build(gallery::PageHost& host)
{
    auto& main = host.keep(std::make_unique<StandInMainWindow>());
    auto& editor = host.keep(std::make_unique<ui::frmColors>(main));
    HWND page = host.window();
    host.afterShow([page, &editor] {
        editor.Show();
        // Over the page, so the screenshot takes it in.
        RECT r{};
        GetWindowRect(page, &r);
        SetWindowPos(editor.hwnd(), HWND_TOPMOST, r.left + 10, r.top + 10, 0, 0, SWP_NOSIZE);
        SendMessageW(editor.lstColor(), LB_SETCURSEL, 3, 0);
        const RECT swatch = ui::frmColors::SwatchRect(2, 2);
        SendMessageW(editor.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(swatch.left + 3, swatch.top + 3));
        SendMessageW(editor.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(swatch.left + 3, swatch.top + 3));
        RedrawWindow(editor.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
}

gallery::Page page(L"themeeditor", L"the theme editor with a swatch picked", kWidth, kHeight, Build);

} // namespace
