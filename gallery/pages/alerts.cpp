// Two sliding alerts from Popup.dll stacked in their slots at the bottom right corner of
// the screen; the page window is moved under them so the screenshot takes them in.
#include "gallery/gallery.h"
#include "ui/popupcomponent.h"

#include <ole2.h>

#include <algorithm>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 300;

void RaiseAlert(const wchar_t* message, long duration, long sound)
{
    IDispatch* component = ui::CreateDisplayMsg();
    if (!component)
        return;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"DisplayAlert");
    if (SUCCEEDED(component->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) {
        VARIANT args[4];
        for (VARIANT& v : args)
            VariantInit(&v);
        // Last argument first.
        args[0].vt = VT_I4;
        args[0].lVal = sound;
        args[1].vt = VT_I4;
        args[1].lVal = duration;
        args[2].vt = VT_BSTR;
        args[2].bstrVal = SysAllocString(message);
        args[3].vt = VT_EMPTY; // no host
        DISPPARAMS params{args, nullptr, 4, 0};
        VARIANT result;
        VariantInit(&result);
        component->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        VariantClear(&result);
        for (VARIANT& v : args)
            VariantClear(&v);
    }
    component->Release();
}

void Build(gallery::PageHost& host)
{
    HWND page = host.window();
    host.afterShow([page] {
        // Put the page's client area into the screen's bottom right corner.
        RECT outer{}, client{};
        GetWindowRect(page, &outer);
        GetClientRect(page, &client);
        POINT origin{0, 0};
        ClientToScreen(page, &origin);
        const int right = GetSystemMetrics(SM_CXFULLSCREEN);
        // Alerts end 19 pixels below the full-screen client area; Wine under Xvfb reports
        // that area taller than the screen, so the page keeps to the screen.
        const int bottom = std::min(GetSystemMetrics(SM_CYFULLSCREEN) + 20, GetSystemMetrics(SM_CYSCREEN));
        SetWindowPos(page, nullptr, right - kWidth - (origin.x - outer.left), bottom - kHeight - (origin.y - outer.top), 0,
                     0, SWP_NOSIZE | SWP_NOZORDER);
        RaiseAlert(L"Buddy Chief is online & playing on Blood Gulch.", 0, 101);
        RaiseAlert(L"3 new servers found.", 60000, 102);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
    });
}

gallery::Page page(L"alerts", L"two sliding alerts stacked at the bottom right", kWidth, kHeight, Build);

} // namespace
