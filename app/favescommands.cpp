/*
 * Wires the favourites view's buttons to the editor and list commands, and keeps the list control,
 * its editor boxes and favorites.ini in step. The constructor registers one step per command with
 * the form and listens for activation of a list row, which clears the editor and shows that row.
 * Edit and activation write a row number into txtID and remember that row's host in heldHost_, and
 * Update writes only while the two still agree. Each command that changes a favourite changes the
 * list row first, then the file, then clears the editor. The background commands load a picture
 * into the list and store its path in settings.ini.
 */
#include "app/favescommands.h"

#include "app/favorites.h"
#include "app/inputrules.h"
#include "app/picture.h"
#include "app/services.h"
#include "app/views.h"
#include "base/apperror.h"
#include "core/listfiles.h"
#include "core/listformat.h"
#include "core/msgwait.h"
#include "core/smallservices.h"
#include "core/wholenumber.h"

namespace app {

namespace {

constexpr wchar_t kNeedIpToAdd[] = L"Valid IP required to add a favorite!";
constexpr wchar_t kNeedPortToAdd[] = L"Valid port required to add a favorite!";
constexpr wchar_t kSelectToEdit[] = L"Server must be selected to ensure the right one is edited.";
constexpr wchar_t kSelectToEditTitle[] = L"Double Click The Server To Edit";
constexpr wchar_t kSelectToUpdate[] = L"To update, you must first select a favorite!";
constexpr wchar_t kErrorTitle[] = L"Error";
constexpr wchar_t kWasUpdated[] = L" was updated";
constexpr wchar_t kSuccessTitle[] = L"Success";
constexpr wchar_t kInvalidIp[] = L"Invalid IP";
constexpr wchar_t kInvalidPort[] = L"Invalid Port";
constexpr wchar_t kProblemAddingFavorite[] = L"Problem Adding Favorite";
constexpr wchar_t kAddedAsFavorite[] = L"Server was added as Favorite # ";
// After each add, the Add button stays disabled for this many milliseconds before it is enabled
// again.
constexpr int kAddPauseMilliseconds = 100;

using Text = std::wstring;
// Reads a box's current text through the form.
Text Of(HWND box) { return frmMain::Text(box); }

// A port box holds a number: whole or not, as the program reads numbers.
bool IsNumber(const Text& text) { return core::ToWholeNumber(text, -2147483648LL, 2147483647LL).has_value(); }

} // namespace

// Each command id gets one step, a call back into this object. The subscription is kept in
// onQuery_ for the object's lifetime.
FaveCommands::FaveCommands(frmMain& form) : settingsPath(core::AppFolder() + core::kSettingsFile), form_(form)
{
    form.setCommandSteps(cmd::FaveAdd, {[this] { AddFave(); }});
    form.setCommandSteps(cmd::FaveEdit, {[this] { EditFave(); }});
    form.setCommandSteps(cmd::FaveUpdate, {[this] { UpdateFave(); }});
    form.setCommandSteps(cmd::FaveEditorClear, {[this] { ClearFaveEditor(); }});
    form.setCommandSteps(cmd::FaveDelete, {[this] { DeleteFave(); }});
    form.setCommandSteps(cmd::FaveCurrentServer, {[this] { FavoriteCurrentServer(); }});
    form.setCommandSteps(cmd::FaveBackground, {[this] { SetBackground(); }});
    form.setCommandSteps(cmd::FaveNoPicture, {[this] { RemoveBackground(); }});
    onQuery_ = form.myFaves1.onQuery.listen([this](const std::wstring&) { myFaves1_Query(); });
}

// When the Favorites feature is installed, its path is used, so its save on unload and these
// commands write the same file. Otherwise the default file beside the program is used.
std::wstring FaveCommands::favoritesPath() const
{
    if (const Favorites* favorites = form_.feature<Favorites>())
        return favorites->path;
    return core::AppFolder() + core::kFavoritesFile;
}

std::wstring FaveCommands::editorHost() const { return Of(form_.txtIP2) + L":" + Of(form_.txtPort2); }

// txtID and heldHost_ always change together, so UpdateFave can tell whether the number in txtID
// still names the favourite the editor was filled from.
void FaveCommands::holdRow(int row, const std::wstring& host)
{
    frmMain::SetText(form_.txtID, std::to_wstring(row));
    heldHost_ = host;
}

// ---------------------------------------------------------------- editor

void FaveCommands::ClearFaveEditor()
{
    // Empties the info list and every editor box, and resets the game type to its undefined value.
    // Forgetting heldHost_ leaves no row for a later Update to trust.
    SendMessageW(form_.List1, LB_RESETCONTENT, 0, 0);
    for (HWND box : {form_.txtIP2, form_.txtPort2, form_.txtServerName})
        frmMain::SetText(box, L"");
    frmMain::SetText(form_.cmbGameType, kGameTypeUndefined);
    frmMain::SetText(form_.txtPass, L"");
    frmMain::SetText(form_.txtID, L"");
    heldHost_.reset();
    // After a clear, Update is enabled and the Clear button is disabled.
    form_.cmdMenu[cmd::FaveUpdate].Enabled(true);
    form_.cmdMenu[cmd::FaveEditorClear].Enabled(false);
}

void FaveCommands::ShowSelectedFave()
{
    SendMessageW(form_.List1, LB_RESETCONTENT, 0, 0);
    // Row numbers start at 1, and 0 means nothing is selected, so the info list is left empty.
    const int selected = form_.myFaves1.Selected();
    if (selected == 0)
        return;
    const FavesList::Row row = form_.myFaves1.GetData(selected);
    SendMessageW(form_.List1, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& line : FaveInfoLines(row.title, row.hostName, row.gameType, row.passWord))
        SendMessageW(form_.List1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // txtIP shows the activated favourite's host, and txtID and heldHost_ now name that row.
    frmMain::SetText(form_.txtIP, row.hostName);
    holdRow(selected, row.hostName);
    form_.cmdMenu[cmd::FaveUpdate].Enabled(true);
}

void FaveCommands::myFaves1_Query()
{
    // Clearing first drops whatever a previous Edit left in the boxes before the activated row is
    // shown.
    ClearFaveEditor();
    ShowSelectedFave();
}

// ---------------------------------------------------------------- commands

void FaveCommands::AddFave()
{
    // The IP must be a dotted address and the port must read as a whole number in the 32-bit
    // signed range. Either failure shows a popup and changes nothing.
    const Text host = editorHost();
    if (!core::IsDottedAddress(Of(form_.txtIP2))) {
        ShowPopup(kNeedIpToAdd, L"");
        return;
    }
    if (!IsNumber(Of(form_.txtPort2))) {
        ShowPopup(kNeedPortToAdd, L"");
        return;
    }
    // An empty name falls back to the "address:port" host, and an empty game type falls back to
    // the undefined value. The boxes are filled so that the list and the file get the same texts.
    if (Of(form_.txtServerName).empty())
        frmMain::SetText(form_.txtServerName, host);
    if (Of(form_.cmbGameType).empty())
        frmMain::SetText(form_.cmbGameType, kGameTypeUndefined);
    form_.myFaves1.AddItem(Of(form_.cmbGameType), Of(form_.txtPass), host, Of(form_.txtServerName));
    // The file entry also takes txtID as it stands, which is empty unless an Edit or an activation
    // filled it.
    core::AddFaveFromEditor(favoritesPath(), {Of(form_.txtID), Of(form_.txtServerName), Of(form_.txtIP2),
                                              Of(form_.txtPort2), Of(form_.cmbGameType), Of(form_.txtPass)});
    ClearFaveEditor();
    form_.cmdMenu[cmd::FaveAdd].Enabled(false);
    core::MsgWait(kAddPauseMilliseconds);
    form_.cmdMenu[cmd::FaveAdd].Enabled(true);
}

void FaveCommands::EditFave()
{
    // Without a selected row, a popup asks for one to be picked before editing.
    const int selected = form_.myFaves1.Selected();
    if (selected < 1) {
        ShowPopup(kSelectToEdit, kSelectToEditTitle);
        return;
    }
    const FavesList::Row row = form_.myFaves1.GetData(selected);
    ClearFaveEditor();
    // The info list shows the editing line prefix with the row number, for example the prefix
    // followed by "3" for row 3.
    const std::wstring editing = kEditingLinePrefix + std::to_wstring(selected);
    SendMessageW(form_.List1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(editing.c_str()));
    // An empty game type is shown as the undefined value.
    frmMain::SetText(form_.cmbGameType, row.gameType.empty() ? kGameTypeUndefined : row.gameType.c_str());
    frmMain::SetText(form_.txtServerName, row.title);
    frmMain::SetText(form_.txtPass, row.passWord);
    // Both address boxes split the host into address and port.
    frmMain::SetText(form_.txtIP2, row.hostName);
    frmMain::SetText(form_.txtIP, row.hostName);
    holdRow(selected, row.hostName);
}

void FaveCommands::UpdateFave()
{
    const Text host = editorHost();
    FavesList& list = form_.myFaves1;
    // Both a missing selection and a stale target show the same popup.
    if (list.Selected() < 1) {
        ShowPopup(kSelectToUpdate, kErrorTitle);
        return;
    }
    // Rows removed or moved by the list itself are not reported here: write only when row
    // txtID still holds the favourite that filled the box.
    const UpdateTarget target = FaveUpdateTarget(Of(form_.txtID), heldHost_, [&list](int n) -> std::optional<Text> {
        if (n > list.ListCount())
            return std::nullopt;
        return list.GetData(n).hostName;
    });
    // A txtID that is not a number raises numbered error 13, which reaches the command's error
    // trap.
    if (target.kind == UpdateTarget::NotANumber)
        throw base::AppError(13, L"Type mismatch");
    if (target.kind == UpdateTarget::Stale) {
        ShowPopup(kSelectToUpdate, kErrorTitle);
        return;
    }
    // The target row is selected again before the refreshes, so the highlighted row is the one
    // being written.
    if (list.Selected() != target.row)
        list.Selected(target.row);
    const int row = target.row;
    // Every field of the row is refreshed from the editor, and any failure there raises an
    // AppError before the file is touched.
    list.RefreshHost(host, row);
    list.RefreshTitle(Of(form_.txtServerName), row);
    list.RefreshPassword(Of(form_.txtPass), row);
    list.RefreshGameType(Of(form_.cmbGameType), row);
    InvalidateRect(form_.List1, nullptr, TRUE);
    // The file entry is keyed by the target row number, not by the text in txtID.
    core::UpdateFaveFromEditor(favoritesPath(), {std::to_wstring(row), Of(form_.txtServerName), Of(form_.txtIP2),
                                                 Of(form_.txtPort2), Of(form_.cmbGameType), Of(form_.txtPass)});
    // The updated row is shown in the info list before the success popup, and the editor is
    // cleared after it.
    ShowSelectedFave();
    ShowPopup(host + kWasUpdated, kSuccessTitle);
    ClearFaveEditor();
}

void FaveCommands::DeleteFave()
{
    const int selected = form_.myFaves1.Selected();
    // A row is removed only when the selection names an existing row. The whole list is saved
    // either way, so the file always matches what the list shows.
    if (selected >= 1 && selected <= form_.myFaves1.ListCount())
        form_.myFaves1.Remove(selected);
    app::saveFaves(form_.myFaves1, favoritesPath());
    ClearFaveEditor();
}

void FaveCommands::FavoriteCurrentServer()
{
    // Reads the current game panel's address and port, not the editor's, and applies the same
    // checks as Add.
    const Text address = Of(form_.txtIP);
    const Text port = Of(form_.txtPort);
    if (!core::IsDottedAddress(address)) {
        ShowPopup(kInvalidIp, kProblemAddingFavorite);
        return;
    }
    if (!IsNumber(port)) {
        ShowPopup(kInvalidPort, kProblemAddingFavorite);
        return;
    }
    const Text host = address + L":" + port;
    // A host already in the list shows a popup through the callback and adds nothing.
    if (IsAlreadyFavorite(form_.myFaves1, host, [](const Text& message, const Text& title) { ShowPopup(message, title); }))
        return;
    // The new favourite takes lblData as its title and an undefined game type with no password.
    form_.myFaves1.AddItem(kGameTypeUndefined, L"", host, Of(form_.lblData));
    core::AddFaveFromQuickConnect(favoritesPath(), address, port);
    // The number shown is the row count after adding.
    ShowPopMsg(kAddedAsFavorite + std::to_wstring(form_.myFaves1.ListCount()));
}

bool FaveCommands::LoadBackground(const std::wstring& path)
{
    try {
        // Any exception, whether from loading or from the list, gives false. The picture is also
        // refused when the list control was never created, or when the control returns non-zero.
        const Bitmap picture = LoadPicture(path);
        return form_.myFaves1.created() && form_.myFaves1->BackgroundPicture(picture.get()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

void FaveCommands::SetBackground()
{
    // Every step is skipped silently when it fails.
    std::wstring chosen;
    try {
        // A dialog that throws ends the command quietly, and an empty result (nothing chosen) ends
        // it too.
        chosen = form_.cd.ShowOpen(kBackgroundDialogTitle, kBackgroundDialogFilter);
    } catch (const std::exception&) {
        return;
    }
    if (chosen.empty())
        return;
    // The path is kept only for a picture the list now shows, so the next start shows it too.
    if (LoadBackground(chosen) && core::PathExists(settingsPath))
        core::WriteIni(settingsPath, core::kFavesPicSection, core::inikey::picture, chosen);
}

void FaveCommands::RemoveBackground()
{
    // Clears the picture when the list exists, and stores an empty path so the next start loads no
    // picture.
    if (form_.myFaves1.created())
        form_.myFaves1->BackgroundPicture(nullptr);
    if (core::PathExists(settingsPath))
        core::WriteIni(settingsPath, core::kFavesPicSection, core::inikey::picture, L"");
}

void InstallFaveCommands(frmMain& form)
{
    // The form takes ownership of the commands object, which must live as long as the steps and
    // the subscription that point back into it.
    form.addFeature(std::make_unique<FaveCommands>(form));
}

} // namespace app
