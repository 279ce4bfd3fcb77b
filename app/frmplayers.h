// The player-search window: the players whose names hold the searched text, each with the
// server he was found on, as a list refresh finds them. Clicking a row makes its server
// the current one and queries it; "Show Player" queries it and closes the window.
#pragma once

#include "app/controls.h"
#include "core/forms.h"
#include "platform/window/handles.h"

#include <windows.h>

#include <functional>
#include <string>

namespace app {

inline constexpr wchar_t kPlayerSearchCaption[] = L"      Torvane - Player Search";
inline constexpr wchar_t kSearchforUndefined[] = L"Undefined";
inline constexpr wchar_t kNotQuerying[] = L"Not querying servers.";
inline constexpr wchar_t kNoPlayersFound[] = L"No players were found.";
inline constexpr wchar_t kSelectServerFirst[] = L"Select the server to join first. Multiple players were found!";

// What the player-search window asks of the main window.
struct PlayersWindowHost {
    // The text of the player-search box.
    std::function<std::wstring()> searchText;
    // The text colour of the main window's buttons.
    std::function<uint32_t()> buttonTextColour;
    // Puts a whole server ("address:port") into the query boxes.
    std::function<void(const std::wstring& server)> setServer;
    // Queries the current server.
    std::function<void()> query;
    // The toast.
    std::function<void(const std::wstring&)> showNotice;
};

class frmPlayers : public core::Form {
public:
    explicit frmPlayers(PlayersWindowHost host);
    ~frmPlayers() override;
    frmPlayers(const frmPlayers&) = delete;
    frmPlayers& operator=(const frmPlayers&) = delete;

    bool Load();
    bool Loaded() const { return hwnd_ != nullptr; }
    HWND hwnd() const { return hwnd_; }
    bool Visible() const;
    void Show();
    void unloadForm() override;

    void Form_Load();
    void lstPlayers_Click();
    void cmdMenu_Click(int Index);

    // The list refresh's side.
    void AddPlayer(const std::wstring& entry);
    void Clear();
    void SetSearchFor(const std::wstring& text);
    void SetStatus(const std::wstring& text);
    void SetCaption(const std::wstring& text);

    HWND lblTitle = nullptr, lblTabC = nullptr, lblSearch = nullptr, lblSearchfor = nullptr, lblStatus = nullptr;
    HWND lstPlayers = nullptr;
    ButtonArray<1> cmdMenu;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l);
    void createControls();

    PlayersWindowHost host_;
    HWND hwnd_ = nullptr;
    Panel back_;
    winhandle::Font font_, headingFont_;
    bool unloading_ = false;
};

} // namespace app
