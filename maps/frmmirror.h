// frmMirror: the window that fetches a map the player lacks. It shows the map, the mirror
// list (each row a mirror URL carrying its web-site address), a message line and the
// download panel; selecting a mirror searches its index page, downloads the archive into
// "temp" beside the program and unpacks it into the game's maps folder.
//
// Its long calls (the message line, the search, the transfer) keep window messages flowing,
// so the window may be closed while they run below. Closing hides it and cancels what runs;
// the window itself is destroyed only once every call running on it has returned. After
// each wait the calls check that their window is still the open one and otherwise unwind;
// events of a closed window are dropped.
#pragma once

#include "core/forms.h"
#include "imagebutton/rbbuttons.h"
#include "maps/download.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace maps {

class cUnzip;
class frmMaps;

// What the window needs of the program around it.
class MirrorHost {
public:
    virtual ~MirrorHost() = default;
    // The program's folder (no trailing backslash): mirrors.ini and the "temp" folder.
    virtual std::wstring programFolder() = 0;
    // The game folder as the main window shows it ("Not Found" when none is known).
    virtual std::wstring gameFolder() = 0;
    // The map name of the last queried server ("[...]" when none was queried).
    virtual std::wstring serverMapName() = 0;
    // The installed-map check (it writes lblMap and may call cancelIt).
    virtual void CheckMapInstalled(const std::wstring& mapFileName) = 0;
    // The balloon (returns once it has closed) and the toast.
    virtual void ShowPopup(const std::wstring& message, const std::wstring& title) = 0;
    virtual void ShowPopMsg(const std::wstring& message) = 0;
    // Opens a web site with the shell.
    virtual void OpenWebSite(const std::wstring& address, HWND owner) = 0;
    // The program's modal input box; Cancel answers the empty text.
    virtual std::wstring InputBox(const std::wstring& prompt, const std::wstring& title,
                                  const std::wstring& defaultText, HWND owner) = 0;
};

// One row of the mirror list.
struct MirrorRow {
    std::wstring url;  // ends in "/"
    std::wstring site; // the mirror's web site, empty when none is known
    bool operator==(const MirrorRow&) const = default;
};

class frmMirror : public core::Form {
public:
    explicit frmMirror(MirrorHost& host);
    ~frmMirror() override;
    frmMirror(const frmMirror&) = delete;
    frmMirror& operator=(const frmMirror&) = delete;

    // Client area in pixels (6840 x 6375 twips).
    static constexpr int kClientWidth = 456, kClientHeight = 425;

    // Loading, showing, closing.
    bool Load(); // creates the window hidden and runs its load; true when it is open
    bool loaded() const { return hwnd_ != nullptr && !closing_; }
    HWND hwnd() const { return hwnd_; }
    void Show();
    void Hide();
    bool Visible() const;
    // Runs the unload and closes the window (destroyed once no call runs on it).
    void Unload();
    void unloadForm() override { Unload(); }

    // The map to fetch. Setting it loads the window.
    std::wstring lblMap() const;
    void lblMap(const std::wstring& name);

    // The mirror list. Touching it loads the window.
    void LoadMirrors(const std::wstring& path); // appends every mirror of the file
    void AddItem(const std::wstring& url, const std::wstring& site = {});
    void Clear();
    int ListCount() const { return static_cast<int>(rows_.size()); }
    int ListIndex() const { return selected_; }
    // Selects a row (-1 for none); a change runs the selection handler.
    void ListIndex(int index);
    std::wstring Text() const; // the selected row's URL, empty when none is selected
    const std::vector<MirrorRow>& rows() const { return rows_; }

    // Public methods.
    void cancelIt();
    bool unzipMap();
    void downloadMap2(const std::wstring& someMap);
    void downloadMap();
    void findMap(const std::wstring& someMap, const std::wstring& infoSite);
    void disableButtons();
    void enableButtons();
    void Info(const std::wstring& someInfo);
    void someZip_Progress(long lCount, const std::wstring& sMsg);

    // Handlers.
    void lstMirrors_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void picUp_Click();
    void picDown_Click();
    void cmdURL_Click();
    void cmdDL_Click() { downloadMap(); }
    void cmdPause_Click();
    void cmdResume_Click();
    void cmdCancel_Click();
    void chkCache_Click();
    void lblURL_Click();

