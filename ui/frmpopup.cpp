/*
 * Relays one balloon request to the popup component and waits for that balloon's own answer.
 * Command3_Click copies what it needs from the controls, gets the component (a test factory's or
 * CreateDisplayMsg's) and calls its popUpBalloon by name, passing a RelayHost as the answer
 * channel. It then pumps messages until the answer arrives, the new balloon window goes, the time
 * limit passes or the program closes. RelayHost writes MsgBack and InputBack answers into a
 * BalloonAnswer that each call owns. The frmPopup object lives while the RelayLease count is above
 * zero, and the last lease deletes it.
 */
#include "ui/frmpopup.h"

#include "core/msgwait.h"
#include "platform/com/latebound.h"
#include "platform/controls/msgbox.h"
#include "popup/popupnames.h"
#include "ui/modtrans.h"
#include "ui/popupcomponent.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ui {

namespace {

// State shared by every lease: the single form, the number of live leases and an optional test
// factory.
frmPopup* g_form = nullptr;
int g_leases = 0;
PopupComponentFactory g_factory;

constexpr DISPID kDispMsgBack = 1;
constexpr DISPID kDispInputBack = 2;

// The object handed to the component as FormX: MsgBack and InputBack by name, each call's
// answers going to that call's own record (which outlives a wait that gave up).
class RelayHost final : public com::LateBoundObject {
public:
    explicit RelayHost(std::shared_ptr<BalloonAnswer> answer) : answer_(std::move(answer)) {}

