// The IUnknown half of our own COM objects: the interface query of an object that hands out
// one interface pointer, a reference count that deletes the object at its last release, and
// the type information kept in a module's own type library.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

namespace com {

// Answers IUnknown and each of `Ids` with `self` (taking a reference through its own AddRef),
// anything else with E_NOINTERFACE and a null pointer.
template <const IID&... Ids, typename Interface>
HRESULT AnswerQuery(Interface* self, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || (IsEqualIID(riid, Ids) || ...)) {
        *object = self;
        self->AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// An object of one interface, answering IUnknown and `Ids`, that starts with its creator's
// reference and deletes itself when the last one goes.
template <typename Interface, const IID&... Ids>
class Object : public Interface {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        return AnswerQuery<Ids...>(static_cast<Interface*>(this), riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

protected:
    virtual ~Object() = default;

private:
    LONG refs_ = 1; // the creator's reference
};

// The type information of `guid` from the type library carried in `module`.
inline HRESULT ModuleTypeInfo(HMODULE module, REFGUID guid, ITypeInfo** info)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return TYPE_E_CANTLOADLIBRARY;
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &library);
    if (FAILED(hr))
        return hr;
    hr = library->GetTypeInfoOfGuid(guid, info);
    library->Release();
    return hr;
}

} // namespace com
