// What both popup windows share: keeping a window on top, and the alert's sounds played
// from the library's own resources.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace popup {

// Calls a host method by name with one text argument by reference; a missing host or
// method, or a method that fails, is ignored.
void CallHost(IDispatch* host, const wchar_t* method, const std::wstring& text);

// Places the window above all windows that are not topmost, without moving or sizing it.
void MakeTopMost(HWND window);

// Where sounds go: the system's player, or a test's recorder.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts playing a whole RIFF WAVE image asynchronously; the bytes stay alive until
    // the next play() or stop() has returned. Starting a sound stops the one playing.
    virtual void play(const std::vector<uint8_t>& wave) = 0;
    virtual void stop() = 0;
};

// Installs a sound output for its lifetime (tests); the system's player comes back after.
class ScopedSoundOutput {
public:
    explicit ScopedSoundOutput(SoundOutput& output);
    ~ScopedSoundOutput();
    ScopedSoundOutput(const ScopedSoundOutput&) = delete;
    ScopedSoundOutput& operator=(const ScopedSoundOutput&) = delete;

private:
    SoundOutput* previous_;
};

// The bytes of the library's resource ("CUSTOM", id); false when there is none.
bool LoadSoundResource(long id, std::vector<uint8_t>& bytes);
bool SoundResourceExists(long id);

// Loads the sound resource and starts playing it from memory, asynchronously. The
// previous sound's bytes are freed only after the new sound has started. Throws
// AlertFailure (the loader's message) when there is no such resource.
void PlayResSound(long id);

// Stops the sound playing and frees its bytes (before the library unloads).
void StopResSound();

} // namespace popup
