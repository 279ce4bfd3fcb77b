/*
 * Implements the COM object behind _DisplayMsg and its class factory. Late-bound callers resolve
 * names through GetIDsOfNames against the kMethods table. Invoke then maps positional and named
 * VARIANT arguments onto parameter slots, converts each to its declared Kind, and builds either a
 * BalloonArgs or an alert call. Early-bound callers reach popUpBalloon and DisplayAlert directly
 * with pointers, where null means omitted. Both paths end in the private balloon and alert
 * helpers, which hold an extra reference across ShowBalloon and ShowAlert; each live object and
 * each factory reference keeps the module locked.
 */
#include "popup/displaymsg.h"

#include "popup/frmballoon.h"
#include "popup/frmchimestyle.h"
#include "popup/module.h"
#include "popup/popupnames.h"

#include "platform/com/object.h"

#include <string>

namespace popup {

namespace {

constexpr wchar_t kBalloonFailed[] = L"The balloon could not be shown.";

// Kind picks the VARIANT type each argument is coerced to in Convert: Text to VT_BSTR, Long to
// VT_I4, Bool to VT_BOOL, Int to VT_I2, and Object to an IDispatch pointer.
enum class Kind { Text, Long, Bool, Int, Object };

struct Param {
    const wchar_t* name;
    Kind kind;
    bool optional;
};

// Order matters: a parameter's index here is its DISPID for named arguments and its index into
// Invoke's values array, which reads values[0] to values[19] by these positions.
constexpr Param kBalloonParams[] = {
    {L"Message", Kind::Text, false},
    {L"title", Kind::Text, true},
    {L"Icon", Kind::Long, true},
    {L"showClose", Kind::Bool, true},
    {L"autoCloseTime", Kind::Int, true},
    {L"fontSize", Kind::Int, true},
    {L"fontFace", Kind::Text, true},
    {L"PutAtCurrentMousePos", Kind::Bool, true},
    {L"XinPixels", Kind::Int, true},
    {L"YinPixels", Kind::Int, true},
    {L"Button1", Kind::Bool, true},
    {L"Caption1", Kind::Text, true},
    {L"Button2", Kind::Bool, true},
    {L"Caption2", Kind::Text, true},
    {L"Button3", Kind::Bool, true},
    {L"Caption3", Kind::Text, true},
    {L"FormX", Kind::Object, true},
    {L"vbMod", Kind::Bool, true},
    {L"intBoxes", Kind::Int, true},
    {L"Style", Kind::Text, true},
};
// All four are required, so Invoke fails with DISP_E_PARAMNOTOPTIONAL when any of them is omitted.
constexpr Param kAlertParams[] = {
    {L"FormX", Kind::Object, false},
    {L"MessageText", Kind::Text, false},
    {L"Duration", Kind::Long, false},
    {L"Sound", Kind::Long, false},
};
// Sizes Invoke's slot, index and value arrays, so it must be at least the longest parameter list,
// here the 20 balloon parameters.
constexpr UINT kMaxParams = 20;

struct Method {
    const wchar_t* name;
    DISPID id;
    const Param* params;
    UINT count;
};
constexpr Method kMethods[] = {
    {L"popUpBalloon", kDispIdPopUpBalloon, kBalloonParams, std::size(kBalloonParams)},
    {L"DisplayAlert", kDispIdDisplayAlert, kAlertParams, std::size(kAlertParams)},
};

const Method* FindMethod(DISPID id)
{
    for (const Method& m : kMethods)
        if (m.id == id)
            return &m;
    return nullptr;
}

// Case-insensitive ordinal comparison of null-terminated strings; a null name on either side never
// matches.
bool SameName(const wchar_t* a, const wchar_t* b) { return a && b && CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL; }

// One argument after conversion.
struct Value {
    bool given = false;
    std::wstring text;
    long number = 0;
    bool flag = false;
    IDispatch* object = nullptr; // owned
    ~Value()
    {
        if (object)
            object->Release();
    }
};

HRESULT Convert(VARIANT* source, Kind kind, Value& out)
{
    VARIANT plain;
    VariantInit(&plain);
    HRESULT hr = VariantCopyInd(&plain, source);
    if (FAILED(hr))
        return hr;
    if (plain.vt == VT_ERROR && plain.scode == DISP_E_PARAMNOTFOUND) {
        VariantClear(&plain);
        return S_OK; // omitted
    }
    out.given = true;
    if (kind == Kind::Object) {
        if (plain.vt == VT_DISPATCH) {
            out.object = plain.pdispVal;
            if (out.object)
                out.object->AddRef();
        } else if (plain.vt == VT_UNKNOWN) {
            // A VT_UNKNOWN is accepted when it answers IDispatch. A null punkVal keeps the S_OK
            // from the copy and yields a given but null object.
            if (plain.punkVal)
                hr = plain.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&out.object));
            if (FAILED(hr))
                hr = DISP_E_TYPEMISMATCH;
        } else if (plain.vt != VT_EMPTY && plain.vt != VT_NULL) {
            hr = DISP_E_TYPEMISMATCH;
        }
        VariantClear(&plain);
        return hr;
    }
    // Int coerces to VT_I2, so a number outside short's range fails here with DISP_E_OVERFLOW,
    // which Invoke passes on unchanged.
    const VARTYPE vt = kind == Kind::Text ? VT_BSTR : kind == Kind::Long ? VT_I4 : kind == Kind::Bool ? VT_BOOL : VT_I2;
    VARIANT converted;
    VariantInit(&converted);
    hr = VariantChangeType(&converted, &plain, 0, vt);
    VariantClear(&plain);
    if (FAILED(hr))
        return hr;
    switch (kind) {
    case Kind::Text:
        // A null BSTR counts as empty text; SysStringLen returns 0 for null.
        out.text.assign(converted.bstrVal ? converted.bstrVal : L"", SysStringLen(converted.bstrVal));
        break;
    case Kind::Long:
        out.number = converted.lVal;
        break;
    case Kind::Bool:
        out.flag = converted.boolVal != VARIANT_FALSE;
        break;
    case Kind::Int:
        out.number = converted.iVal;
        break;
    case Kind::Object:
        break;
    }
    VariantClear(&converted);
    return S_OK;
}

