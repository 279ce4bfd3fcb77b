/*
 * Opens a file through ShellExecuteW and turns a failed result (32 or below) into an error number,
 * message and source. ShellOpen chooses between a plain open and one with parameters, folder and
 * show state, then hands any failure to ClassifyShellResult. That function starts from a generic
 * report and takes the number and message from its table when the result matches a row.
 */
#include "core/shellopen.h"

#include <shellapi.h>

#include <cwchar>

namespace core {

namespace {
constexpr long kObjectErrorBase = -2147220456; // the object-error base plus 1048

std::wstring ProgramBaseName()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Keeps the name without folder or extension: a path ending in "\tool.exe" gives "tool", and a
    // name without a dot stays whole.
    std::wstring name(path, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}

bool HoldsNonZeroNumber(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const double number = std::wcstod(text.c_str(), &end);
    // The whole text must parse as a number other than zero: "0" and "" give false, "2" gives
    // true, "2a" gives false.
    return end && end != text.c_str() && *end == L'\0' && number != 0;
}
} // namespace

ShellOpenFailure ClassifyShellResult(INT_PTR result)
{
    struct Row {
        INT_PTR result;
        long number; // 0: the object-error base plus the result
        const wchar_t* message;
    };
    static const Row table[] = {
        {0, 7, L"Out of memory"},
        {2, 53, L"File not found"},
        {3, 76, L"Path not found"},
        {5, 75, L"Path/file access error"},
        {8, 7, L"Out of memory"},
        {11, 0, L"The executable file is invalid or corrupt"},
        {26, 75, L"A sharing violation occurred."},
        {27, 0, L"This file type does not have a valid file association."},
        {28, 286, L"The file could not be opened due to time out. Please try again in a moment."},
        {29, 285, L"The file could not be opened because the DDE transaction failed. Please try again in a moment."},
        {30, 285, L"The file could not be opened because the target application is busy. Please try again in a moment."},
        {31, 0, L"No application is associated with this file type."},
        {32, 48, L"The specified dynamic-link library was not found."},
    };
    ShellOpenFailure failure;
    failure.source = ProgramBaseName() + L".GShell";
    // The default for results the table lacks is the base plus the raw result.
    failure.number = kObjectErrorBase + static_cast<long>(result);
    failure.message = L"An error occurred occurred whilst trying to open or print the selected file.";
    for (const Row& row : table) {
        if (row.result == result) {
            // A row number of 0 keeps that default number while still taking the row's message.
            if (row.number)
                failure.number = row.number;
            failure.message = row.message;
        }
    }
    return failure;
}

bool ShellOpen(const std::wstring& file, int showState, const std::wstring& parameters, const std::wstring& folder,
               const std::wstring& verb, HWND owner, ShellOpenFailure* failure)
{
    // A plain open ignores showState and folder and passes the shell no parameters or folder.
    const bool plain = parameters.empty() && !HoldsNonZeroNumber(folder);
    const HINSTANCE result =
        plain ? ShellExecuteW(owner, verb.c_str(), file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)
              : ShellExecuteW(owner, verb.c_str(), file.c_str(), parameters.c_str(), folder.c_str(), showState);
    const auto code = reinterpret_cast<INT_PTR>(result);
    if (code > 32)
        return true;
    if (failure)
        *failure = ClassifyShellResult(code);
    return false;
}

} // namespace core