    // Controls, for the picker, tests and the gallery.
    enum class Button { Add, Remove, MapList, Download, Pause, Resume, Cancel, Cache, Info, Count };
    imagebutton::rbButtons_H* button(Button which) const;
    bool enabled(Button which) const;
    enum class Label { Map, Status, Time, Bytes, Percent, Url, Info };
    std::wstring text(Label which) const;
    bool webSiteShown() const;
    int progress() const; // pb1's value
    DownLoadControl* dl1() const { return dl1_.get(); }
    frmMaps& picker(); // created on first use
    // Calls running on the window now (0 when none).
    int runningCalls() const { return running_; }

private:
    friend class frmMaps;
    // Counts a call running on the window; the last one to return lets a closed window go.
    class Call {
    public:
        explicit Call(frmMirror& form) : form_(form) { ++form_.running_; }
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        frmMirror& form_;
    };
    // What a window opened again still held for the calls of its closed predecessor.
    struct Leftover {
        HWND window = nullptr;
        std::vector<std::unique_ptr<imagebutton::rbButtons_H>> buttons;
        std::unique_ptr<DownLoadControl> dl1;
        std::unique_ptr<frmMaps> picker;
    };
    void reap();
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool create();
    void destroyNow();
    void Form_Load();
    void Form_Unload();
    bool open(unsigned generation) const { return hwnd_ && !closing_ && !quitting_ && generation_ == generation; }
    // The waits of the window's calls; false (from then on) once the program is closing.
    bool waitFor(int milliseconds);
    bool pumpMessages();
    void setText(HWND control, const std::wstring& text);
    void setEnabled(Button which, bool on);
    void showRows();
    void selectRow(int index); // no handler
    void showWebSite(); // steps 1 to 4 of the selection handler
    void completion();
    // A transfer that ended in an error: the error in the status line, the panel reset, a
    // pause ended and Download enabled again; the map stays, so another mirror can be tried.
    void transferFailed();
    void resetPanel();
    // The transfer's figures: kept from each chunk's events, shown by showFigures.
    void figuresChanged();
    void showFigures();
    void dropFigures(); // the panel's labels were set directly: nothing to show, nothing shown
    void saveList();
    std::wstring mirrorsPath() const;
    // A whole page, or the empty text after the waits; nothing when the window closed.
    bool fetchPage(const std::wstring& url, const int* waits, size_t waitCount, unsigned generation,
                   std::wstring& page);
    void newDownloadControl();

    MirrorHost& host_;
    HWND hwnd_ = nullptr;
    HWND lblTitle_ = nullptr, lblMap_ = nullptr, lblTabC_ = nullptr, lstMirrors_ = nullptr, picUp_ = nullptr,
         picDown_ = nullptr, lblUrl1_ = nullptr, lblURL_ = nullptr, lblCache_ = nullptr, Label1_ = nullptr,
         lblStatus_ = nullptr, lblTime1_ = nullptr, lblTime_ = nullptr, lblBytes1_ = nullptr, lblBytes_ = nullptr,
         lblPercent1_ = nullptr, lblPercent_ = nullptr, pb1_ = nullptr, lblQuality_ = nullptr, picMirror_ = nullptr;
    std::vector<std::unique_ptr<imagebutton::rbButtons_H>> buttons_;
    std::unique_ptr<DownLoadControl> dl1_;
    std::unique_ptr<frmMaps> picker_;
    cUnzip* someZip_ = nullptr;
    std::vector<MirrorRow> rows_;
    int selected_ = -1;
    std::wstring map_;
    std::wstring installingMap_;
    bool webSiteShown_ = false;
    bool transferEnded_ = false;
    bool transferring_ = false;   // dl1's DownLoad runs for downloadMap
    bool unpacking_ = false;      // unzipMap's run is under way
    std::wstring transferError_;  // dl1's last DLError text
    std::wstring attemptStatus_;  // the status line of the request or transfer under way; Resume shows it again
    std::wstring failureShown_;   // the status line a failed transfer left, until a new search
    struct Figures {
        int32_t percent = 0, bytes = 0;
        std::wstring time;
        bool pending = false;     // figures not shown yet
        bool timer = false;       // the timer that shows them runs
        double shownAt = -1e9;    // when they were last shown (CurrentWaits' clock)
        bool shown = false;       // the labels hold the shown* figures
        int32_t shownPercent = 0, shownBytes = 0;
        std::wstring shownTime;
    } figures_;
    std::vector<Leftover> leftovers_;
    HFONT font_ = nullptr, bold_ = nullptr, big_ = nullptr, arrows_ = nullptr, link_ = nullptr;
    HBRUSH backBrush_ = nullptr, panelBrush_ = nullptr, listBrush_ = nullptr, framedBrush_ = nullptr;

    int running_ = 0;
    bool closing_ = false;
    bool quitting_ = false;
    unsigned generation_ = 0;
};

} // namespace maps
