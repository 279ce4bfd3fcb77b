// The settings view's options: the launch options, the server list's filter, the mIRC switch
// and channel, the video option, the tab a query shows and the splash switches. Each control
// stores its setting the moment it changes; the hints of the options and of the channel box.
#pragma once

#include "app/frmMain.h"
#include "core/event.h"
#include "platform/window/handles.h"

#include <string>

namespace app {

inline constexpr wchar_t kMircChannelHint[] = L"Enable mIRC message to type channel name!";
inline constexpr wchar_t kNotImplemented[] = L"This feature has not been implemented.";

class OptionsTab final : public Feature {
public:
    explicit OptionsTab(frmMain& form);
    ~OptionsTab() override;

    void chkOptions_Click(int Index);
    void mircChan_Change();
    void cmbVid_Click();
    void cmbShowTab_Click();
    void chkSplash_Click();
    void chkOldSplash_Click();

    // Sets a check box from code; when its state changes, its click handling runs as a
    // user's click would.
    void SetCheck(HWND box, bool ticked);
    static bool Ticked(HWND box);

    // The list filter over every row of the grid, by the state of its option box.
    void ApplyServerFilter();
    // The hint shown over a control ("" when it has none). The channel box's hint lives on
    // its panel, so it also shows while the box is disabled.
    std::wstring hintOf(HWND control) const;
    HWND hintWindow() const { return tips_; }

private:
    void onControl(HWND control, int code);
    void filterArrivingRow(int gridRow);
    void showCount();
    void setChannelHint(const std::wstring& text);

    frmMain& form_;
    HWND tips_ = nullptr;
    core::Subscription onControl_, onRow_;
};

void InstallOptionsTab(frmMain& form);

} // namespace app