// Writes a text back into a by-reference argument; by-value arguments stay as they are.
void WriteBack(VARIANT* argument, const std::wstring& text)
{
    if (!argument)
        return;
    // The caller's old string is freed before the new one is stored, so the by-reference BSTR ends
    // up holding only the new text.
    if (argument->vt == (VT_BYREF | VT_BSTR) && argument->pbstrVal) {
        SysFreeString(*argument->pbstrVal);
        *argument->pbstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    } else if (argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal) {
        VariantClear(argument->pvarVal);
        argument->pvarVal->vt = VT_BSTR;
        argument->pvarVal->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
}

void Fail(EXCEPINFO* error, const wchar_t* description, HRESULT code)
{
    // Without an EXCEPINFO, only the DISP_E_EXCEPTION code reaches the caller; by COM convention
    // the caller frees the two strings allocated below.
    if (!error)
        return;
    *error = EXCEPINFO{};
    error->bstrSource = SysAllocString(kProgId);
    error->bstrDescription = SysAllocString(description);
    error->scode = code;
}

// The text behind an early-bound argument; a null pointer or text is the empty text.
std::wstring Text(const BSTR* argument)
{
    return argument && *argument ? std::wstring(*argument, SysStringLen(*argument)) : std::wstring();
}

// The error of a failed early-bound call, for the caller's GetErrorInfo.
void SetError(const wchar_t* description)
{
    ICreateErrorInfo* create = nullptr;
    if (FAILED(CreateErrorInfo(&create)))
        return;
    create->SetGUID(IID__DisplayMsg);
    create->SetSource(const_cast<LPOLESTR>(kProgId));
    create->SetDescription(const_cast<LPOLESTR>(description));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        // SetErrorInfo keeps its own reference to the error object, so ours is released right
        // after.
        SetErrorInfo(0, info);
        info->Release();
    }
    create->Release();
}

