// Opening a file or link with the shell (a web page, an exported HTML file).
#pragma once

#include <windows.h>

#include <string>

namespace core {

// Why the shell refused: an error number and message, from the shell's result.
struct ShellOpenFailure {
    long number = 0;
    std::wstring message;
    std::wstring source; // the program's name followed by ".GShell"
};

// The failure report for a shell result of 0 to 32.
ShellOpenFailure ClassifyShellResult(INT_PTR result);

// Asks the shell to apply `verb` to `file`. With no parameters and no numeric folder the
// file is opened plainly in the normal show state; otherwise with the parameters, folder
// and show state given. True when the shell accepted; `failure` (optional) says why not.
bool ShellOpen(const std::wstring& file, int showState, const std::wstring& parameters, const std::wstring& folder,
               const std::wstring& verb, HWND owner, ShellOpenFailure* failure = nullptr);

} // namespace core
