// The main window's and the buddies window's side of the list control of Pinboard.dll: owns
// one control, turns its numbered errors into AppError (so a command's error trap shows
// them as any other failure), gives its texts as std::wstring, and passes its events on to
// any number of listeners.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/event.h"
#include "pinboard/pinboard.h"

namespace app {

class FavesList : private pinboard::__myFaves {
public:
    FavesList() = default;
    ~FavesList();
    FavesList(const FavesList&) = delete;
    FavesList& operator=(const FavesList&) = delete;

    // Creates the control as a child of `parent` (pixels). AppError when it cannot.
    void create(HWND parent, int left, int top, int width, int height, int id);
    bool created() const { return list_ != nullptr; }
    HWND hwnd() const;
    // Every other member and field of the control.
    pinboard::_myFaves* operator->() const { return list_; }

    void AddItem(const std::wstring& gameType, const std::wstring& passWord, const std::wstring& hostName,
                 const std::wstring& serverName);
    void Clear();
    void Remove(int index);
    void RefreshTitle(const std::wstring& title, int index);
    void RefreshPassword(const std::wstring& passWord, int index);
    void RefreshHost(const std::wstring& newHost, int index);
    void RefreshGameType(const std::wstring& newGameType, int index);

    // One row's fields, as `GetData` leaves them in gGameType, gPassWord, gTitle, gHostName.
    struct Row {
        std::wstring gameType, passWord, title, hostName;
    };
    Row GetData(int index);
    int ListCount() const;
    int Selected() const;
    void Selected(int row);

    // The control's events.
    core::Event<const std::wstring&> onQuery; // the row's game type
    core::Event<> onReQuery;
    core::Event<IDataObject*, int32_t&, int16_t&, int16_t&, float&, float&> onOLEDragDrop;
    core::Event<> onShowMenu;
    core::Event<int32_t&> onDurationChange;

private:
    pinboard::_myFaves& api() const;
    void Check(long result) const;
    static int16_t Index(int index);
    void Query(const wchar_t* HostName) override;
    void ReQuery() override;
    void OLEDragDrop(IDataObject* Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y) override;
    void ShowMenu() override;
    void DurationChange(int32_t& NewDuration) override;

    pinboard::_myFaves* list_ = nullptr;
};

namespace faveslist_testing {
// While set, creating a list control fails as when Pinboard.dll cannot make one.
void FailCreation(bool fail);
} // namespace faveslist_testing

} // namespace app
