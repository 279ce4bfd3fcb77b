// The program's loaded windows, so they can all be unloaded together at exit.
#pragma once

#include <vector>

namespace core {

// A window that takes part in the program-wide unload.
class Form {
public:
    virtual ~Form() = default;
    // Runs the window's own unload handling and destroys it. May throw.
    virtual void unloadForm() = 0;
};

// Windows register when they load and leave when they unload.
void RegisterForm(Form* form);
void UnregisterForm(Form* form);
std::vector<Form*> LoadedForms();

// Unloads every loaded window, ignoring failures and going on with the next.
void UnloadAllForms2();
// Unloads every loaded window; the first failure ends the walk and reaches the caller.
void UnloadAllForms();

} // namespace core
