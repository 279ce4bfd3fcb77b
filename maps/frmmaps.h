// frmMaps: the modal picker of the maps a mirror's index page lists. The mirror window's
// Map List fills it and shows it; its Download closes it and has the mirror window fetch
// the chosen map (the whole download runs inside that handler).
#pragma once

#include "imagebutton/rbbuttons.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace maps {

class frmMirror;
class MirrorHost;

class frmMaps {
public:
    frmMaps(frmMirror& mirror, MirrorHost& host);
    ~frmMaps();
    frmMaps(const frmMaps&) = delete;
    frmMaps& operator=(const frmMaps&) = delete;

    // Client area in pixels (5805 x 4335 twips).
    static constexpr int kClientWidth = 387, kClientHeight = 289;

    bool Load();
    bool loaded() const { return hwnd_ != nullptr && !closing_; }
    HWND hwnd() const { return hwnd_; }
    // Shows the picker over `owner` (disabled meanwhile) and returns once it has closed.
    void ShowModal(HWND owner);
    bool shownModal() const { return modal_; }
    // Closes the picker: the owner is enabled again at once; the window goes once no call
    // runs on it.
    void Close();

    void lblMirror(const std::wstring& text);
    std::wstring lblMirror() const;
    void txtNew(const std::wstring& text);
    std::wstring txtNew() const;
    void lblCount(const std::wstring& text);
    std::wstring lblCount() const;
    void AddMap(const std::wstring& name);
    int ListCount() const;
    void ListIndex(int index);
    std::vector<std::wstring> maps() const;
    std::wstring cmbText() const; // the chosen map

    void cmdDL_Click();

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void destroyNow();

    frmMirror& mirror_;
    MirrorHost& host_;
    HWND hwnd_ = nullptr, owner_ = nullptr;
    HWND lblTitle_ = nullptr, lblTabC_ = nullptr, lblMirror_ = nullptr, txtNew_ = nullptr, cmbMaps_ = nullptr,
         lblCount_ = nullptr;
    std::unique_ptr<imagebutton::rbButtons_H> cmdDL_;
    HFONT font_ = nullptr, bold_ = nullptr;
    HBRUSH backBrush_ = nullptr, textBrush_ = nullptr, topBrush_ = nullptr;
    bool modal_ = false;
    bool ownerDisabled_ = false;
    bool closing_ = false;
    int running_ = 0;
};

} // namespace maps
