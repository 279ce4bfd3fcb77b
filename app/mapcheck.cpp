#include "app/mapcheck.h"

#include "app/controls.h"
#include "core/listfiles.h"
#include "core/mapfiles.h"
#include "launch/tools.h"

namespace app {

MapCheck::MapCheck(frmMain& form) : form_(form)
{
    mirror.setMap = [this](const std::wstring& map) { standInMap_ = map; };
    mirror.map = [this] { return standInMap_; };
    mirror.cancelIt = [this] { standInMap_.clear(); };
    mirror.visible = [] { return false; };
    mirror.show = [] {};
    mirror.hide = [] {};
    mirror.setFocus = [] {};
    mirror.reloadMirrors = [] {};
    // The event gives a bare map name, and the check expects ".map" added to it.
    onDetailMap_ = form_.events().detailMap.listen([this](const std::wstring& map) { CheckMapInstalled(map + L".map"); });
    form_.setCommandSteps(cmd::DownloadMap, {[this] { DownloadMap(); }});
}

void MapCheck::CheckMapInstalled(const std::wstring& mapFileName)
{
    // The mirror's map is emptied first, so an unknown map leaves none set.
    mirror.setMap(L"");
    const launch::MapCheckPlan plan =
        launch::PlanMapCheck(frmMain::Text(form_.lblText[6]), frmMain::Text(form_.txtHaloPath), mapFileName);
    HWND status = form_.lblText2[11];
    if (!plan.mapKnown) {
        form_.cmdMenu[cmd::DownloadMap].Enabled(false);
        if (plan.nameRefused) {
            frmMain::SetText(status, launch::kMapStatusDesign);
            SetControlBackColor(status, RGB(0, 0, 0));
            InvalidateRect(status, nullptr, TRUE);
        }
        return;
    }
    mirror.setMap(plan.mapLabel);
    if (!plan.installedPath)
        return;
    // An installed map disables the download and cancels the mirror's download; a missing one
    // enables it and colours the status red.
    if (core::PathExists(*plan.installedPath)) {
        form_.cmdMenu[cmd::DownloadMap].Enabled(false);
        frmMain::SetText(status, launch::kMapInstalled);
        SetControlBackColor(status, RGB(0, 0, 0));
        mirror.cancelIt();
    } else {
        form_.cmdMenu[cmd::DownloadMap].Enabled(true);
        frmMain::SetText(status, launch::kMapNotInstalled);
        SetControlBackColor(status, RGB(255, 0, 0));
    }
    InvalidateRect(status, nullptr, TRUE);
}

bool MapCheck::MapFileExists(const std::wstring& fileName) const
{
    return core::MapFileExists(frmMain::Text(form_.txtHaloPath), fileName);
}

void MapCheck::DownloadMap()
{
    // Hiding, reloading and then showing brings the window back with its list read again.
    mirror.hide();
    mirror.reloadMirrors();
    mirror.show();
}

void InstallMapCheck(frmMain& form) { form.addFeature(std::make_unique<MapCheck>(form)); }

} // namespace app
