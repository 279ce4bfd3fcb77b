// The commands that go through a file: "Locate..." (the game program, whose folder becomes
// the game folder), "Export to File" (the server list as an HTML page) and "Export Game
// Summary " (the detail view filled into the template gameinfo\export.htm).
#pragma once

#include "app/frmMain.h"
#include "launch/htmlexport.h"

#include <functional>
#include <string>

namespace app {

// The file dialog as these commands call it (the main window's, `FileDialog`): owner, save
// (or open), title, filter, initial name, default extension, initial folder; the chosen
// path or empty text. Tests answer in its place.
using FileDialogFn = std::function<std::wstring(HWND owner, bool save, const std::wstring& title,
                                                const std::wstring& filter, const std::wstring& initialName,
                                                const std::wstring& defaultExtension,
                                                const std::wstring& initialFolder)>;

class FileCommands : public Feature {
public:
    explicit FileCommands(frmMain& form);

    void LocateGame();
    void ExportServerListHtml();
    void ExportGameSummary();
    // The page from the template, written to the program's folder and `outputName`.
    void BuildGameSummaryHtml(const std::wstring& outputName);
    // What the detail view shows, for the summary page.
    launch::GameSummary DetailSummary() const;

    // The program's folder, without a trailing "\".
    std::wstring programFolder;
    FileDialogFn cd;
    // Opens a written page with the shell ("open", the default show state); a refusal is
    // raised as the shell's error.
    std::function<void(const std::wstring& file)> shellOpen;
    // The clock of the pages.
    std::function<launch::ExportDate()> today;
    std::function<std::wstring()> now;

private:
    frmMain& form_;
};

void InstallFileCommands(frmMain& form);

} // namespace app
