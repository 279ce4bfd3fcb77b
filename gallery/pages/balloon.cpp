// A balloon from Popup.dll with a title, the information icon, a two-line message and its
// three buttons, its tail pointing into the page.
#include "gallery/gallery.h"
#include "ui/popupcomponent.h"

#include <ole2.h>

#include <vector>

namespace {

// Calls popUpBalloon by name, modeless, with the tail at `tip` (screen pixels).
void RaiseBalloon(POINT tip)
{
    IDispatch* component = ui::CreateDisplayMsg();
    // Nothing is shown if no component is created. A failed name lookup releases the component
    // before returning.
    if (!component)
        return;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"popUpBalloon");
    if (FAILED(component->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) {
        component->Release();
        return;
    }
    // The twenty arguments are filled in the method's own order, index 0 first. They are reversed
    // below because IDispatch::Invoke takes positional arguments last-first.
    std::vector<VARIANT> args(20);
    for (VARIANT& v : args)
        VariantInit(&v);
    const auto text = [&](int i, const wchar_t* s) {
        args[i].vt = VT_BSTR;
        args[i].bstrVal = SysAllocString(s);
    };
    const auto number = [&](int i, short n) {
        args[i].vt = VT_I2;
        args[i].iVal = n;
    };
    const auto flag = [&](int i, bool b) {
        args[i].vt = VT_BOOL;
        args[i].boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    };
    text(0, L"Download complete: bloodgulch.map\r\nUnpacked into the maps folder & ready.");
    text(1, L"Torvane X");
    args[2].vt = VT_I4;
    args[2].lVal = 64;
    flag(3, true);
    number(4, 0);
    number(5, 8);
    text(6, L"Tahoma");
    flag(7, false);
    // The tail's screen coordinates are passed as 16-bit values, so positions outside the short
    // range would wrap.
    number(8, static_cast<short>(tip.x));
    number(9, static_cast<short>(tip.y));
    flag(10, false);
    text(11, L"Open");
    flag(12, false);
    text(13, L"Play");
    flag(14, true);
    text(15, L"Close");
    args[16].vt = VT_EMPTY;
    flag(17, false);
    number(18, 1);
    text(19, L"Balloon");
    // The reversed vector holds plain copies of the VARIANTs. The strings are therefore freed
    // once, through args, after the call, and never through reversed.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, 20, 0};
    // No result VARIANT is passed, so anything the method returns is discarded.
    component->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    for (VARIANT& v : args)
        VariantClear(&v);
    component->Release();
}

void Build(gallery::PageHost& host)
{
    HWND page = host.window();
    // The balloon is raised only after the page is shown, so ClientToScreen turns client point
    // 40,10 into the page's final screen position. The queued messages are then dispatched so the
    // balloon paints before the screenshot.
    host.afterShow([page] {
        POINT tip{40, 10};
        ClientToScreen(page, &tip);
        RaiseBalloon(tip);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
    });
}

gallery::Page page(L"balloon", L"a balloon with title, icon, message and buttons", 420, 180, Build);

} // namespace
