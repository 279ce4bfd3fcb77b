// docklet.dll as the browser uses it: loaded from beside the program, SysTray made by its
// class object without any registration, and a real icon added to the notification area
// and removed again.
#include "docklet/docklet.h"
#include "testsupport/test_support.h"

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using GetClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    return DefWindowProcW(window, message, w, l);
}

HWND MakeWindow(const wchar_t* title)
{
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DockletDllTestHost";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, L"DockletDllTestHost", title, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Whether the notification area knows the icon (hWnd, id): only a known icon can change.
bool IconKnown(HWND window, UINT id)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_TIP;
    wcscpy_s(data.szTip, L"probe");
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// An icon of the test's own, in the notification area while the object lives, so the
// library's icon is never the last one there.
class KeepAliveIcon {
public:
    KeepAliveIcon() : window_(MakeWindow(L"keep-alive"))
    {
        data_.cbSize = sizeof data_;
        data_.hWnd = window_;
        data_.uID = 9;
        data_.uFlags = NIF_ICON | NIF_TIP;
        data_.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        wcscpy_s(data_.szTip, L"keep-alive");
        shown_ = Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
    }
    ~KeepAliveIcon()
    {
        Shell_NotifyIconW(NIM_DELETE, &data_);
        DestroyWindow(window_);
    }
    KeepAliveIcon(const KeepAliveIcon&) = delete;
    KeepAliveIcon& operator=(const KeepAliveIcon&) = delete;
    bool shown() const { return shown_; }

private:
    HWND window_;
    NOTIFYICONDATAW data_{};
    bool shown_ = false;
};

TEST(DockletDll, MakesSysTrayWithoutRegistrationAndItsIconComesAndGoes)
{
    // The library is loaded by its full path in the program's folder, so the copy beside the test
    // executable is the one exercised, with no registry entry involved.
    HMODULE library = LoadLibraryW((testsupport::ProgramFolder() + docklet::kLibraryFile).c_str());
    ASSERT_NE(library, nullptr);
    // GetProcAddress returns a FARPROC; the cast through void* turns it into the DllGetClassObject
    // signature without a direct function-pointer cast.
    auto get = reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    ASSERT_NE(get, nullptr);
    IClassFactory* factory = nullptr;
    // An arbitrary class id that the library does not serve must be refused with
    // CLASS_E_CLASSNOTAVAILABLE before the real class is asked for.
    const CLSID unknownClass{0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(get(unknownClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(get(docklet::CLSID_SysTray, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    docklet::_SysTray* tray = nullptr;
    // The instance is asked for _SysTray directly with no outer unknown; the factory is released
    // straight after, since the object does not need it to live.
    ASSERT_EQ(factory->CreateInstance(nullptr, docklet::IID__SysTray, reinterpret_cast<void**>(&tray)), S_OK);
    factory->Release();
    ASSERT_NE(tray, nullptr);

    // Shown before the library's icon, so that icon is never the only one in the notification
    // area.
    KeepAliveIcon keepAlive;
    ASSERT_TRUE(keepAlive.shown());

    HWND host = MakeWindow(L"Tray host");
    // The host is set before Visible, so the icon is added for this window; the library's icon
    // uses id 1, which is what IconKnown probes.
    ASSERT_EQ(tray->put_Form(host), S_OK);
    ASSERT_EQ(tray->put_TrayTip(L"Torvane X"), S_OK);
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    BOOL visible = FALSE;
    tray->get_Visible(&visible);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(IconKnown(host, 1));

    // Hiding must delete the icon from the shell, not just stop updating it, so the probe now
    // fails.
    ASSERT_EQ(tray->put_Visible(FALSE), S_OK);
    EXPECT_FALSE(IconKnown(host, 1));

    // The last release takes a shown icon away.
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    EXPECT_TRUE(IconKnown(host, 1));
    // The test's reference is the only one, so Release returns 0 and the object is destroyed; its
    // destruction deletes the still-shown icon, which the next probe checks.
    EXPECT_EQ(tray->Release(), 0u);
    EXPECT_FALSE(IconKnown(host, 1));

    // The host is destroyed only after the object is gone, so the object never holds a dead
    // window.
    DestroyWindow(host);
}

// A client that knows the library only by its type library: a sink answering IDispatch,
// as script hosts and early-bound hosts give one, recording each event's number and button.
class DispatchSink final : public IDispatch {
public:
    // Each Invoke appends its DISPID and button; the button stays 0 when the call carries no
    // by-reference short.
    std::vector<std::pair<DISPID, short>> events;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        // The event interface's IID is answered as well, so the connection point's query for the
        // source interface during Advise succeeds; source must be filled in from the type
        // information before Advise.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, source)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is only recorded: the sink lives on the test's stack and Release never frees it,
    // so refs shows whether the connection point still holds a reference.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
    // No type information is offered; events arrive by DISPID alone.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // The button is read only when there is exactly one argument and it is a by-reference 2-byte
    // integer (VT_BYREF | VT_I2), the shape of the short* events; MouseMove and other events
    // without arguments record 0.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        short button = 0;
        if (params && params->cArgs == 1 && params->rgvarg[0].vt == (VT_BYREF | VT_I2))
            button = *params->rgvarg[0].piVal;
        events.emplace_back(id, button);
        return S_OK;
    }

    IID source = IID_NULL; // the event interface, as the class's type information names it
    // Starts at 0; after Unadvise it must be 0 again, showing every reference taken was given
    // back.
    long refs = 0;
};

TEST(DockletDll, TypeLibraryDescribesTheClassAndAClientHearsTheMouseThroughTheConnectionPoint)
{
    HMODULE library = LoadLibraryW((testsupport::ProgramFolder() + docklet::kLibraryFile).c_str());
    ASSERT_NE(library, nullptr);
    auto get = reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    ASSERT_NE(get, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(get(docklet::CLSID_SysTray, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IUnknown* object = nullptr;
    // Created for IUnknown only; every other interface is reached later by QueryInterface on this
    // one object.
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    factory->Release();

    // The library Quillet 1.0 in the DLL.
    wchar_t path[MAX_PATH] = {};
    // The path of the loaded module itself, so the type library read is the one embedded in that
    // DLL.
    GetModuleFileNameW(library, path, MAX_PATH);
    ITypeLib* quillet = nullptr;
    // REGKIND_NONE loads the library without registering it, matching use without registration.
    ASSERT_EQ(LoadTypeLibEx(path, REGKIND_NONE, &quillet), S_OK);
    TLIBATTR* libAttr = nullptr;
    ASSERT_EQ(quillet->GetLibAttr(&libAttr), S_OK);
    EXPECT_TRUE(IsEqualGUID(libAttr->guid, docklet::LIBID_Quillet));
    EXPECT_EQ(libAttr->wMajorVerNum, 1);
    EXPECT_EQ(libAttr->wMinorVerNum, 0);
    quillet->ReleaseTLibAttr(libAttr);
    BSTR name = nullptr;
    // Index -1 asks for the library's own documentation, here its name.
    ASSERT_EQ(quillet->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"Quillet");
    SysFreeString(name);
    quillet->Release();

    // The class as the object describes it: SysTray, its interface and its event interface.
    IProvideClassInfo* provide = nullptr;
    // The class description comes from the object through IProvideClassInfo, not from any registry
    // lookup.
    ASSERT_EQ(object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provide)), S_OK);
    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(provide->GetClassInfo(&coclass), S_OK);
    provide->Release();
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, docklet::CLSID_SysTray));
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    // cImplTypes is copied out because attr must not be read after ReleaseTypeAttr.
    const UINT implemented = attr->cImplTypes;
    coclass->ReleaseTypeAttr(attr);
    ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"SysTray");
    SysFreeString(name);
    DispatchSink sink;
    IID defaultInterface = IID_NULL;
    std::vector<std::wstring> eventNames;
    // Of the coclass's implemented types, the one flagged both default and source is the event
    // interface and the one flagged default only is the incoming interface; any others are
    // ignored.
    for (UINT i = 0; i < implemented; ++i) {
        INT flags = 0;
        HREFTYPE ref = 0;
        ITypeInfo* info = nullptr;
        ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
        ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(coclass->GetRefTypeInfo(ref, &info), S_OK);
        TYPEATTR* a = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&a), S_OK);
        if ((flags & IMPLTYPEFLAG_FDEFAULT) && (flags & IMPLTYPEFLAG_FSOURCE)) {
            // This IID is what the sink answers in QueryInterface and what FindConnectionPoint is
            // asked for further down.
            sink.source = a->guid;
            EXPECT_EQ(a->typekind, TKIND_DISPATCH);
            for (UINT f = 0; f < a->cFuncs; ++f) {
                FUNCDESC* desc = nullptr;
                ASSERT_EQ(info->GetFuncDesc(f, &desc), S_OK);
                BSTR member = nullptr;
                info->GetDocumentation(desc->memid, &member, nullptr, nullptr, nullptr);
                // Event DISPIDs must run 1 to n in declaration order: the first function,
                // MouseDown, has memid 1 and the eighth, Refreshed, has 8.
                EXPECT_EQ(desc->memid, static_cast<MEMBERID>(f + 1));
                // A missing name becomes an empty string, so the comparison of the whole name list
                // still runs and reports it.
                eventNames.push_back(member ? member : L"");
                SysFreeString(member);
                info->ReleaseFuncDesc(desc);
            }
        } else if (flags & IMPLTYPEFLAG_FDEFAULT) {
            defaultInterface = a->guid;
            // Its members fill the table in order after IUnknown's three slots.
            EXPECT_EQ(a->cFuncs, 22);
            for (UINT f = 0; f < a->cFuncs; ++f) {
                FUNCDESC* desc = nullptr;
                ASSERT_EQ(info->GetFuncDesc(f, &desc), S_OK);
                // Each slot is one pointer wide: on 64-bit, f = 0 gives offset 24 and f = 21 gives
                // 192; on 32-bit, 12 and 96. The index is printed on failure.
                EXPECT_EQ(desc->oVft, static_cast<SHORT>((3 + f) * sizeof(void*))) << f;
                info->ReleaseFuncDesc(desc);
            }
        }
        info->ReleaseTypeAttr(a);
        info->Release();
    }
    coclass->Release();
    EXPECT_TRUE(IsEqualGUID(defaultInterface, docklet::IID__SysTray));
    EXPECT_TRUE(IsEqualGUID(sink.source, docklet::DIID___SysTray));
    EXPECT_EQ(eventNames, (std::vector<std::wstring>{L"MouseDown", L"MouseUp", L"MouseMove", L"Click", L"DblClick",
                                                      L"Minimize", L"Restore", L"Refreshed"}));

    // The client finds the connection point of that interface and connects its sink.
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* listed[2] = {};
    ULONG fetched = 0;
    // Asking for two and getting S_FALSE with one fetched proves the object has exactly one
    // connection point.
    EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    points->Release();
    IConnectionPoint* point = nullptr;
    // IID_IDispatch is refused even though the sink speaks it; only the event dispinterface's IID
    // names the connection point.
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(sink.source, &point), S_OK);
    // The enumerator and FindConnectionPoint yield the same object; the enumerated reference is
    // released because point holds its own.
    EXPECT_EQ(point, listed[0]);
    listed[0]->Release();
    IID iid = IID_NULL;
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(IsEqualGUID(iid, docklet::DIID___SysTray));
    DWORD cookie = 0;
    // After Advise the connection point holds a reference to the sink, taken through the event
    // IID; the cookie must be nonzero to identify it.
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);

    // A right click on the shown icon: MouseUp (2), then Click (2).
    KeepAliveIcon keepAlive;
    ASSERT_TRUE(keepAlive.shown());
    docklet::_SysTray* tray = nullptr;
    ASSERT_EQ(object->QueryInterface(docklet::IID__SysTray, reinterpret_cast<void**>(&tray)), S_OK);
    HWND host = MakeWindow(L"Tray host");
    ASSERT_EQ(tray->put_Form(host), S_OK);
    ASSERT_EQ(tray->put_Visible(TRUE), S_OK);
    // The callback message is registered by name, so looking up the same name yields the value the
    // library's subclass listens for; wParam 1 is the icon id and lParam the mouse message, as the
    // shell sends them.
    const UINT notify = RegisterWindowMessageW(docklet::kTrayNotifyMessageName);
    SendMessageW(host, notify, 1, WM_RBUTTONUP);
    EXPECT_EQ(sink.events, (std::vector<std::pair<DISPID, short>>{{docklet::kEventMouseUp, 2}, {docklet::kEventClick, 2}}));

    // Disconnected, it hears nothing more and holds no reference.
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    // A second Unadvise with the same cookie fails, because that connection no longer exists.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(sink.refs, 0);
    // With the sink disconnected, a left press reaches no one, so the event count stays at 2.
    SendMessageW(host, notify, 1, WM_LBUTTONDOWN);
    EXPECT_EQ(sink.events.size(), 2u);

    point->Release();
    container->Release();
    tray->Release();
    // The test's last reference: 0 confirms that no connection or interface pointer was left
    // holding the object.
    EXPECT_EQ(object->Release(), 0u);
    DestroyWindow(host);
}

} // namespace
