/*
 * Helpers the popup forms share: calling a named method on the host through IDispatch, making a
 * window topmost, and playing sounds stored as CUSTOM resources. Sounds go through g_output, which
 * is the system player unless a ScopedSoundOutput has installed another. The bytes being played
 * are kept in g_soundBuffer because the system player reads them from memory after PlayResSound
 * returns.
 */
#include "popup/globals.h"

#include "popup/alertlogic.h"
#include "popup/module.h"

#include <mmsystem.h>


namespace popup {

namespace {

class SystemSound final : public SoundOutput {
public:
    void play(const std::vector<uint8_t>& wave) override
    {
        // SND_MEMORY plays straight from the buffer and SND_ASYNC returns at once, so the bytes
        // must outlive the call. SND_NODEFAULT keeps silence when they are not playable.
        PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, SND_ASYNC | SND_MEMORY | SND_NODEFAULT);
    }
    void stop() override { PlaySoundW(nullptr, nullptr, 0); }
};

SystemSound g_system;
SoundOutput* g_output = &g_system;
// The sound last played: kept until the next one has started or the sound is stopped.
std::vector<uint8_t> g_soundBuffer;

} // namespace

void CallHost(IDispatch* host, const wchar_t* method, const std::wstring& text)
{
    // A missing host or an unknown method name is ignored; the method's own result and errors are
    // discarded.
    if (!host)
        return;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(method);
    if (FAILED(host->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id)))
        return;
    BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    VARIANT arg;
    VariantInit(&arg);
    // The text is passed by reference as a BSTR, and value is freed after the call.
    arg.vt = VT_BYREF | VT_BSTR;
    arg.pbstrVal = &value;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO error{};
    UINT argError = 0;
    host->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, &error, &argError);
    VariantClear(&result);
    // Invoke may fill these strings on error; SysFreeString accepts the nullptr left when it does
    // not.
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
    SysFreeString(value);
}

void MakeTopMost(HWND window) { SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

ScopedSoundOutput::ScopedSoundOutput(SoundOutput& output) : previous_(g_output) { g_output = &output; }
ScopedSoundOutput::~ScopedSoundOutput()
{
    // Stops and drops the bytes before restoring, so no sound from the replaced output outlives
    // the scope.
    g_output->stop();
    g_soundBuffer.clear();
    g_output = previous_;
}

bool LoadSoundResource(long id, std::vector<uint8_t>& bytes)
{
    if (!SoundResourceExists(id))
        return false;
    HMODULE module = ModuleInstance();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"CUSTOM");
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return false;
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.assign(first, first + SizeofResource(module, found));
    return true;
}

bool SoundResourceExists(long id)
{
    // MAKEINTRESOURCEW carries only a 16-bit id, so an id such as 70000 is refused here rather
    // than truncated into another id.
    return id >= 0 && id <= 0xFFFF && FindResourceW(ModuleInstance(), MAKEINTRESOURCEW(id), L"CUSTOM") != nullptr;
}

void PlayResSound(long id)
{
    std::vector<uint8_t> next;
    if (!LoadSoundResource(id, next))
        throw AlertFailure(MissingResourceText(id));
    g_output->play(next);
    g_soundBuffer.swap(next); // the previous bytes go only now, after the new sound started
}

void StopResSound()
{
    g_output->stop();
    g_soundBuffer.clear();
    // Releases the buffer's memory as well as its contents.
    g_soundBuffer.shrink_to_fit();
}

} // namespace popup
