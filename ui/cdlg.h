// CDLG: the Windows common dialogs (open, save, file title, colour, font, print, page setup)
// behind methods whose in-out records carry the dialog's options in and its results back.
// Nothing in the program uses it yet; it stands ready as a utility.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace ui {

// Owner value that means "no owner" for the file, colour and font dialogs.
inline const HWND kNoOwner = reinterpret_cast<HWND>(static_cast<INT_PTR>(-1));

// What a host can learn of a file dialog while it runs (not wired: nothing sets a sink).
class CDLGEvents {
public:
    virtual ~CDLGEvents() = default;
    virtual void TypeChange(HWND dialog) = 0;
    virtual bool ConfirmOK(HWND dialog) = 0;
    virtual void FolderChange(HWND dialog) = 0;
    virtual void FileChange(HWND dialog) = 0;
    virtual void DialogClose(HWND dialog) = 0;
    virtual LRESULT InitDialog(HWND dialog) = 0;
};

struct OpenFileArgs {
    std::wstring Filename;  // in-out; several names come back as folder|name|name
    std::wstring FileTitle; // in-out
    bool FileMustExist = true;
    bool MultiSelect = false;
    bool ReadOnly = false; // in-out
    bool HideReadOnly = false;
    std::wstring Filter;  // in: "description|pattern|..." (or ":"); out: the chosen entry
    long FilterIndex = 1; // in-out
    std::wstring InitDir;
    std::wstring DlgTitle;
    std::wstring DefaultExt;
    HWND Owner = kNoOwner;
    uint32_t flags = 0; // in-out
};

struct SaveFileArgs {
    std::wstring Filename;
    std::wstring FileTitle;
    bool OverwritePrompt = true;
    std::wstring Filter;
    long FilterIndex = 1;
    std::wstring InitDir;
    std::wstring DlgTitle;
    std::wstring DefaultExt;
    HWND Owner = kNoOwner;
    uint32_t flags = 0;
};

struct ChooseColorArgs {
    int32_t Color = 0; // in-out; -1 when not confirmed
    bool AnyColor = true;
    bool FullOpen = false;
    bool DisableFullOpen = false;
    HWND Owner = kNoOwner;
};

// The font the dialog starts from and hands back.
struct CDLGFont {
    std::wstring Name = L"MS Sans Serif";
    double Size = 8.25; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Weight = 400;
};

struct ChooseFontArgs {
    CDLGFont CurFont;   // in-out
    // -1: none; with CF_PRINTERFONTS in `flags` the default printer's is taken then, and
    // without a default printer the call fails (extended error PDERR_NODEFAULTPRN).
    HDC PrinterDC = reinterpret_cast<HDC>(static_cast<INT_PTR>(-1));
    HWND Owner = kNoOwner;
    int32_t Color = 0;  // in-out
    long MinSize = 0;
    long MaxSize = 0;
    uint32_t flags = 0; // in-out
};

// The printer settings the print and page-setup dialogs hand back.
struct CDLGPrinter {
    long Copies = 1;
    long Orientation = 1;
    long PaperSize = 0;
    long PrintQuality = 0;
    std::wstring DeviceName;
};

struct PrintArgs {
    HDC hDC = nullptr;   // out
    long PrintRange = 0; // in-out: 1 page numbers, 2 selection, else 0
    bool DisablePageNumbers = false;
    long FromPage = 1; // in-out
    long ToPage = 1;   // in-out
    bool DisableSelection = false;
    long Copies = 1; // in-out
    bool ShowPrintToFile = true;
    bool DisablePrintToFile = false;
    bool PrintToFile = false; // in-out
    bool Collate = false;     // in-out
    bool PreventWarning = false;
    HWND Owner = nullptr;
    CDLGPrinter* Printer = nullptr; // filled from the chosen settings when given
    uint32_t flags = 0;
};

template <typename Margin>
struct PageSetupArgs {
    HWND Owner = nullptr;
    bool DisableMargins = false;
    bool DisableOrientation = false;
    bool DisablePaper = false;
    bool DisablePrinter = false;
    Margin LeftMargin = 0, MinLeftMargin = 0, RightMargin = 0, MinRightMargin = 0; // in-out
    Margin TopMargin = 0, MinTopMargin = 0, BottomMargin = 0, MinBottomMargin = 0;
    long PaperSize = 0;    // out
    long Orientation = 0;  // out
    long PrintQuality = 0; // out
    long Units = 0;        // 0 inches, else millimetres
    CDLGPrinter* Printer = nullptr;
};

class CDLG {
public:
    // Forwards file-dialog notifications to the event sink; no sink is ever set.
    LRESULT DialogHook(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
    // The return value of the last dialog function, and its extended error after a failure.
    long APIReturn() const { return apiReturn_; }
    long ExtendedError() const { return extendedError_; }

    bool VBGetOpenFileName(OpenFileArgs& a);
    bool VBGetSaveFileName(SaveFileArgs& a);
    std::wstring VBGetFileTitle(const std::wstring& sFIle);
    bool VBChooseColor(ChooseColorArgs& a);
    // -1 for an index outside 0 to 15; writes there are ignored.
    int32_t CustomColor(int i);
    void CustomColor(int i, int32_t iValue);
    bool VBChooseFont(ChooseFontArgs& a);
    bool VBPrintDlg(PrintArgs& a);
    bool VBPageSetupDlg2(PageSetupArgs<float>& a);
    bool VBPageSetupDlg(PageSetupArgs<long>& a);

private:
    void setUpCustomColours();
    bool finish(BOOL result, bool confirmed);

    long apiReturn_ = 0;
    long extendedError_ = 0;
    COLORREF customColours_[16] = {};
    bool customColoursSet_ = false;
    CDLGEvents* eventSink_ = nullptr;
};

} // namespace ui
