// What a custom control needs of the window that holds it (its container).
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/properties.h"

namespace controls {

struct Ambient {
    void* container = nullptr;   // the container's window (HWND)
    std::wstring displayName;    // the name the container gives the control, e.g. L"cmdMenu"
    uint32_t backColor = 0x8000000F;
    FontDesc font{L"Tahoma", 8.25};
    bool userMode = true;        // false only in a design tool: design-time messages show then
    bool displayAsDefault = false;
};

} // namespace controls
