/*
 * Loads a picture file into a bitmap the program owns: ReadWholeFile copies the file into movable
 * global memory, CreateStreamOnHGlobal wraps that memory as a stream, and OleLoadPicture decodes
 * it. Unreadable files throw error 53 and anything the loader rejects or that is not a bitmap
 * throws 481. COM is initialised only after the file has been read. The bitmap handle is copied
 * before the picture object is released, so the returned Bitmap outlives every COM object made
 * here.
 */
#include "app/picture.h"

#include "base/apperror.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <limits>

namespace app {

namespace {

constexpr long kErrFileNotFound = 53;
constexpr long kErrInvalidPicture = 481;

// Lets winhandle::Owned release a COM interface by calling Release on it when the wrapper goes.
template <typename Interface>
struct ComReleaser {
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface>
using ComPtr = winhandle::Owned<Interface*, ComReleaser<Interface>>;

struct FreeGlobal {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};

[[noreturn]] void NotFound() { throw base::AppError(kErrFileNotFound, L"File not found"); }
[[noreturn]] void InvalidPicture() { throw base::AppError(kErrInvalidPicture, L"Invalid picture"); }

// The whole file in movable global memory, as the OLE stream wants it.
winhandle::Owned<HGLOBAL, FreeGlobal> ReadWholeFile(const std::wstring& path, DWORD& size)
{
    const winhandle::KernelHandle file = winhandle::OwnFile(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        NotFound();
    LARGE_INTEGER length{};
    // Empty files and files larger than LONG's maximum are rejected, because OleLoadPicture takes
    // the size as a LONG; this also keeps the DWORD cast below exact.
    if (!GetFileSizeEx(file.get(), &length) || length.QuadPart <= 0 ||
        length.QuadPart > std::numeric_limits<LONG>::max())
        InvalidPicture();
    size = static_cast<DWORD>(length.QuadPart);
    // CreateStreamOnHGlobal works on movable memory, which has to be locked to get an address for
    // ReadFile.
    winhandle::Owned<HGLOBAL, FreeGlobal> memory(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory)
        throw base::AppError(7, L"Out of memory");
    void* bytes = GlobalLock(memory.get());
    DWORD read = 0;
    // A short read is reported as "File not found", like a failed open; the memory is unlocked
    // only when the lock succeeded.
    const bool whole = bytes && ReadFile(file.get(), bytes, size, &read, nullptr) && read == size;
    if (bytes)
        GlobalUnlock(memory.get());
    if (!whole)
        NotFound();
    return memory;
}

// COM for the calling thread while the loader runs (the window thread usually has it).
class ComScope {
public:
    // SUCCEEDED also covers S_FALSE, when this thread already had COM, so every successful
    // initialisation is paired with one CoUninitialize; a failure such as a different apartment
    // mode leaves COM untouched.
    ComScope() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope()
    {
        if (initialized_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialized_;
};

} // namespace

Bitmap LoadPicture(const std::wstring& path)
{
    DWORD size = 0;
    winhandle::Owned<HGLOBAL, FreeGlobal> memory = ReadWholeFile(path, size);
    // Declared after `memory` and before the stream and picture, so the stream and picture are
    // released first, then COM is uninitialised, and the global memory is freed last.
    const ComScope com;
    IStream* rawStream = nullptr;
    // FALSE keeps the stream from freeing the memory; the `memory` wrapper frees it instead.
    if (FAILED(CreateStreamOnHGlobal(memory.get(), FALSE, &rawStream)) || !rawStream)
        throw base::AppError(7, L"Out of memory");
    const ComPtr<IStream> stream(rawStream);

    IPicture* rawPicture = nullptr;
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&rawPicture))) ||
        !rawPicture)
        InvalidPicture();
    const ComPtr<IPicture> picture(rawPicture);
    short type = PICTYPE_NONE;
    OLE_HANDLE handle = 0;
    // Icons, metafiles and pictures without a handle are all rejected as invalid.
    if (FAILED(picture.get()->get_Type(&type)) || type != PICTYPE_BITMAP ||
        FAILED(picture.get()->get_Handle(&handle)) || handle == 0)
        InvalidPicture();
    // The picture object owns its bitmap; the program keeps a copy of its own.
    Bitmap copy(static_cast<HBITMAP>(CopyImage(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(static_cast<LONG>(handle))), IMAGE_BITMAP,
                                               0, 0, LR_CREATEDIBSECTION)));
    // The 32-bit OLE_HANDLE is widened through LONG to a HANDLE, and LR_CREATEDIBSECTION makes an
    // independent DIB section that the Bitmap owns.
    if (!copy)
        InvalidPicture();
    return copy;
}

} // namespace app
