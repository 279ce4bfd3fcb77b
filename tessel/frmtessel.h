// frmTessel: Tessel's one window. It shows whether the game and the archiver were found,
// and takes a map file or an archive dropped from the shell: a map moves into the game's
// maps folder, a zip or rar archive goes to the archiver to be extracted there.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace tessel {

// The hives Tessel reads: the real ones, or keys of a test's own standing in for them.
struct TesselHives {
    HKEY user = HKEY_CURRENT_USER;
    HKEY machine = HKEY_LOCAL_MACHINE;
};

class frmTessel {
public:
    explicit frmTessel(TesselHives hives = {});
    ~frmTessel();
    frmTessel(const frmTessel&) = delete;
    frmTessel& operator=(const frmTessel&) = delete;

    // Creates the window, runs the load (the registry look-ups) and shows it.
    void Show(int showCommand = SW_SHOWNORMAL);
    HWND hWnd() const { return window_; }
    // Ends the message loop when the window closes (the program's one window).
    bool quitOnClose = false;

    // The labels whose captions change.
    HWND lblCE = nullptr;
    HWND lblZip = nullptr;
    HWND lblFile = nullptr;

    // The drop: the dropped file paths, in order.
    void Form_OLEDragDrop(const std::vector<std::wstring>& files);

    // State found at load.
    const std::wstring& gameFolder() const { return gameFolder_; }
    const std::wstring& mapsFolder() const { return mapsFolder_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void createControls();
    void Form_Load();
    void paint(HDC dc);
    void setCaption(HWND label, const std::wstring& text);
    void message(const std::wstring& text);
    void moveMap(const std::wstring& path);
    void runWinZip(const std::wstring& archive);
    bool gameFound() const { return !mapsFolder_.empty(); }

    TesselHives hives_;
    HWND window_ = nullptr;
    std::wstring winZipFolder_;
    std::wstring gameFolder_;
    std::wstring mapsFolder_;
    struct Resources;
    std::unique_ptr<Resources> resources_;
};

} // namespace tessel
