// The system's open and save file dialogs: FileDialog returns the chosen path or empty
// text. While a dialog is open its owner is disabled; window messages go on being
// dispatched, so other handlers of the program may run before it returns.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>
#include <functional>
#include <string>

namespace app {

// The longest initial file name the dialog takes; a longer one is refused with a message.
inline constexpr size_t kLongestDialogFileName = 260;
inline constexpr wchar_t kFileNameTooLongMessage[] = L"Pfad Length Overflow";
inline constexpr wchar_t kFileDialogCaptionSuffix[] = L" - FileDialog Function";

// Shows the filled record as a save (true) or open dialog and answers as the system's
// GetSaveFileNameW / GetOpenFileNameW do. Tests install their own.
using DialogProvider = std::function<BOOL(OPENFILENAMEW& record, bool save)>;
// Milliseconds of a running clock (the system's tick count unless a test installs one).
using DialogClock = std::function<uint32_t()>;

// Installs a provider (and optionally a clock) for its lifetime; the previous ones come
// back afterwards.
class ScopedDialogProvider {
public:
    explicit ScopedDialogProvider(DialogProvider provider, DialogClock clock = nullptr);
    ~ScopedDialogProvider();
    ScopedDialogProvider(const ScopedDialogProvider&) = delete;
    ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

private:
    DialogProvider previousProvider_;
    DialogClock previousClock_;
};

// `filter` pairs descriptions and patterns, all separated by "|"
// ("HTML Files|*.html|All Files|*.*"). A dialog that closes at once (within 20 ms, as
// some systems do on the first call) is shown once more with an empty file name.
std::wstring FileDialog(HWND owner, bool saveDialog, const std::wstring& title, const std::wstring& filter,
                        const std::wstring& fileName, const std::wstring& defaultExt,
                        const std::wstring& initialFolder);

// The main window's file dialog: the same dialog with the owner set once.
class FileDialogBox {
public:
    HWND owner = nullptr;
    // The chosen path; empty when cancelled.
    std::wstring ShowOpen(const std::wstring& title, const std::wstring& filter, const std::wstring& fileName = {},
                          const std::wstring& initialFolder = {}) const
    {
        return FileDialog(owner, false, title, filter, fileName, {}, initialFolder);
    }
    std::wstring ShowSave(const std::wstring& title, const std::wstring& filter, const std::wstring& fileName = {},
                          const std::wstring& defaultExt = {}, const std::wstring& initialFolder = {}) const
    {
        return FileDialog(owner, true, title, filter, fileName, defaultExt, initialFolder);
    }
};

} // namespace app
