#include "ui/modpopups.h"

#include "core/msgwait.h"
#include "ui/frmpopup.h"

namespace ui::modPopups {

void ShowPopup(const std::wstring& message, const std::wstring& title, std::int16_t, std::int16_t)
{
    RelayLease relay;
    frmPopup& form = relay.form();
    FillForShowPopup(form.controls, message, title);
    form.Command3_Click();
    // What the balloon left queued runs before the relay goes.
    core::DispatchPendingNow();
}

} // namespace ui::modPopups
