// frmPopup: the hidden relay between the browser and the popup component. Its controls hold
// a balloon's parameters; Command3 creates "Popup.DisplayMsg", raises the balloon and waits
// for that balloon's own answer while window messages keep flowing.
#pragma once

#include "ui/popuprelay.h"

#include <windows.h>
#include <oaidl.h>

#include <functional>

namespace ui {

class frmPopup {
public:
    // The relay, loaded while at least one ShowPopup runs (a balloon raised inside another's
    // wait shares it); each load starts from the controls' first values.
    static frmPopup& instance();
    static bool loaded();

    RelayControls controls;

    // Raises the balloon the controls describe and returns once it has answered, gone away,
    // or had a fair time past its auto-close. When the component cannot be created or called
    // the message goes to the toast instead.
    void Command3_Click();

    // The host's side of the answer protocol, for one balloon's answer.
    static void MsgBack(BalloonAnswer& answer, const std::wstring& Message);
    static void InputBack(BalloonAnswer& answer, const std::wstring& Message);

private:
    friend class RelayLease;
    frmPopup() = default;
};

// Holds the relay loaded for its lifetime; the last one to go unloads it.
class RelayLease {
public:
    RelayLease();
    ~RelayLease();
    RelayLease(const RelayLease&) = delete;
    RelayLease& operator=(const RelayLease&) = delete;
    frmPopup& form() { return frmPopup::instance(); }
};

// Tests give their own component maker; an empty function brings back the real one.
using PopupComponentFactory = std::function<IDispatch*()>;
void SetPopupComponentFactory(PopupComponentFactory factory);

} // namespace ui
