/*
 * Wraps one Pinboard.dll list control. Each call goes through api(), which fails as an AppError
 * when no control exists, and through Check, which turns a non-zero result into an AppError
 * carrying the control's own description. Row numbers are clamped to 16 bits before they reach the
 * control. The control's events arrive through the overridden sink methods and are raised to
 * listeners inside a trap, so no exception unwinds into the control.
 */
#include "app/faveslist.h"

#include <limits>

// The numbered error type moves to the base layer; either place serves.
#if __has_include("base/apperror.h")
#include "base/apperror.h"
using AppError = base::AppError;
#else
#include "core/apperror.h"
using AppError = core::AppError;
#endif

namespace app {

namespace {

// Handlers trap their own errors; nothing may unwind into the control.
template <typename F>
void Shielded(F&& raise)
{
    // Catches everything, including non-standard exceptions, because a handler's failure must not
    // cross back into the list control.
    try {
        raise();
    } catch (...) {
    }
}

} // namespace

FavesList::~FavesList()
{
    // The sink is detached before the window is destroyed, so no event reaches this object while
    // the control is torn down. The control is released last.
    if (list_) {
        list_->SetEventSink(nullptr);
        if (HWND window = list_->hWnd())
            DestroyWindow(window);
        list_->Release();
    }
}

namespace {
bool g_failCreation = false;
} // namespace

void FavesList::create(HWND parent, int left, int top, int width, int height, int id)
{
    pinboard::_myFaves* created = nullptr;
    // While the testing flag is set, creation fails with result 7 without calling the DLL.
    long result = g_failCreation ? 7 : CreateMyFaves(parent, left, top, width, height, id, this, &created);
    // A zero result with no control still fails, as error 51. A non-zero result is passed through
    // as the error number.
    if (result != 0 || !created)
        throw AppError(result ? result : 51, L"The list control could not be created");
    // An existing control is replaced only after the new one exists. The old one is unsinked and
    // released first.
    if (list_) {
        list_->SetEventSink(nullptr);
        list_->Release();
    }
    list_ = created;
}

HWND FavesList::hwnd() const { return list_ ? list_->hWnd() : nullptr; }

pinboard::_myFaves& FavesList::api() const
{
    // Without a control, every command fails as error 91, while ListCount and Selected answer 0
    // instead.
    if (!list_)
        throw AppError(91, L"Object variable or With block variable not set");
    return *list_;
}

void FavesList::Check(long result) const
{
    // Only called through api(), so list_ is set when the description is read.
    if (result != 0)
        throw AppError(result, list_->ErrorDescription());
}

int16_t FavesList::Index(int index)
{
    // Beyond 16 bits no row exists: such a number reads as one that names no row.
    if (index > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (index < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(index);
}

void FavesList::AddItem(const std::wstring& gameType, const std::wstring& passWord, const std::wstring& hostName,
                        const std::wstring& serverName)
{
    Check(api().AddItem(gameType.c_str(), passWord.c_str(), hostName.c_str(), serverName.c_str()));
}

void FavesList::Clear() { Check(api().Clear()); }
void FavesList::Remove(int index) { Check(api().Remove(Index(index))); }
void FavesList::RefreshTitle(const std::wstring& title, int index) { Check(api().RefreshTitle(title.c_str(), Index(index))); }
void FavesList::RefreshPassword(const std::wstring& passWord, int index)
{
    Check(api().RefreshPassword(passWord.c_str(), Index(index)));
}
void FavesList::RefreshHost(const std::wstring& newHost, int index)
{
    Check(api().RefreshHost(newHost.c_str(), Index(index)));
}
void FavesList::RefreshGameType(const std::wstring& newGameType, int index)
{
    Check(api().RefreshGameType(newGameType.c_str(), Index(index)));
}

FavesList::Row FavesList::GetData(int index)
{
    Check(api().GetData(Index(index)));
    // GetData leaves the row in the control's g fields, which are copied out only after Check
    // succeeds.
    return {list_->gGameType(), list_->gPassWord(), list_->gTitle(), list_->gHostName()};
}

int FavesList::ListCount() const { return list_ ? list_->ListCount() : 0; }
int FavesList::Selected() const { return list_ ? list_->Selected() : 0; }
void FavesList::Selected(int row) { api().Selected(Index(row)); }

void FavesList::Query(const wchar_t* HostName)
{
    // A null text is raised as an empty string.
    std::wstring gameType = HostName ? HostName : L"";
    Shielded([&] { onQuery.raise(gameType); });
}
void FavesList::ReQuery() { Shielded([&] { onReQuery.raise(); }); }
void FavesList::OLEDragDrop(IDataObject* Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    Shielded([&] { onOLEDragDrop.raise(Data, Effect, Button, Shift, X, Y); });
}
void FavesList::ShowMenu() { Shielded([&] { onShowMenu.raise(); }); }
void FavesList::DurationChange(int32_t& NewDuration) { Shielded([&] { onDurationChange.raise(NewDuration); }); }

namespace faveslist_testing {
void FailCreation(bool fail) { g_failCreation = fail; }
} // namespace faveslist_testing

} // namespace app