class DisplayMsg final : public com::Object<_DisplayMsg, IID_IDispatch, IID__DisplayMsg> {
public:
    // Each live object locks the module, and the private destructor unlocks it, so the library
    // stays loaded while any DisplayMsg exists.
    DisplayMsg() { LockModule(); }

    // One type description: the interface's, from the library in this module.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (index != 0)
            return DISP_E_BADINDEX;
        return com::ModuleTypeInfo(ModuleInstance(), IID__DisplayMsg, info);
    }

    // The first name is the method; further names are its parameters (for named arguments),
    // numbered from 0 in the method's order.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (!names || !ids || count == 0)
            return E_INVALIDARG;
        const Method* method = nullptr;
        for (const Method& m : kMethods)
            if (SameName(names[0], m.name))
                method = &m;
        HRESULT hr = S_OK;
        // An unknown method name gives DISP_E_UNKNOWNNAME, yet every entry of ids is still filled,
        // with DISPID_UNKNOWN for any name left unmatched.
        ids[0] = method ? method->id : DISPID_UNKNOWN;
        if (!method)
            hr = DISP_E_UNKNOWNNAME;
        // Each further name maps to its parameter's index; for popUpBalloon, "fontSize" gives 5. A
        // name that matches no parameter sets DISPID_UNKNOWN and the overall DISP_E_UNKNOWNNAME,
        // while the remaining names are still resolved.
        for (UINT i = 1; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (UINT p = 0; method && p < method->count; ++p)
                if (SameName(names[i], method->params[p].name))
                    ids[i] = static_cast<DISPID>(p);
            if (ids[i] == DISPID_UNKNOWN)
                hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* error, UINT* argError) override
    {
        const Method* method = FindMethod(id);
        if (!method)
            return DISP_E_MEMBERNOTFOUND;
        // Both a method call and a property get reach the method, so a host may read either method
        // as if it were a property.
        if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
            return DISP_E_MEMBERNOTFOUND;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        // A call with no DISPPARAMS is treated as zero arguments, which then fails only on the
        // required parameters.
        if (!params)
            params = &none;
        // More arguments than parameters, or more named arguments than arguments in total, is
        // rejected before any slot is filled.
        if (params->cArgs > method->count || params->cNamedArgs > params->cArgs)
            return DISP_E_BADPARAMCOUNT;

        // The argument walk: positional arguments come last-first in rgvarg, named ones
        // first with their parameter numbers in rgdispidNamedArgs.
        VARIANT* slots[kMaxParams] = {};
        UINT rgIndex[kMaxParams] = {};
        const UINT positional = params->cArgs - params->cNamedArgs;
        // Example: with cArgs 3 and cNamedArgs 1 there are two positional arguments; parameter 0
        // is rgvarg[2], parameter 1 is rgvarg[1], and the named argument is rgvarg[0].
        for (UINT i = 0; i < positional; ++i) {
            rgIndex[i] = params->cArgs - 1 - i;
            slots[i] = &params->rgvarg[rgIndex[i]];
        }
        for (UINT j = 0; j < params->cNamedArgs; ++j) {
            const DISPID p = params->rgdispidNamedArgs[j];
            // A named argument must name a real parameter that no positional or earlier named
            // argument has already filled. Otherwise argError gets j, which is also the argument's
            // position in rgvarg.
            if (p < 0 || static_cast<UINT>(p) >= method->count || slots[p]) {
                if (argError)
                    *argError = j;
                return DISP_E_PARAMNOTFOUND;
            }
            slots[p] = &params->rgvarg[j];
            rgIndex[p] = j;
        }

        // The Value destructors release any IDispatch that Convert took, on every return path
        // below.
        Value values[kMaxParams];
        for (UINT p = 0; p < method->count; ++p) {
            if (slots[p]) {
                // rgIndex maps the parameter back to its rgvarg position, so argError points at
                // the offending VARIANT as the caller passed it.
                const HRESULT hr = Convert(slots[p], method->params[p].kind, values[p]);
                if (FAILED(hr)) {
                    if (argError)
                        *argError = rgIndex[p];
                    // Overflow is passed on as is; every other conversion failure is reported as a
                    // type mismatch.
                    return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
                }
            }
            // Checked after conversion, so an argument sent as DISP_E_PARAMNOTFOUND counts as
            // omitted.
            if (!values[p].given && !method->params[p].optional)
                return DISP_E_PARAMNOTOPTIONAL;
        }

        if (result)
            VariantInit(result);
        // DisplayAlert's four parameters are all required, so values[0] to values[3] are all given
        // here; the alert's answer goes back as a BSTR result.
        if (method->id == kDispIdDisplayAlert) {
            const std::wstring answer = alert(values[0].object, values[1].text, values[2].number, values[3].number);
            if (result) {
                result->vt = VT_BSTR;
                result->bstrVal = SysAllocStringLen(answer.data(), static_cast<UINT>(answer.size()));
            }
            return S_OK;
        }

        // Only given arguments overwrite the defaults of BalloonArgs. The three captions and FormX
        // are copied even when omitted, as empty text or null.
        BalloonArgs a;
        a.Message = values[0].text;
        if (values[1].given)
            a.title = values[1].text;
        if (values[2].given)
            a.Icon = static_cast<int>(values[2].number);
        if (values[3].given)
            a.showClose = values[3].flag;
        if (values[4].given)
            a.autoCloseTime = static_cast<int>(values[4].number);
        if (values[5].given)
            a.fontSize = static_cast<int>(values[5].number);
        if (values[6].given)
            a.fontFace = values[6].text;
        if (values[7].given)
            a.PutAtCurrentMousePos = values[7].flag;
        if (values[8].given)
            a.XinPixels = static_cast<int>(values[8].number);
        if (values[9].given)
            a.YinPixels = static_cast<int>(values[9].number);
        if (values[10].given)
            a.Button1 = values[10].flag;
        a.Caption1 = values[11].text;
        if (values[12].given)
            a.Button2 = values[12].flag;
        a.Caption2 = values[13].text;
        if (values[14].given)
            a.Button3 = values[14].flag;
        a.Caption3 = values[15].text;
        // The pointer is borrowed from values[16], which releases its reference when Invoke
        // returns; ShowBalloon adds the reference the balloon keeps.
        a.FormX = values[16].object;
        if (values[17].given)
            a.vbMod = values[17].flag;
        if (values[18].given)
            a.intBoxes = static_cast<int>(values[18].number);
        if (values[19].given)
            a.Style = values[19].text;

        std::wstring title;
        // title receives the title as the balloon shows it. It is written back only into a
        // by-reference title argument; an omitted title leaves slots[1] null, and WriteBack does
        // nothing.
        const HRESULT hr = balloon(a, title);
        if (SUCCEEDED(hr))
            WriteBack(slots[1], title);
        if (FAILED(hr)) {
            Fail(error, kBalloonFailed, hr);
            return DISP_E_EXCEPTION;
        }
        return S_OK;
    }

    // The early-bound methods: the same balloon and alert as Invoke's.
    HRESULT STDMETHODCALLTYPE popUpBalloon(BSTR* Message, BSTR* title, long* Icon, VARIANT_BOOL* showClose,
                                           short* autoCloseTime, short* fontSize, BSTR* fontFace,
                                           VARIANT_BOOL* PutAtCurrentMousePos, short* XinPixels, short* YinPixels,
                                           VARIANT_BOOL* Button1, BSTR* Caption1, VARIANT_BOOL* Button2,
                                           BSTR* Caption2, VARIANT_BOOL* Button3, BSTR* Caption3, IDispatch** FormX,
                                           VARIANT_BOOL* vbMod, short* intBoxes, BSTR* Style) override
    {
        // Only Message is required; any other null pointer leaves the BalloonArgs default in
        // place.
        if (!Message)
            return E_INVALIDARG;
        BalloonArgs a;
        a.Message = Text(Message);
        a.title = Text(title);
        if (Icon)
            a.Icon = static_cast<int>(*Icon);
        if (showClose)
            a.showClose = *showClose != VARIANT_FALSE;
        if (autoCloseTime)
            a.autoCloseTime = *autoCloseTime;
        if (fontSize)
            a.fontSize = *fontSize;
        // A null fontFace or Style counts as omitted and keeps the default. The title and captions
        // instead turn a null text into empty text.
        if (fontFace && *fontFace)
            a.fontFace = Text(fontFace);
        if (PutAtCurrentMousePos)
            a.PutAtCurrentMousePos = *PutAtCurrentMousePos != VARIANT_FALSE;
        if (XinPixels)
            a.XinPixels = *XinPixels;
        if (YinPixels)
            a.YinPixels = *YinPixels;
        if (Button1)
            a.Button1 = *Button1 != VARIANT_FALSE;
        a.Caption1 = Text(Caption1);
        if (Button2)
            a.Button2 = *Button2 != VARIANT_FALSE;
        a.Caption2 = Text(Caption2);
        if (Button3)
            a.Button3 = *Button3 != VARIANT_FALSE;
        a.Caption3 = Text(Caption3);
        // Borrowed like Invoke's FormX; ShowBalloon adds the reference the balloon keeps.
        a.FormX = FormX ? *FormX : nullptr;
        if (vbMod)
            a.vbMod = *vbMod != VARIANT_FALSE;
        if (intBoxes)
            a.intBoxes = *intBoxes;
        if (Style && *Style)
            a.Style = Text(Style);

        std::wstring shown;
        const HRESULT hr = balloon(a, shown);
        if (FAILED(hr)) {
            SetError(kBalloonFailed);
            return hr;
        }
        // On success, a given title pointer has its old string freed and replaced by the title
        // that was shown.
        if (title) {
            SysFreeString(*title);
            *title = SysAllocStringLen(shown.data(), static_cast<UINT>(shown.size()));
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE DisplayAlert(IDispatch** FormX, BSTR* MessageText, long* Duration, long* Sound,
                                           BSTR* result) override
    {
        // Every pointer is required, matching Invoke, where no alert parameter is optional.
        if (!FormX || !MessageText || !Duration || !Sound || !result)
            return E_INVALIDARG;
        const std::wstring answer = alert(*FormX, Text(MessageText), *Duration, *Sound);
        *result = SysAllocStringLen(answer.data(), static_cast<UINT>(answer.size()));
        return S_OK;
    }

private:
    ~DisplayMsg() { UnlockModule(); }

    HRESULT balloon(const BalloonArgs& a, std::wstring& title)
    {
        // Keep this object alive through a modal balloon even if the caller lets go.
        AddRef();
        const HRESULT hr = ShowBalloon(a, title);
        Release();
        return hr;
    }
    std::wstring alert(IDispatch* host, const std::wstring& message, long duration, long sound)
    {
        // Keep this object alive through the slide even if the caller lets go.
        AddRef();
        std::wstring answer = ShowAlert(host, message, duration, sound);
        Release();
        return answer;
    }
};

class Factory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        return com::AnswerQuery<IID_IClassFactory>(static_cast<IClassFactory*>(this), riid, object);
    }
    // One static factory: its references keep the library as its locks do.
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        LockModule();
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        UnlockModule();
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // NewDisplayMsg returns one reference and QueryInterface adds the caller's. Releasing the
        // creation reference then leaves the caller's as the only one, or destroys the object if
        // the query failed.
        _DisplayMsg* created = NewDisplayMsg();
        const HRESULT hr = created->QueryInterface(riid, object);
        created->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        // Locks and unlocks share the module count used by live objects and by factory references.
        if (lock)
            LockModule();
        else
            UnlockModule();
        return S_OK;
    }
};

Factory g_factory;

} // namespace

_DisplayMsg* NewDisplayMsg() { return new DisplayMsg(); }

HRESULT GetDisplayMsgFactory(REFIID riid, void** object) { return g_factory.QueryInterface(riid, object); }

} // namespace popup
