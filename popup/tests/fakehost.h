// Test helpers for Popup.dll: a host that records the answers it gets by name, arguments
// passed the way late-bound callers pass them, and the balloons of this thread.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

namespace popuptest {

// A PopupCallback host: MsgBack and InputBack record their text.
class FakeHost final : public IDispatch {
public:
    // One call the host received: which method, and its single argument as text.
    struct Answer {
        std::wstring method;
        std::wstring text;
    };
    // Filled in call order by Invoke; tests compare its size and entries after a balloon closes.
    std::vector<Answer> answers;
    bool offerMethods = true; // false: GetIDsOfNames knows neither method

    // Answers only IUnknown and IDispatch, handing out this object with one more reference.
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
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); } // lives on the stack
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Looks up the first name only, ignoring case; ids 1 and 2 are what Invoke later uses to tell
    // MsgBack from InputBack.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        if (offerMethods && CompareStringOrdinal(names[0], -1, L"MsgBack", -1, TRUE) == CSTR_EQUAL)
            ids[0] = 1;
        else if (offerMethods && CompareStringOrdinal(names[0], -1, L"InputBack", -1, TRUE) == CSTR_EQUAL)
            ids[0] = 2;
        else
            return DISP_E_UNKNOWNNAME;
        return S_OK;
    }
    // Takes exactly one argument, converts it to text with VariantChangeType, and records it under
    // MsgBack for id 1 and under InputBack for any other id; a null text is recorded as empty.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        if (p->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        VARIANT text;
        VariantInit(&text);
        if (FAILED(VariantChangeType(&text, &p->rgvarg[0], 0, VT_BSTR)))
            return DISP_E_TYPEMISMATCH;
        answers.push_back({id == 1 ? L"MsgBack" : L"InputBack", text.bstrVal ? text.bstrVal : L""});
        VariantClear(&text);
        return S_OK;
    }
    // Starts at 1 for the owner on the stack; each Arguments::object adds one, so a test can see
    // whether the library kept any reference.
    long refs = 1;
};

// Arguments in the method's order, each passed as a Variant by reference.
class Arguments {
public:
    Arguments() { values_.reserve(32); }
    // Frees every value, which releases the texts and the host references added by object.
    ~Arguments()
    {
        for (VARIANT& v : values_)
            VariantClear(&v);
    }
    Arguments& text(const std::wstring& s)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(s.c_str());
        values_.push_back(v);
        return *this;
    }
    Arguments& i2(short n)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I2;
        v.iVal = n;
        values_.push_back(v);
        return *this;
    }
    Arguments& i4(long n)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = n;
        values_.push_back(v);
        return *this;
    }
    Arguments& flag(bool b)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BOOL;
        v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
        values_.push_back(v);
        return *this;
    }
    // Holds a counted reference on the object, given back by VariantClear in the destructor or in
    // a test that clears the slot itself.
    Arguments& object(IDispatch* d)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH;
        v.pdispVal = d;
        if (d)
            d->AddRef();
        values_.push_back(v);
        return *this;
    }
    // Marks an omitted optional argument the way late-bound callers pass one they skip.
    Arguments& missing()
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_ERROR;
        v.scode = DISP_E_PARAMNOTFOUND;
        values_.push_back(v);
        return *this;
    }
    VARIANT& at(size_t i) { return values_.at(i); }
    // Reads a text back after a call; values are passed by reference, so anything the library
    // wrote into them lands here.
    std::wstring textAt(size_t i) const
    {
        const VARIANT& v = values_.at(i);
        return v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L"";
    }

    // Calls `method` on `target` by name.
    HRESULT call(IDispatch* target, const wchar_t* method, VARIANT* result = nullptr, EXCEPINFO* error = nullptr)
    {
        DISPID id = 0;
        LPOLESTR name = const_cast<LPOLESTR>(method);
        // The method's id is looked up by name first; a failure is returned as it is, without
        // invoking.
        HRESULT hr = target->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr))
            return hr;
        // Each value goes as a reference into values_, so the callee can replace it; rgvarg is
        // filled last argument first, as IDispatch::Invoke expects, and with no named ids every
        // argument is positional.
        std::vector<VARIANT> refs(values_.size());
        for (size_t i = 0; i < values_.size(); ++i) {
            VARIANT& r = refs[values_.size() - 1 - i];
            VariantInit(&r);
            r.vt = VT_BYREF | VT_VARIANT;
            r.pvarVal = &values_[i];
        }
        DISPPARAMS params{refs.data(), nullptr, static_cast<UINT>(refs.size()), 0};
        UINT argError = 0;
        return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, error,
                              &argError);
    }

private:
    std::vector<VARIANT> values_;
};

struct WindowSearch {
    const wchar_t* className;
    std::vector<HWND> found;
};

// Collects each top-level window of the thread whose class name matches exactly, case included;
// returning TRUE keeps the enumeration going.
inline BOOL CALLBACK CollectWindowOfClass(HWND hwnd, LPARAM context)
{
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) == search.className)
        search.found.push_back(hwnd);
    return TRUE;
}

// Top-level windows of this thread with the class name. Test programs run side by side on
// one desktop, so a search of the whole desktop would find the others' windows too.
inline std::vector<HWND> ThreadWindowsOfClass(const wchar_t* className)
{
    WindowSearch search{className, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectWindowOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Balloon windows of this thread.
inline std::vector<HWND> Balloons() { return ThreadWindowsOfClass(L"frmBalloon"); }

} // namespace popuptest
