#include "platform/window/subclass.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace window {

namespace {

struct Hook {
    SubclassProc proc;
    UINT_PTR id;
    DWORD_PTR data;
    bool removed;
};

// The hooks of one window in the order they were set; a message runs them from the last.
// Hooks taken off while a message is inside the chain are only marked, so the places of
// the others never move under a running hook.
struct Chain {
    WNDPROC original = nullptr;
    std::vector<Hook> hooks;
    size_t next = 0; // DefSubclass runs hooks[next - 1]; 0: the original procedure
    int running = 0; // messages of this window inside the chain (they nest)
    bool destroyed = false;
};

thread_local std::unordered_map<HWND, std::unique_ptr<Chain>> t_chains;

Chain* Find(HWND window)
{
    const auto found = t_chains.find(window);
    return found == t_chains.end() ? nullptr : found->second.get();
}

bool AnyHook(const Chain& chain)
{
    for (const Hook& hook : chain.hooks)
        if (!hook.removed)
            return true;
    return false;
}

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM w, LPARAM l);

// Puts the window's own procedure back once nothing of the chain runs or is left; a
// procedure set over ours since keeps calling ours, which then passes everything on.
void Settle(HWND window, Chain& chain, bool destroyed)
{
    if (chain.running)
        return;
    std::erase_if(chain.hooks, [](const Hook& hook) { return hook.removed; });
    if (!destroyed && !chain.hooks.empty())
        return;
    if (!destroyed) {
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) != ChainProc)
            return;
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain.original));
    }
    t_chains.erase(window);
}

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    Chain* chain = Find(window);
    if (!chain)
        return DefWindowProcW(window, message, w, l);
    const size_t saved = chain->next;
    chain->next = chain->hooks.size();
    ++chain->running;
    const LRESULT result = DefSubclass(window, message, w, l);
    --chain->running;
    chain->next = saved;
    // The window may be destroyed from inside one of its own messages: the chain goes once
    // the outermost message is through.
    chain->destroyed = chain->destroyed || message == WM_NCDESTROY;
    if (chain->destroyed || !AnyHook(*chain))
        Settle(window, *chain, chain->destroyed);
    return result;
}

} // namespace

bool SetSubclass(HWND window, SubclassProc proc, UINT_PTR id, DWORD_PTR data)
{
    if (!window || !proc || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return false;
    Chain* chain = Find(window);
    if (!chain) {
        auto created = std::make_unique<Chain>();
        created->original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChainProc)));
        if (!created->original)
            return false;
        chain = created.get();
        t_chains[window] = std::move(created);
    }
    for (Hook& hook : chain->hooks) {
        if (!hook.removed && hook.proc == proc && hook.id == id) {
            hook.data = data;
            return true;
        }
    }
    chain->hooks.push_back({proc, id, data, false});
    return true;
}

bool RemoveSubclass(HWND window, SubclassProc proc, UINT_PTR id)
{
    Chain* chain = Find(window);
    if (!chain)
        return false;
    for (Hook& hook : chain->hooks) {
        if (!hook.removed && hook.proc == proc && hook.id == id) {
            hook.removed = true;
            Settle(window, *chain, false);
            return true;
        }
    }
    return false;
}

LRESULT DefSubclass(HWND window, UINT message, WPARAM w, LPARAM l)
{
    Chain* chain = Find(window);
    if (!chain)
        return DefWindowProcW(window, message, w, l);
    const size_t at = chain->next;
    size_t i = at;
    while (i > 0 && chain->hooks[i - 1].removed)
        --i;
    if (i == 0)
        return CallWindowProcW(chain->original, window, message, w, l);
    const Hook hook = chain->hooks[i - 1];
    chain->next = i - 1;
    const LRESULT result = hook.proc(window, message, w, l, hook.id, hook.data);
    chain->next = at; // the chain stays while a message runs in it
    return result;
}

} // namespace window
