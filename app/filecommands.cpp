/*
 * Runs three commands of the main window that go through a file: locating the game program,
 * exporting the server grid as an HTML page, and filling the summary template from the detail
 * view. The constructor sets the replaceable hooks (file dialog, shell open, dates) to the real
 * system calls and registers one step per command with the window's dispatcher, which runs each
 * step through its error trap. Both exports build the page text, write it with SaveTextFile and
 * then hand the file to shellOpen; the summary reads the five detail list views and several labels
 * through the helpers at the top.
 */
#include "app/filecommands.h"

#include "app/filedialog.h"
#include "app/gamelaunch.h"
#include "app/gridcolumns.h"
#include "app/services.h"
#include "app/version.h"
#include "base/apperror.h"
#include "core/codepage.h"
#include "core/listfiles.h"
#include "core/programname.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/shellopen.h"
#include "core/textfile.h"
#include "launch/tools.h"
#include "launch/webaddress.h"
#include "platform/controls/msgbox.h"
#include "platform/window/handles.h"

#include <commctrl.h>

#include <vector>

namespace app {

namespace {

// The whole text of a cell: the list copies at most the buffer less its terminator, so a
// text that fills the buffer is read again with a larger one.
std::wstring ItemText(HWND list, int item, int subItem)
{
    // Starts with room for 1023 characters and a terminator. The loop ends only through the return
    // below; each further pass asks the list again with a buffer four times larger.
    std::wstring text(1024, L'\0');
    for (;;) {
        LVITEMW request{};
        request.iSubItem = subItem;
        request.pszText = text.data();
        request.cchTextMax = static_cast<int>(text.size());
        const LRESULT length =
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
        // LVM_GETITEMTEXTW answers with the count of characters copied. With the first buffer, a
        // 1022-character text returns 1022 and is kept. A 1023-character text returns 1023, which
        // equals size minus one, so it may have been cut and is read again with 4096.
        if (length < static_cast<LRESULT>(text.size()) - 1) {
            text.resize(static_cast<size_t>(length));
            return text;
        }
        text.resize(text.size() * 4);
    }
}

// Reads column 1, the value beside each caption, of every row of a two-column detail list, top to
// bottom.
std::vector<std::wstring> Values(HWND list)
{
    std::vector<std::wstring> values;
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i)
        values.push_back(ItemText(list, i, 1));
    return values;
}

// Reads the whole template as bytes in 8 KB pieces and converts them with the program's code page;
// a file that cannot be opened raises a FileAccess error.
std::wstring ReadTemplate(const std::wstring& path)
{
    // Owned: the template is closed on every path, so the next export can open it again.
    const winhandle::KernelHandle file = winhandle::OwnFile(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throw base::Error(base::Fault::FileAccess, L"cannot open " + path);
    std::string bytes;
    char buffer[8192];
    DWORD read = 0;
    // Stops on a read failure as well as at end of file (a successful read of zero bytes), so a
    // failing read yields the text gathered up to that point.
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    return core::FromCodePage(bytes);
}

// Gives the local date and time in the user's short date and default time formats, joined by one
// space, for the summary page.
std::wstring GeneralDateNow()
{
    wchar_t date[128] = L"", time[128] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 128);
    return std::wstring(date) + L" " + time;
}

} // namespace

// The constructor sets every hook to its real system behaviour. Tests may overwrite cd, shellOpen,
// today and now afterwards, because the commands reach the system only through these members.
FileCommands::FileCommands(frmMain& form) : programFolder(core::AppFolder()), form_(form)
{
    cd = [](HWND owner, bool save, const std::wstring& title, const std::wstring& filter, const std::wstring& name,
            const std::wstring& extension, const std::wstring& folder) {
        return FileDialog(owner, save, title, filter, name, extension, folder);
    };
    // A failed shell open is raised as an AppError with the shell's number and message, and the
    // dispatcher's trap turns it into its usual outcome.
    shellOpen = [this](const std::wstring& file) {
        core::ShellOpenFailure failure;
        if (!core::ShellOpen(file, SW_SHOWDEFAULT, L"", L"", L"open", form_.hwnd(), &failure))
            throw base::AppError(failure.number, failure.message);
    };
    today = [] {
        SYSTEMTIME local;
        GetLocalTime(&local);
        return launch::ExportDate{local.wMonth, local.wDay, local.wYear};
    };
    now = GeneralDateNow;
    // Steps registered here replace the dispatcher's default for these three command indexes. Each
    // command is a single step, so anything it throws ends the command.
    form_.setCommandSteps(cmd::LocateGame, {[this] { LocateGame(); }});
    form_.setCommandSteps(cmd::ExportList, {[this] { ExportServerListHtml(); }});
    form_.setCommandSteps(cmd::ExportSummary, {[this] { ExportGameSummary(); }});
}

