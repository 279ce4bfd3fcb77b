// The detail query of the server in the query boxes ("Query", the re-query, "clear").
#pragma once

#include "app/celltips.h"
#include "app/frmMain.h"
#include "core/serveraddress.h"
#include "platform/winsock/winsock.h"

#include <initializer_list>
#include <string>

namespace app {

class DetailQuery : public Feature {
public:
    explicit DetailQuery(frmMain& form);

    void QueryCurrentServer();
    void wsHaloData_DataArrival(long bytesTotal);

    winsock::Socket wsHaloData{winsock::Protocol::Udp};
    core::DetailReplyGate detailGate;
    // The value cells of the settings, game and vehicle lists.
    ValueCellTips settingsTips, gameTips, vehicleTips;

private:
    frmMain& form_;
    bool balloonOpen_ = false;
};

void InstallDetailQuery(frmMain& form);

// Adds a row to one of the detail lists: `text` in the first column, with the list's picture
// `image` (none when negative), and `subItems` in the next columns.
void AddListItem(HWND list, const std::wstring& text, int image, std::initializer_list<std::wstring> subItems);

} // namespace app
