// The common half of an object reached only by name through IDispatch: reference
// counting, the interface query, and "no type information". A derived class supplies
// GetIDsOfNames and Invoke.
#pragma once

#include "platform/com/object.h"

namespace com {

class LateBoundObject : public Object<IDispatch, IID_IDispatch> {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return DISP_E_BADINDEX;
    }
};

} // namespace com