void FileCommands::LocateGame()
{
    // Any failure from here ends the command silently; a cancel or another file changes nothing.
    try {
        const std::wstring chosen = cd(form_.hwnd(), false, launch::kLocateTitle, launch::kLocateFilter, L"", L"",
                                       launch::kLocateInitialFolder);
        // Only a usable folder changes state, in this order: the path box, the Launch button, the
        // InitDir setting under the program's key, then the status display. The registry and the
        // status both read the text back from the box.
        const auto folder = launch::GameFolderFromChosenFile(chosen);
        if (!folder)
            return;
        frmMain::SetText(form_.txtHaloPath, *folder);
        form_.cmdMenu[cmd::Launch].Enabled(true);
        core::RegSetValue(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir, REG_SZ,
                          frmMain::Text(form_.txtHaloPath));
        ShowExePathStatus(form_, frmMain::Text(form_.txtHaloPath));
    } catch (const std::exception&) {
    }
}

void FileCommands::ExportServerListHtml()
{
    grid::vbalGrid& grid = form_.grdServers;
    // An empty grid means no master query has run yet, so the user is told and no dialog opens.
    if (grid.rows() == 0) {
        controls::ShowMessageBox(form_.hwnd(), launch::kQueryMasterFirst, core::kProgramName, MB_OK);
        return;
    }
    // Columns are found by key, so the export follows the Name, IP and Port columns wherever they
    // stand in the grid.
    const int name = grid.model().columnIndex(column::Name);
    const int address = grid.model().columnIndex(column::IP);
    const int port = grid.model().columnIndex(column::Port);
    std::vector<launch::ServerListRow> rows;
    // Grid rows are numbered from 1 to rows(); a grid of 12 servers gives 12 export rows in
    // display order.
    for (int row = 1; row <= grid.rows(); ++row)
        rows.push_back({grid.cellText(row, name), grid.cellText(row, address), grid.cellText(row, port)});
    // The page is built before the save dialog opens, so its date is the moment of the click.
    const std::wstring page = launch::ServerListPage(rows, today(), launch::kWebAddress, FullVersion());
    const std::wstring file =
        cd(form_.hwnd(), true, launch::kSaveAsTitle, launch::kHtmlFilter, L"", launch::kHtmlExtension, L"");
    // A cancelled dialog writes nothing and opens nothing.
    if (file.empty())
        return;
    core::SaveTextFile(page, file);
    shellOpen(file);
}

launch::GameSummary FileCommands::DetailSummary() const
{
    launch::GameSummary s;
    // ListView2 has three columns per player (name, score, team), read by column index 0 to 2; the
    // other lists give only their value column.
    s.serverSettings = Values(form_.ListView1);
    const int players = ListView_GetItemCount(form_.ListView2);
    for (int i = 0; i < players; ++i)
        s.players.push_back({ItemText(form_.ListView2, i, 0), ItemText(form_.ListView2, i, 1), ItemText(form_.ListView2, i, 2)});
    s.teamScores = Values(form_.ListView3);
    s.gameSettings = Values(form_.ListView4);
    s.vehicles = Values(form_.ListView5);
    s.serverName = frmMain::Text(form_.lblData);
    // lblText[9] is the value label of the fourth summary row, the one with the caption Players:.
    s.playersText = frmMain::Text(form_.lblText[9]);
    s.address = frmMain::Text(form_.txtIP);
    s.port = frmMain::Text(form_.txtPort);
    s.date = now();
    s.version = ShortVersion();
    s.makerSite = launch::kWebAddress;
    s.toCodePage = core::ToCodePage;
    return s;
}

void FileCommands::BuildGameSummaryHtml(const std::wstring& outputName)
{
    // The template is read from the program's folder on every build, split into lines and filled
    // in. The result is written beside it under outputName and replaces any earlier page.
    const std::vector<std::wstring> lines = launch::SplitLines(ReadTemplate(programFolder + launch::kSummaryTemplate));
    const std::wstring page = launch::BuildGameSummaryHtml(lines, DetailSummary());
    core::SaveTextFile(page, programFolder + outputName);
}

void FileCommands::ExportGameSummary()
{
    // An empty Current Game list means no server detail has been queried, so a balloon asks for a
    // query first.
    if (ListView_GetItemCount(form_.ListView4) == 0) {
        ShowPopup(launch::kQueryServerFirst, L"");
        return;
    }
    // Without the template the command ends silently, with no message.
    if (!core::PathExists(programFolder + launch::kSummaryTemplate))
        return;
    BuildGameSummaryHtml(launch::kSummaryPage);
    shellOpen(programFolder + launch::kSummaryPage);
}

// The feature lives in the form's feature list, which the form clears in its destructor, so the
// lambdas that capture this last as long as the form keeps the feature.
void InstallFileCommands(frmMain& form) { form.addFeature(std::make_unique<FileCommands>(form)); }

} // namespace app
