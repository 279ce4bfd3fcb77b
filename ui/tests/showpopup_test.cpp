// ShowPopup end to end: with a fake component that records what it is given and answers
// when the test says, and with the real Popup.dll from beside the test program.
#include "platform/controls/msgbox.h"
#include "popup/balloonlayout.h"
#include "popup/popupnames.h"
#include "testsupport/test_support.h"
#include "ui/frmpopmsg.h"
#include "ui/frmpopup.h"
#include "ui/modpopups.h"
#include "ui/popupcomponent.h"
#include "ui/popupmessage.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs test steps from the message queue, so they happen inside ShowPopup's wait.
class Steps {
public:
    // A second registration in a later fixture fails, but the class from the first one stays
    // usable, so the window is still created.
    Steps()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ShowPopupTestSteps";
        RegisterClassW(&wc);
        // HWND_MESSAGE makes a message-only window that is never shown; its posted messages run
        // whenever a message loop, such as ShowPopup's wait, dispatches them.
        window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~Steps() { DestroyWindow(window_); }
    void later(std::function<void()> step)
    {
        // The step goes on the heap because only a pointer fits in LPARAM; Proc takes ownership
        // and deletes it after running it.
        PostMessageW(window_, WM_APP, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(step))));
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_APP) {
            // unique_ptr frees the step even if running it throws.
            std::unique_ptr<std::function<void()>> step(reinterpret_cast<std::function<void()>*>(lParam));
            (*step)();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

// Calls a method on the host by name through late binding, passing the text as one by-reference
// BSTR; the BSTR is freed on return, so the host has to copy the text if it keeps it.
void Answer(IDispatch* host, const wchar_t* method, const std::wstring& text)
{
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(method);
    // ASSERT inside a void helper returns only from this helper, so the calling step carries on
    // after a failure.
    ASSERT_EQ(host->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    BSTR value = SysAllocString(text.c_str());
    VARIANT arg;
    arg.vt = VT_BYREF | VT_BSTR;
    arg.pbstrVal = &value;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    EXPECT_EQ(host->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    SysFreeString(value);
}

// A stand-in for DisplayMsg: records each popUpBalloon call and runs `onCall`.
class FakeComponent final : public IDispatch {
public:
    // One recorded call: each argument's type after dereferencing, its text form, and the object
    // argument if there was one.
    struct Call {
        std::vector<VARTYPE> types;
        std::vector<std::wstring> texts; // each argument as text
        IDispatch* host = nullptr;       // kept
    };
    std::vector<Call> calls;
    // Runs after each call is recorded, with its zero-based index and host; its HRESULT becomes
    // Invoke's result, which is how a test makes the call fail.
    std::function<HRESULT(size_t call, IDispatch* host)> onCall;

    // Drops the reference taken on each recorded host.
    ~FakeComponent()
    {
        for (Call& c : calls)
            if (c.host)
                c.host->Release();
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
    // The count is only tracked: the object is a fixture member, so reaching zero deletes nothing.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        // Only popUpBalloon resolves, to id 1; Invoke ignores the id, so every call through it is
        // recorded.
        if (lstrcmpiW(names[0], L"popUpBalloon") != 0)
            return DISP_E_UNKNOWNNAME;
        ids[0] = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override
    {
        Call call;
        for (UINT i = 0; i < p->cArgs; ++i) {
            VARIANT plain;
            VariantInit(&plain);
            // rgvarg holds the arguments last to first, so indexing from the end records them in
            // call order; VariantCopyInd also removes VT_BYREF, so the recorded types are the
            // plain ones.
            VariantCopyInd(&plain, &p->rgvarg[p->cArgs - 1 - i]);
            call.types.push_back(plain.vt);
            if (plain.vt == VT_DISPATCH) {
                call.host = plain.pdispVal;
                call.host->AddRef();
                call.texts.push_back(L"<object>");
            } else {
                VARIANT text;
                VariantInit(&text);
                VariantChangeType(&text, &plain, 0, VT_BSTR);
                // A null BSTR counts as an empty string, so it is recorded as empty text.
                call.texts.push_back(text.bstrVal ? text.bstrVal : L"");
                VariantClear(&text);
            }
            VariantClear(&plain);
        }
        calls.push_back(call);
        // calls.back().host is passed rather than the local copy's, so the callback gets the
        // pointer that holds the reference the destructor releases.
        return onCall ? onCall(calls.size() - 1, calls.back().host) : S_OK;
    }
    long refs = 1;
};

class ShowPopupTest : public ::testing::Test {
protected:
    // Every component the code asks for is this one object, with a reference added per request, as
    // a creator handing out a new reference would.
    void SetUp() override
    {
        ui::SetPopupComponentFactory([this]() -> IDispatch* {
            fake.AddRef();
            return &fake;
        });
    }
    void TearDown() override
    {
        // Clearing the factory puts back the default creation for later tests; ShowPopup must also
        // leave frmPopup unloaded.
        ui::SetPopupComponentFactory({});
        EXPECT_FALSE(ui::frmPopup::loaded());
    }
    // Declared before steps and boxes, so it is destroyed after them, while steps still queued may
    // hold its hosts.
    FakeComponent fake;
    Steps steps;
    // Tests read boxes.shown to see which message boxes ShowPopup raised.
    controls::RecordedMessageBoxes boxes;
};

TEST_F(ShowPopupTest, PassesTheTwentyArgumentsAndMiscEvShowsNoMessageBox)
{
    fake.onCall = [this](size_t, IDispatch* host) {
        // Answering from the queue rather than inside Invoke makes ShowPopup enter its wait and
        // receive MsgBack there.
        steps.later([host] { Answer(host, L"MsgBack", L"MiscEv"); });
        return S_OK;
    };
    // ShowPopup returns only after the answer arrives, so the recorded call can be read right
    // after it.
    ui::modPopups::ShowPopup(L"Please query a server first.", L"");
    ASSERT_EQ(fake.calls.size(), 1u);
    const auto& c = fake.calls[0];
    // Third is a 32-bit long, fourth a 16-bit integer and fifth a double; seventeenth is the host
    // object the answer comes back through.
    const std::vector<VARTYPE> types = {VT_BSTR, VT_BSTR, VT_I4,   VT_I2,   VT_R8,   VT_BSTR,     VT_BSTR,
                                        VT_BOOL, VT_BSTR, VT_BSTR, VT_BOOL, VT_BSTR, VT_BOOL,     VT_BSTR,
                                        VT_BOOL, VT_BSTR, VT_DISPATCH, VT_BOOL, VT_BSTR, VT_BSTR};
    const std::vector<std::wstring> texts = {
        L"Please query a server first.", L"Torvane X", L"64", L"1", L"3", L"8", L"Tahoma", L"-1", L"0", L"0",
        L"0", L"Abort", L"0", L"Retry", L"0", L"Ignore", L"<object>", L"0", L"1", L"Balloon"}; // Booleans: -1 / 0
    EXPECT_EQ(c.types, types);
    EXPECT_EQ(c.texts, texts);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ShowPopupTest, AButtonAnswerIsShownAnEmptyAnswerEndsTheWait)
{
    struct Case {
        std::wstring answer;
        bool box;
    } cases[] = {{L"Retry", true}, {L"", false}, {L"MiscEv", false}};
    for (const Case& c : cases) {
        // boxes is shared by the cases, so each one starts with it empty.
        boxes.shown.clear();
        fake.onCall = [this, c](size_t, IDispatch* host) {
            steps.later([host, c] { Answer(host, L"MsgBack", c.answer); });
            return S_OK;
        };
        ui::modPopups::ShowPopup(L"It's in your faves already.", L"Favourites");
        ASSERT_EQ(boxes.shown.size(), c.box ? 1u : 0u) << c.answer;
        if (c.box) {
            EXPECT_EQ(boxes.shown[0].text, c.answer);
            EXPECT_EQ(boxes.shown[0].title, L"Torvane X");
        }
    }
}

TEST_F(ShowPopupTest, WhatTheBalloonLeftQueuedRunsBeforeItReturns)
{
    // A component that answers at once never lets the wait run.
    bool ranBeforeReturn = false;
    // Answer runs inside Invoke, so MsgBack arrives before ShowPopup starts waiting; the step
    // posted after it must still run before ShowPopup returns.
    fake.onCall = [&](size_t, IDispatch* host) {
        Answer(host, L"MsgBack", L"MiscEv");
        steps.later([&] { ranBeforeReturn = true; });
        return S_OK;
    };
    ui::modPopups::ShowPopup(L"answered at once", L"");
    EXPECT_TRUE(ranBeforeReturn);
    MSG m; // should it not have run, it runs now, while its flag lives
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
}

TEST_F(ShowPopupTest, NestedCallsEachGetTheirOwnAnswer)
{
    // The outer balloon's wait runs a handler that raises a second balloon; the outer one
    // answers while the inner one still waits, and the inner one answers last.
    std::vector<std::wstring> order;
    // The first call queues a step that raises the inner balloon inside the outer wait; the second
    // call queues the outer answer ahead of the inner one.
    fake.onCall = [&](size_t call, IDispatch* host) {
        if (call == 0) {
            steps.later([&] {
                ui::modPopups::ShowPopup(L"inner", L"");
                order.push_back(L"inner returned");
            });
        } else {
            // The outer host stays usable here because its recorded entry holds a reference until
            // the fixture ends.
            IDispatch* outer = fake.calls[0].host;
            steps.later([outer] { Answer(outer, L"MsgBack", L"Outer"); });
            steps.later([host] { Answer(host, L"MsgBack", L"Inner"); });
        }
        return S_OK;
    };
    ui::modPopups::ShowPopup(L"outer", L"");
    order.push_back(L"outer returned");
    ASSERT_EQ(fake.calls.size(), 2u);
    // The outer answer arrives first, yet the inner box is shown first: the outer ShowPopup cannot
    // go on until the inner call, nested on its stack, returns.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, L"Inner");
    EXPECT_EQ(boxes.shown[1].text, L"Outer");
    EXPECT_EQ(order, (std::vector<std::wstring>{L"inner returned", L"outer returned"}));
}

TEST_F(ShowPopupTest, TheWaitEndsWhenTheBalloonWindowGoesWithoutAnAnswer)
{
    // Registers the library balloon's class name, so the bare window made in onCall is taken for
    // the balloon by ShowPopup's wait.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = popup::kBalloonClass;
    RegisterClassW(&wc);
    fake.onCall = [&](size_t, IDispatch*) {
        HWND balloon = CreateWindowExW(0, popup::kBalloonClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       wc.hInstance, nullptr);
        // Destroying it from the queue, with no MsgBack ever sent, is the only thing that can end
        // this wait.
        steps.later([balloon] { DestroyWindow(balloon); });
        return S_OK;
    };
    ui::modPopups::ShowPopup(L"gone", L"");
    EXPECT_TRUE(boxes.shown.empty());
    // Unregistered so the class name is free again for the library's own window in later tests.
    UnregisterClassW(popup::kBalloonClass, wc.hInstance);
}

TEST_F(ShowPopupTest, NoComponentOrAFailedCallShowsTheMessageInTheToast)
{
    // With no component the message is put on the toast form's label instead.
    ui::SetPopupComponentFactory([]() -> IDispatch* { return nullptr; });
    ui::modPopups::ShowPopup(L"Error Querying Server", L"");
    EXPECT_EQ(ui::frmPopMsg::instance().Slatework_PopupMessage1().Caption(), L"Error Querying Server");

    // SetUp puts back the factory that returns the recording object, which now fails every call.
    SetUp();
    fake.onCall = [](size_t, IDispatch*) { return E_FAIL; };
    ui::modPopups::ShowPopup(L"Map download finished", L"");
    EXPECT_EQ(ui::frmPopMsg::instance().Slatework_PopupMessage1().Caption(), L"Map download finished");
    EXPECT_TRUE(boxes.shown.empty());
}

// Writes every matching window into out, so the last one enumerated is the one kept; returning
// TRUE keeps the enumeration going.
BOOL CALLBACK KeepBalloon(HWND hwnd, LPARAM out)
{
    wchar_t name[32] = {};
    // Longer class names are cut to 31 characters and then simply do not match.
    GetClassNameW(hwnd, name, 32);
    if (lstrcmpW(name, popup::kBalloonClass) == 0)
        *reinterpret_cast<HWND*>(out) = hwnd;
    return TRUE;
}

// The real library: the balloon's own window, closed by its close image or its timer.
HWND NewestBalloon()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), KeepBalloon, reinterpret_cast<LPARAM>(&found));
    return found;
}

// By the close image: the library's auto-close runs on its own timer, which only time
// drives from here (its ticks are tested with the balloon linked in, popup/tests).
void CloseBalloon(std::wstring* title)
{
    HWND balloon = NewestBalloon();
    ASSERT_NE(balloon, nullptr);
    wchar_t text[64] = {};
    GetWindowTextW(balloon, text, 64);
    *title = text;
    RECT client{};
    GetClientRect(balloon, &client);
    // Clicks 9 pixels inside the close image: its left edge comes from the client width in twips,
    // its top from 360 twips.
    const int x = controls::PixelsFromTwips(popup::CloseImageLeft(client.right * popup::kTwipsPerPixel)) + 9;
    const int y = controls::PixelsFromTwips(360) + 9;
    // Posted so the press and release are handled in order after this step returns, by the wait's
    // own message loop.
    PostMessageW(balloon, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(balloon, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

class RealComponent : public ::testing::Test {
protected:
    Steps steps;
    controls::RecordedMessageBoxes boxes;
    // Resets the factory so later tests get the default creation, which the first test here relies
    // on.
    void TearDown() override { ui::SetPopupComponentFactory({}); }
};

TEST_F(RealComponent, CreatedFromBesideTheProgramWithoutRegistration)
{
    std::wstring title;
    steps.later([&] { CloseBalloon(&title); });
    ui::modPopups::ShowPopup(L"Please query a server first.", L"");
    // The caption is the title followed by five spaces; an empty title gives the default title.
    EXPECT_EQ(title, L"Torvane X     ");
    // The balloon window is gone before ShowPopup returns.
    EXPECT_EQ(NewestBalloon(), nullptr);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RealComponent, CreatedByItsRegisteredClassName)
{
    testsupport::ScratchFolder empty;
    // A folder without the library gives null.
    EXPECT_EQ(ui::CreateDisplayMsgFromFolder(empty.path()), nullptr);
    EXPECT_EQ(ui::CreateDisplayMsgByClassName(), nullptr); // nothing registered yet

    HMODULE library = LoadLibraryW((testsupport::ProgramFolder() + popup::kLibraryFile).c_str());
    ASSERT_NE(library, nullptr);
    using Fn = HRESULT(WINAPI*)();
    // Going through void* avoids a direct cast between unrelated function pointer types.
    auto reg = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
    auto unreg = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, "DllUnregisterServer")));
    // DllRegisterServer records the class in the registry, so creating it by class name now works.
    ASSERT_EQ(reg(), S_OK);

    IDispatch* byName = ui::CreateDisplayMsgByClassName();
    ASSERT_NE(byName, nullptr);
    byName->Release();
    ui::SetPopupComponentFactory([] { return ui::CreateDisplayMsgByClassName(); });
    std::wstring title;
    steps.later([&] { CloseBalloon(&title); });
    ui::modPopups::ShowPopup(L"Download complete", L"Maps");
    EXPECT_EQ(title, L"Maps     ");
    EXPECT_TRUE(boxes.shown.empty());

    // Unregistering undoes the registration, and the following check shows that creation by name
    // depended on it.
    ASSERT_EQ(unreg(), S_OK);
    EXPECT_EQ(ui::CreateDisplayMsgByClassName(), nullptr);
}

} // namespace
