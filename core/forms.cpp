#include "core/forms.h"

#include <algorithm>

namespace core {

namespace {
std::vector<Form*>& Loaded()
{
    static std::vector<Form*> forms;
    return forms;
}
} // namespace

void RegisterForm(Form* form)
{
    auto& forms = Loaded();
    if (std::find(forms.begin(), forms.end(), form) == forms.end())
        forms.push_back(form);
}

void UnregisterForm(Form* form) { std::erase(Loaded(), form); }

std::vector<Form*> LoadedForms() { return Loaded(); }

// Unloading one window may unload others (the main window unloads everything), so each
// step re-checks that the window is still loaded before touching it.
template <typename OnFailure>
static void UnloadEach(OnFailure onFailure)
{
    for (Form* form : LoadedForms()) {
        const auto& now = Loaded();
        if (std::find(now.begin(), now.end(), form) == now.end())
            continue;
        try {
            UnregisterForm(form);
            form->unloadForm();
        } catch (...) {
            onFailure();
        }
    }
}

void UnloadAllForms2()
{
    UnloadEach([] {});
}

void UnloadAllForms()
{
    UnloadEach([] { throw; });
}

} // namespace core