    // Exactly one name per call is resolved, matched ordinally and ignoring case. Asking for
    // parameter names as well (count above 1) fails with DISP_E_UNKNOWNNAME.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (!names || !ids || count != 1)
            return DISP_E_UNKNOWNNAME;
        if (CompareStringOrdinal(names[0], -1, popup::kMsgBack, -1, TRUE) == CSTR_EQUAL)
            ids[0] = kDispMsgBack;
        else if (CompareStringOrdinal(names[0], -1, popup::kInputBack, -1, TRUE) == CSTR_EQUAL)
            ids[0] = kDispInputBack;
        else {
            ids[0] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT* argError) override
    {
        // Both members take exactly one argument. It is converted to text with VariantChangeType,
        // so a number arrives as its text form.
        if (id != kDispMsgBack && id != kDispInputBack)
            return DISP_E_MEMBERNOTFOUND;
        if (!params || params->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        VARIANT text;
        VariantInit(&text);
        if (FAILED(VariantChangeType(&text, &params->rgvarg[0], 0, VT_BSTR))) {
            // Index 0 marks the only argument as the bad one.
            if (argError)
                *argError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        // The text is built with SysStringLen so embedded nulls are kept; a null BSTR gives empty
        // text.
        const std::wstring message(text.bstrVal ? text.bstrVal : L"", SysStringLen(text.bstrVal));
        VariantClear(&text);
        // Neither member returns a value, so the result is left VT_EMPTY.
        if (result)
            VariantInit(result);
        if (id == kDispMsgBack)
            frmPopup::MsgBack(*answer_, message);
        else
            frmPopup::InputBack(*answer_, message);
        return S_OK;
    }

private:
    std::shared_ptr<BalloonAnswer> answer_;
};

// Enumeration callback that collects windows whose class name equals kBalloonClass. It always
// returns TRUE, so every window is visited.
BOOL CALLBACK CollectBalloon(HWND hwnd, LPARAM list)
{
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (lstrcmpW(name, popup::kBalloonClass) == 0)
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> BalloonWindows()
{
    std::vector<HWND> found;
    // Only this thread's top-level windows are listed, so a balloon made on another thread is not
    // found.
    EnumThreadWindows(GetCurrentThreadId(), CollectBalloon, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Each kind maps to one VARIANT type. The Host case takes its own AddRef, which VariantClear in
// CallPopUpBalloon releases.
VARIANT ToVariant(const RelayArgument& a, IDispatch* host)
{
    VARIANT v;
    VariantInit(&v);
    switch (a.kind) {
    case RelayArgument::Kind::Text:
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(a.text.data(), static_cast<UINT>(a.text.size()));
        break;
    case RelayArgument::Kind::Long:
        v.vt = VT_I4;
        v.lVal = static_cast<LONG>(a.number);
        break;
    case RelayArgument::Kind::Int16:
        v.vt = VT_I2;
        v.iVal = static_cast<SHORT>(a.number);
        break;
    case RelayArgument::Kind::Double:
        v.vt = VT_R8;
        v.dblVal = a.number;
        break;
    case RelayArgument::Kind::Boolean:
        v.vt = VT_BOOL;
        v.boolVal = a.flag ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case RelayArgument::Kind::Host:
        v.vt = VT_DISPATCH;
        v.pdispVal = host;
        host->AddRef();
        break;
    }
    return v;
}

// Calls popUpBalloon by name with the arguments as Variants by reference.
HRESULT CallPopUpBalloon(IDispatch* component, const std::vector<RelayArgument>& arguments, IDispatch* host)
{
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"popUpBalloon");
    HRESULT hr = component->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    std::vector<VARIANT> values;
    values.reserve(arguments.size());
    for (const RelayArgument& a : arguments)
        values.push_back(ToVariant(a, host));
    // IDispatch takes arguments last-first, so arguments a, b, c give refs[0]→c and refs[2]→a.
    // Each ref is VT_BYREF|VT_VARIANT pointing into values, so the callee can write back, and
    // values must not grow after this point.
    std::vector<VARIANT> refs(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        VARIANT& r = refs[values.size() - 1 - i];
        VariantInit(&r);
        r.vt = VT_BYREF | VT_VARIANT;
        r.pvarVal = &values[i];
    }
    // No named arguments are passed, only positional ones.
    DISPPARAMS params{refs.data(), nullptr, static_cast<UINT>(refs.size()), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO error{};
    UINT argError = 0;
    hr = component->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, &error, &argError);
    // The result and any exception strings are freed whether Invoke succeeded or not;
    // SysFreeString ignores null.
    VariantClear(&result);
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
    // Clearing the values frees their BSTRs and drops the host references taken in ToVariant.
    for (VARIANT& v : values)
        VariantClear(&v);
    return hr;
}

} // namespace

frmPopup& frmPopup::instance()
{
    // The object is created lazily; RelayLease's constructor calls this to make sure it exists.
    if (!g_form)
        g_form = new frmPopup();
    return *g_form;
}

bool frmPopup::loaded() { return g_form != nullptr; }

RelayLease::RelayLease()
{
    ++g_leases;
    frmPopup::instance();
}

RelayLease::~RelayLease()
{
    // Only the last lease deletes the form, so the next lease starts from a new object with the
    // controls' first values.
    if (--g_leases == 0) {
        delete g_form;
        g_form = nullptr;
    }
}

void SetPopupComponentFactory(PopupComponentFactory factory) { g_factory = std::move(factory); }

void frmPopup::MsgBack(BalloonAnswer& answer, const std::wstring& Message)
{
    answer.MsgAnswer = Message;
    answer.answered = true;
}

void frmPopup::InputBack(BalloonAnswer& answer, const std::wstring& Message)
{
    // The input answer is split into two fields, and either member marks the record answered.
    const InputPieces pieces = SplitInputAnswer(Message);
    answer.InputAnswer1 = pieces.first;
    answer.InputAnswer2 = pieces.last;
    answer.answered = true;
}

void frmPopup::Command3_Click()
{
    // Everything this call needs is taken now: a balloon raised during the wait may change
    // the controls.
    const std::wstring message = controls.Text11;
    const std::vector<RelayArgument> arguments = BalloonArguments(controls);
    const bool balloonStyle = EntryText(controls.Combo4, kStyleEntries) == L"Balloon";
    const int waitMs = AnswerWaitMs(AutoCloseSeconds(controls));

    // A test factory, when one is set, replaces CreateDisplayMsg. If either gives null, the
    // message goes to the toast instead.
    IDispatch* component = g_factory ? g_factory() : CreateDisplayMsg();
    if (!component) {
        modTrans::ShowPopMsg(message);
        return;
    }
    // The record is shared with the host, so a balloon that answers after the wait gave up writes
    // into a record that is still alive.
    auto answer = std::make_shared<BalloonAnswer>();
    auto* host = new RelayHost(answer);
    // Balloon windows that exist before the call are noted so the new one can be told apart. If
    // several are new, the last one enumerated is taken.
    const std::vector<HWND> before = BalloonWindows();
    const HRESULT hr = CallPopUpBalloon(component, arguments, host);
    host->Release(); // the balloon keeps its own reference
    if (FAILED(hr)) {
        component->Release();
        modTrans::ShowPopMsg(message);
        return;
    }
    HWND balloon = nullptr;
    for (HWND w : BalloonWindows())
        if (std::find(before.begin(), before.end(), w) == before.end())
            balloon = w;

    if (balloonStyle) {
        // A positive auto-close wait is the limit. Otherwise a found balloon gets no limit (0:
        // wait while its window lives), and a balloon that was not found gets
        // kUnseenBalloonWaitMs. For example, waitMs 0 with a balloon found ends only on an answer,
        // the window closing or shutdown.
        const int limit = waitMs > 0 ? waitMs : balloon ? 0 : kUnseenBalloonWaitMs;
        const ULONGLONG start = GetTickCount64();
        while (!answer->answered) {
            if (balloon && !IsWindow(balloon))
                break; // closed without an answer
            if (limit > 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(limit))
                break;
            // Each pass pumps messages for up to 10 ms, so nested balloons and the rest of the UI
            // keep running.
            if (!core::MsgWait(10))
                break; // the program is closing
        }
        // No message box is shown once the program is closing.
        if (AnswerNeedsMessageBox(*answer) && !core::IsProgramClosing())
            controls::ShowMessageBox(nullptr, answer->MsgAnswer, kProgramTitle, MB_OK);
    }
    // The component is released only after the wait, so it lives for the whole wait.
    component->Release();
}

} // namespace ui
