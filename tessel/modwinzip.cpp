/*
 * Finds the archiver's program from its "App Paths" registration and starts it to extract an
 * archive. WinZipProgram tries up to three hive and view places in a fixed order and returns the
 * first registered path that is still non-empty after environment expansion and unquoting, else
 * the fixed path. RunWinZip builds the quoted command line and launches the program without
 * waiting for it.
 */
#include "tessel/modwinzip.h"

#include "core/registry.h"
#include "core/settings.h"
#include "tessel/tesselrules.h"

#include <vector>

namespace tessel {

namespace {

std::wstring Expanded(const std::wstring& text)
{
    // Text with no percent sign cannot hold a variable, so it skips both system calls; if either
    // expansion call fails, the text comes back as it was.
    if (text.find(L'%') == std::wstring::npos)
        return text;
    // With a null buffer and size 0 the call returns the size needed, counting the terminator.
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0)
        return text;
    std::vector<wchar_t> buffer(needed);
    if (ExpandEnvironmentStringsW(text.c_str(), buffer.data(), needed) == 0)
        return text;
    // The vector converts to a string up to its first null, so the terminator is left out.
    return buffer.data();
}

} // namespace

std::wstring WinZipProgram(HKEY userHive, HKEY machineHive)
{
    const struct {
        HKEY hive;
        core::RegView view;
    } places[] = {{userHive, core::RegView::Native}, {machineHive, core::RegView::Wow32}, {machineHive, core::RegView::Native}};
    for (const auto& place : places) {
        const std::wstring registered = core::RegGetString(place.hive, kAppPathsKeyPath, L"", place.view);
        // The kNotFound check tells an absent value apart from one that is present; a value that
        // unquotes to nothing, such as two quote marks, is skipped and the search goes on.
        if (registered != core::kNotFound) {
            const std::wstring program = UnquotedPath(Expanded(registered));
            if (!program.empty())
                return program;
        }
    }
    return kWinZipFixedPath;
}

bool RunWinZip(const std::wstring& program, const std::wstring& archive, const std::wstring& folder, int mode)
{
    // Any mode but 1 starts nothing and reports failure.
    if (mode != 1)
        return false;
    std::wstring commandLine = WinZipCommandLine(program, archive, folder);
    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // Naming the program as the application makes the system run exactly that file; the command
    // line is passed as a writable buffer, which is why it is a non-const string.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    // Both handles are closed at once: nothing waits on the process, so true means only that it
    // started.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace tessel
