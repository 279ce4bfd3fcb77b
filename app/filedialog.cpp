/*
 * Shows the system open or save dialog for FileDialog. Two replaceable points are held in
 * function-local statics: the provider that shows the dialog and the clock that times it.
 * ScopedDialogProvider swaps both in and restores the previous ones when destroyed; while the
 * statics are empty, the real dialog and the tick count are used. FileDialog refuses over-long
 * initial names, disables the owner while the dialog is up, fills one OPENFILENAMEW record around
 * local buffers and shows the dialog a second time when it returned almost at once.
 */
#include "app/filedialog.h"

#include "core/programname.h"
#include "platform/controls/msgbox.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace app {

namespace {

// Below this the dialog counts as closed at once.
constexpr uint32_t kQuickReturnMilliseconds = 20;
// These flags hide the read-only box, ask before overwriting an existing file and ask before
// creating one that does not exist.
constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT;

DialogProvider& InstalledProvider()
{
    static DialogProvider provider;
    return provider;
}

DialogClock& InstalledClock()
{
    static DialogClock clock;
    return clock;
}

BOOL ShowSystemDialog(OPENFILENAMEW& record, bool save)
{
    return save ? GetSaveFileNameW(&record) : GetOpenFileNameW(&record);
}

// Uses the installed test clock when there is one, otherwise the 32-bit system tick count. The
// unsigned difference in FileDialog stays correct when the count wraps.
uint32_t Now()
{
    const DialogClock& clock = InstalledClock();
    return clock ? clock() : static_cast<uint32_t>(GetTickCount());
}

// "a|b|c" as the dialog wants it: NUL-separated, ending in two NULs.
std::vector<wchar_t> FilterBuffer(const std::wstring& filter)
{
    // For example Text|*.txt becomes Text, NUL, *.txt, NUL, NUL.
    std::vector<wchar_t> buffer(filter.begin(), filter.end());
    for (wchar_t& c : buffer)
        if (c == L'|')
            c = L'\0';
    buffer.push_back(L'\0');
    buffer.push_back(L'\0');
    return buffer;
}

// Keeps the owner disabled while it lives, also when the dialog throws.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner) : owner_(owner)
    {
        if (owner_)
            EnableWindow(owner_, FALSE);
    }
    ~DisabledOwner()
    {
        if (owner_)
            EnableWindow(owner_, TRUE);
    }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    HWND owner_;
};

} // namespace

// std::exchange installs the new provider and clock and keeps the old ones, so nested scopes
// restore in the reverse order of their creation.
ScopedDialogProvider::ScopedDialogProvider(DialogProvider provider, DialogClock clock)
    : previousProvider_(std::exchange(InstalledProvider(), std::move(provider))),
      previousClock_(std::exchange(InstalledClock(), std::move(clock)))
{
}

ScopedDialogProvider::~ScopedDialogProvider()
{
    InstalledProvider() = std::move(previousProvider_);
    InstalledClock() = std::move(previousClock_);
}

std::wstring FileDialog(HWND owner, bool saveDialog, const std::wstring& title, const std::wstring& filter,
                        const std::wstring& fileName, const std::wstring& defaultExt,
                        const std::wstring& initialFolder)
{
    // Checked before anything else, so an over-long name shows its message box and never disables
    // the owner.
    if (fileName.size() > kLongestDialogFileName) {
        controls::ShowMessageBox(owner, kFileNameTooLongMessage,
                                 std::wstring(core::kProgramName) + kFileDialogCaptionSuffix, MB_ICONEXCLAMATION);
        return {};
    }
    // The guard is created after the length check and before the dialog. Its destructor re-enables
    // the owner on every return and also when the provider throws.
    const DisabledOwner disabled(owner);

    // Room for the longest name and its terminating NUL.
    std::vector<wchar_t> file(kLongestDialogFileName + 1, L'\0');
    // After the check the name has at most 260 characters, so it fits in the buffer with the zero
    // after it.
    fileName.copy(file.data(), fileName.size());
    std::vector<wchar_t> fileTitle(kLongestDialogFileName, L' ');
    fileTitle.back() = L'\0';
    std::vector<wchar_t> filterText = FilterBuffer(filter);

    OPENFILENAMEW record{};
    record.lStructSize = sizeof(record);
    record.hwndOwner = owner;
    record.hInstance = GetModuleHandleW(nullptr);
    record.lpstrFilter = filterText.data();
    record.nFilterIndex = 0;
    record.lpstrFile = file.data();
    record.nMaxFile = static_cast<DWORD>(file.size());
    record.lpstrFileTitle = fileTitle.data();
    record.nMaxFileTitle = static_cast<DWORD>(fileTitle.size());
    record.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    record.lpstrTitle = title.empty() ? nullptr : title.c_str();
    record.Flags = kDialogFlags;
    record.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();

    const DialogProvider& installed = InstalledProvider();
    // The provider is chosen on each show: an installed one replaces the system call entirely.
    const auto show = [&] { return installed ? installed(record, saveDialog) : ShowSystemDialog(record, saveDialog); };
    const uint32_t opened = Now();
    BOOL result = show();
    // The file buffer is cleared before the second show, so the retry opens with an empty name.
    // Only one retry is made.
    if (Now() - opened < kQuickReturnMilliseconds) {
        std::fill(file.begin(), file.end(), L'\0');
        result = show();
    }
    // Anything but TRUE, whether a cancel or an error, gives empty text.
    if (result != TRUE)
        return {};
    // Setting the last slot to zero makes sure the string ends inside the buffer.
    file.back() = L'\0';
    return std::wstring(file.data());
}

} // namespace app
