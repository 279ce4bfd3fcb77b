/*
 * Wraps the Windows common dialogs for open, save, colour, font, print and page setup, reading
 * each argument record before the call and writing results back after it. Each dialog fills its
 * API record from the arguments, using flag words built by cdlg helpers. Every dialog but page
 * setup then passes its result through finish(), which stores the API return, drops the event sink
 * and records CommDlgExtendedError when the user did not confirm. DialogHook forwards hook
 * notifications to the event sink while one is set. The custom colour table is filled from system
 * colours on first use and then kept for the object's later colour dialogs.
 */
#include "ui/cdlg.h"

#include "platform/controls/gdi.h"
#include "ui/cdlglogic.h"

#include <cderr.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

namespace ui {

namespace {

// kNoOwner becomes a null HWND, which the API takes as no owner window.
HWND OwnerOrNone(HWND owner) { return owner == kNoOwner ? nullptr : owner; }
// Empty text becomes null, so the dialog uses its own initial folder, title or extension.
const wchar_t* TextOrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

// A buffer of `chars` characters that starts with `text` and is NUL everywhere else.
std::wstring Buffer(const std::wstring& text, size_t chars)
{
    // The buffer is at least one character longer than text, so the copy always ends in NUL. For
    // example, chars 260 and a 10-character name give a 260-character buffer.
    std::wstring buffer(std::max(chars, text.size() + 1), L'\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

// The record the open and the save dialog fill alike, with the buffers it points into.
class FileDialog {
public:
    // The filter, file and title strings are members so the pointers stored in record stay valid
    // during the dialog. Copying is deleted because a copy's record would still point into the
    // original's buffers.
    template <typename Args>
    explicit FileDialog(const Args& a)
        : filter(cdlg::DialogFilter(a.Filter)), file(Buffer(a.Filename, cdlg::FileBufferChars(a.Filename))),
          title(Buffer(a.FileTitle, cdlg::FileBufferChars(a.FileTitle)))
    {
        record.lStructSize = sizeof record;
        record.hwndOwner = OwnerOrNone(a.Owner);
        record.lpstrFilter = filter.c_str();
        record.nFilterIndex = static_cast<DWORD>(a.FilterIndex);
        record.lpstrFile = file.data();
        // nMaxFile is the whole buffer size, so the dialog may use every character, NULs included.
        record.nMaxFile = static_cast<DWORD>(file.size());
        record.lpstrFileTitle = title.data();
        record.nMaxFileTitle = static_cast<DWORD>(title.size());
        record.lpstrInitialDir = TextOrNull(a.InitDir);
        record.lpstrTitle = TextOrNull(a.DlgTitle);
        record.lpstrDefExt = TextOrNull(a.DefaultExt);
    }
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // What both hand back after a confirmed choice, besides the name (each reads its own).
    template <typename Args>
    void readBack(Args& a) const
    {
        // Only the title, flags and filter are read here; each caller reads the file buffer its
        // own way.
        a.FileTitle = cdlg::UpToNul(title);
        a.flags = record.Flags;
        a.FilterIndex = static_cast<long>(record.nFilterIndex);
        // Filter is replaced by the single entry at the index the user ended on.
        a.Filter = cdlg::FilterEntry(filter, a.FilterIndex);
    }

    const std::wstring filter;
    std::wstring file;
    std::wstring title;
    OPENFILENAMEW record{};
};

// A device context of the system's default printer (the caller deletes it); null when
// there is no default printer.
HDC DefaultPrinterDC()
{
    DWORD chars = 0;
    // The first call only asks for the needed size in characters; zero means there is no default
    // printer.
    GetDefaultPrinterW(nullptr, &chars);
    if (chars == 0)
        return nullptr;
    std::wstring name(chars, L'\0');
    if (!GetDefaultPrinterW(name.data(), &chars))
        return nullptr;
    // Drops the terminating NUL kept in the sized buffer.
    name.resize(std::wcslen(name.c_str()));
    return CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
}

// Divides in double before narrowing, so 1250 with factor 1000 gives 1.25.
float FromDialog(long value, int factor) { return static_cast<float>(static_cast<double>(value) / factor); }

// Copies the device mode fields and the device name into printer when each handle is present and
// locks. A null printer leaves everything unchanged. The name starts wDeviceOffset characters from
// the start of the DEVNAMES block.
void FillPrinter(CDLGPrinter* printer, HGLOBAL devMode, HGLOBAL devNames)
{
    if (!printer)
        return;
    if (const auto* mode = devMode ? static_cast<const DEVMODEW*>(GlobalLock(devMode)) : nullptr) {
        printer->Copies = mode->dmCopies;
        printer->Orientation = mode->dmOrientation;
        printer->PaperSize = mode->dmPaperSize;
        printer->PrintQuality = mode->dmPrintQuality;
        GlobalUnlock(devMode);
    }
    if (const auto* names = devNames ? static_cast<const DEVNAMES*>(GlobalLock(devNames)) : nullptr) {
        printer->DeviceName = reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset;
        GlobalUnlock(devNames);
    }
}

void FreeSettings(HGLOBAL devMode, HGLOBAL devNames)
{
    if (devMode)
        GlobalFree(devMode);
    if (devNames)
        GlobalFree(devNames);
}

} // namespace

LRESULT CDLG::DialogHook(HWND hDlg, UINT msg, WPARAM, LPARAM lParam)
{
    // While no sink is set, every message returns 0 and gets the dialog's default handling.
    if (!eventSink_)
        return 0;
    switch (msg) {
    case WM_NOTIFY:
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case CDN_TYPECHANGE:
            eventSink_->TypeChange(hDlg);
            break;
        case CDN_FILEOK:
            // A refused OK keeps the dialog open: a nonzero DWLP_MSGRESULT and a nonzero return
            // reject the chosen name.
            if (!eventSink_->ConfirmOK(hDlg)) {
                SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 1);
                return 1;
            }
            SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
            break;
        case CDN_FOLDERCHANGE:
            eventSink_->FolderChange(hDlg);
            break;
        case CDN_SELCHANGE:
            eventSink_->FileChange(hDlg);
            break;
        default:
            break;
        }
        return 0;
    case WM_NCDESTROY:
        // WM_NCDESTROY is the last message a window gets, so the sink hears of the close once.
        eventSink_->DialogClose(hDlg);
        return 0;
    case WM_INITDIALOG:
        // The sink's return is passed on as the WM_INITDIALOG result, which tells the dialog
        // whether to set the default focus.
        return eventSink_->InitDialog(hDlg);
    default:
        return 0;
    }
}

bool CDLG::finish(BOOL result, bool confirmed)
{
    apiReturn_ = result;
    // Clearing the sink stops the hook from forwarding anything for a finished dialog.
    eventSink_ = nullptr;
    // A cancelled dialog leaves 0 here; a failed one says why.
    if (!confirmed)
        extendedError_ = static_cast<long>(CommDlgExtendedError());
    return confirmed;
}

bool CDLG::VBGetOpenFileName(OpenFileArgs& a)
{
    apiReturn_ = 0;
    extendedError_ = 0;
    FileDialog dialog(a);
    // Flags are set after construction because the open and save dialogs build them differently.
    dialog.record.Flags = cdlg::OpenDialogFlags(a.flags, a.MultiSelect, a.ReadOnly, a.HideReadOnly, a.FileMustExist);
    const BOOL result = GetOpenFileNameW(&dialog.record);
    // Only a result of exactly 1 counts as confirmed. On cancel or failure the arguments are
    // reset, with FilterIndex -1 here where the save dialog uses 0.
    if (!finish(result, result == 1)) {
        a.Filename.clear();
        a.FileTitle.clear();
        a.Filter.clear();
        a.flags = 0;
        a.FilterIndex = -1;
        return false;
    }
    // The whole buffer goes to OpenDialogResult, while the save dialog keeps only the text up to
    // the first NUL.
    a.Filename = cdlg::OpenDialogResult(dialog.file);
    dialog.readBack(a);
    a.ReadOnly = (dialog.record.Flags & OFN_READONLY) != 0;
    return true;
}

bool CDLG::VBGetSaveFileName(SaveFileArgs& a)
{
    apiReturn_ = 0;
    extendedError_ = 0;
    FileDialog dialog(a);
    dialog.record.Flags = cdlg::SaveDialogFlags(a.flags, a.OverwritePrompt);
    const BOOL result = GetSaveFileNameW(&dialog.record);
    if (!finish(result, result == 1)) {
        a.Filename.clear();
        a.FileTitle.clear();
        a.flags = 0;
        a.FilterIndex = 0;
        return false;
    }
    a.Filename = cdlg::UpToNul(dialog.file);
    dialog.readBack(a);
    return true;
}

std::wstring CDLG::VBGetFileTitle(const std::wstring& sFIle)
{
    std::wstring title(cdlg::kFileBufferChars, L'\0');
    // GetFileTitleW returns 0 on success; any nonzero result gives an empty title. The size is
    // capped at 0xFFFF to fit the WORD parameter.
    if (GetFileTitleW(sFIle.c_str(), title.data(), static_cast<WORD>(std::min<size_t>(title.size(), 0xFFFF))) != 0)
        return {};
    return cdlg::UpToNul(title);
}

void CDLG::setUpCustomColours()
{
    // Runs once per object; later calls keep colours set through CustomColor or defined in the
    // dialog.
    if (customColoursSet_)
        return;
    for (int i = 0; i < 16; ++i)
        customColours_[i] = GetSysColor(i);
    customColoursSet_ = true;
}

int32_t CDLG::CustomColor(int i)
{
    // Indices outside 0 to 15 give -1, and the setter ignores them.
    if (i < 0 || i > 15)
        return -1;
    setUpCustomColours();
    return static_cast<int32_t>(customColours_[i]);
}

void CDLG::CustomColor(int i, int32_t iValue)
{
    if (i < 0 || i > 15)
        return;
    setUpCustomColours();
    customColours_[i] = static_cast<COLORREF>(iValue);
}

bool CDLG::VBChooseColor(ChooseColorArgs& a)
{
    setUpCustomColours();
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = OwnerOrNone(a.Owner);
    cc.rgbResult = static_cast<COLORREF>(a.Color);
    // The dialog edits customColours_ in place, so colours the user defines carry over to the next
    // call.
    cc.lpCustColors = customColours_;
    cc.Flags = cdlg::ColourDialogFlags(a.AnyColor, a.FullOpen, a.DisableFullOpen);
    const BOOL result = ChooseColorW(&cc);
    // Cleared after the call so that finish alone sets the error; on cancel Color becomes -1.
    extendedError_ = 0;
    const bool confirmed = finish(result, result == 1);
    a.Color = confirmed ? static_cast<int32_t>(cc.rgbResult) : -1;
    return confirmed;
}

bool CDLG::VBChooseFont(ChooseFontArgs& a)
{
    apiReturn_ = 0;
    extendedError_ = 0;
    controls::FontDesc desc;
    desc.name = a.CurFont.Name;
    desc.size = a.CurFont.Size;
    // Bold raises the weight to at least 700 and never lowers it: weight 400 with bold gives 700,
    // while 800 stays 800.
    desc.weight = a.CurFont.Bold ? std::max(a.CurFont.Weight, 700) : a.CurFont.Weight;
    desc.italic = a.CurFont.Italic;
    desc.underline = a.CurFont.Underline;
    desc.strikeout = a.CurFont.Strikethrough;
    LOGFONTW font = controls::MakeLogFont(desc);

    // No device context given: printer fonts come from the default printer's.
    const HDC none = reinterpret_cast<HDC>(static_cast<INT_PTR>(-1));
    HDC printer = a.PrinterDC;
    HDC ownPrinter = nullptr;
    if (printer == none) {
        printer = nullptr;
        if (a.flags & cdlg::kCF_PRINTERFONTS) {
            printer = ownPrinter = DefaultPrinterDC();
            if (!printer) {
                // No printer: no dialog, and the reason where a failed dialog leaves its own.
                extendedError_ = PDERR_NODEFAULTPRN;
                eventSink_ = nullptr;
                return false;
            }
        }
    }
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = OwnerOrNone(a.Owner);
    cf.hDC = printer;
    cf.lpLogFont = &font;
    // iPointSize is in tenths of a point, so 10.5 points gives 105.
    cf.iPointSize = static_cast<INT>(std::nearbyint(a.CurFont.Size * 10));
    cf.Flags = cdlg::FontDialogFlags(a.flags, printer != nullptr, a.Color, a.MinSize, a.MaxSize);
    cf.rgbColors = static_cast<COLORREF>(a.Color);
    cf.nSizeMin = static_cast<INT>(a.MinSize);
    cf.nSizeMax = static_cast<INT>(a.MaxSize);
    const BOOL result = ChooseFontW(&cf);
    // Only a context this call created is deleted; one the caller passed stays the caller's.
    if (ownPrinter)
        DeleteDC(ownPrinter);
    if (!finish(result, result == 1))
        return false;
    a.flags = cf.Flags;
    a.Color = static_cast<int32_t>(cf.rgbColors);
    // Bold is read from the font type the dialog reports, while the weight is copied from the
    // returned LOGFONT.
    a.CurFont.Bold = (cf.nFontType & cdlg::kBOLD_FONTTYPE) != 0;
    a.CurFont.Italic = font.lfItalic != 0;
    a.CurFont.Underline = font.lfUnderline != 0;
    a.CurFont.Strikethrough = font.lfStrikeOut != 0;
    a.CurFont.Weight = font.lfWeight;
    // Converts back from tenths, so 105 gives 10.5 points.
    a.CurFont.Size = cf.iPointSize / 10.0;
    a.CurFont.Name = font.lfFaceName;
    return true;
}

bool CDLG::VBPrintDlg(PrintArgs& a)
{
    apiReturn_ = 0;
    extendedError_ = 0;
    cdlg::PrintOptions options;
    options.printRange = a.PrintRange;
    options.disablePageNumbers = a.DisablePageNumbers;
    options.disableSelection = a.DisableSelection;
    options.showPrintToFile = a.ShowPrintToFile;
    options.disablePrintToFile = a.DisablePrintToFile;
    options.printToFile = a.PrintToFile;
    options.collate = a.Collate;
    options.preventWarning = a.PreventWarning;
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = a.Owner;
    pd.Flags = cdlg::PrintDialogFlags(a.flags, options);
    // Page numbers are clamped into the WORD range and the copy count to at least 1; the allowed
    // page range is fixed at 1 to 65535.
    pd.nFromPage = static_cast<WORD>(std::clamp(a.FromPage, 0L, 0xFFFFL));
    pd.nToPage = static_cast<WORD>(std::clamp(a.ToPage, 0L, 0xFFFFL));
    pd.nMinPage = 1;
    pd.nMaxPage = 0xFFFF;
    pd.nCopies = static_cast<WORD>(std::clamp(a.Copies, 1L, 0xFFFFL));
    const BOOL result = PrintDlgW(&pd);
    if (!finish(result, result == 1)) {
        // Handles the dialog left in pd are freed on cancel or failure too.
        FreeSettings(pd.hDevMode, pd.hDevNames);
        return false;
    }
    // The returned device context is handed over as it is and is not deleted here.
    a.hDC = pd.hDC;
    a.PrintRange = cdlg::PrintRangeFrom(pd.Flags);
    a.FromPage = pd.nFromPage;
    a.ToPage = pd.nToPage;
    a.PrintToFile = (pd.Flags & PD_PRINTTOFILE) != 0;
    // With PD_COLLATE set, the record's copy count is used. Otherwise collation and copies come
    // from the device mode, when there is one that locks.
    if (pd.Flags & PD_COLLATE) {
        a.Collate = true;
        a.Copies = pd.nCopies;
    } else if (const auto* mode = pd.hDevMode ? static_cast<const DEVMODEW*>(GlobalLock(pd.hDevMode)) : nullptr) {
        a.Collate = mode->dmCollate == DMCOLLATE_TRUE;
        a.Copies = mode->dmCopies;
        GlobalUnlock(pd.hDevMode);
    }
    FillPrinter(a.Printer, pd.hDevMode, pd.hDevNames);
    FreeSettings(pd.hDevMode, pd.hDevNames);
    return true;
}

bool CDLG::VBPageSetupDlg2(PageSetupArgs<float>& a)
{
    apiReturn_ = 0;
    extendedError_ = 0;
    // Margins cross to the dialog as whole numbers in its units times factor. With factor 1000,
    // 0.75 goes in as 750 and 750 comes back as 0.75.
    const int factor = cdlg::PageSetupFactor(a.Units);
    const auto in = [factor](float margin) { return static_cast<LONG>(std::nearbyint(margin * static_cast<float>(factor))); };
    PAGESETUPDLGW psd{};
    psd.lStructSize = sizeof psd;
    psd.hwndOwner = a.Owner;
    psd.Flags = cdlg::PageSetupFlags(a.DisableMargins, a.DisableOrientation, a.DisablePaper, a.DisablePrinter, a.Units);
    psd.rtMargin = {in(a.LeftMargin), in(a.TopMargin), in(a.RightMargin), in(a.BottomMargin)};
    psd.rtMinMargin = {in(a.MinLeftMargin), in(a.MinTopMargin), in(a.MinRightMargin), in(a.MinBottomMargin)};
    // This dialog does not go through finish, so apiReturn_ and extendedError_ stay 0. The sink is
    // cleared at the end instead.
    const bool confirmed = PageSetupDlgW(&psd) != 0;
    if (confirmed) {
        a.LeftMargin = FromDialog(psd.rtMargin.left, factor);
        a.TopMargin = FromDialog(psd.rtMargin.top, factor);
        a.RightMargin = FromDialog(psd.rtMargin.right, factor);
        a.BottomMargin = FromDialog(psd.rtMargin.bottom, factor);
        a.MinLeftMargin = FromDialog(psd.rtMinMargin.left, factor);
        a.MinTopMargin = FromDialog(psd.rtMinMargin.top, factor);
        a.MinRightMargin = FromDialog(psd.rtMinMargin.right, factor);
        a.MinBottomMargin = FromDialog(psd.rtMinMargin.bottom, factor);
        if (const auto* mode = psd.hDevMode ? static_cast<const DEVMODEW*>(GlobalLock(psd.hDevMode)) : nullptr) {
            a.PaperSize = mode->dmPaperSize;
            a.Orientation = mode->dmOrientation;
            a.PrintQuality = mode->dmPrintQuality;
            GlobalUnlock(psd.hDevMode);
        }
        FillPrinter(a.Printer, psd.hDevMode, psd.hDevNames);
    }
    // Freed whether or not the user confirmed, since the dialog may fill the handles either way.
    FreeSettings(psd.hDevMode, psd.hDevNames);
    eventSink_ = nullptr;
    return confirmed;
}

bool CDLG::VBPageSetupDlg(PageSetupArgs<long>& a)
{
    PageSetupArgs<float> f;
    f.Owner = a.Owner;
    f.DisableMargins = a.DisableMargins;
    f.DisableOrientation = a.DisableOrientation;
    f.DisablePaper = a.DisablePaper;
    f.DisablePrinter = a.DisablePrinter;
    // Both arrays list the margins in the same order, so index i links each long field to its
    // float counterpart.
    long* whole[] = {&a.LeftMargin, &a.MinLeftMargin, &a.RightMargin, &a.MinRightMargin,
                     &a.TopMargin,  &a.MinTopMargin,  &a.BottomMargin, &a.MinBottomMargin};
    float* single[] = {&f.LeftMargin, &f.MinLeftMargin, &f.RightMargin, &f.MinRightMargin,
                       &f.TopMargin,  &f.MinTopMargin,  &f.BottomMargin, &f.MinBottomMargin};
    for (size_t i = 0; i < std::size(whole); ++i)
        *single[i] = static_cast<float>(*whole[i]);
    f.Units = a.Units;
    f.Printer = a.Printer;
    const bool confirmed = VBPageSetupDlg2(f);
    for (size_t i = 0; i < std::size(whole); ++i)
        *whole[i] = static_cast<long>(std::nearbyint(*single[i]));
    a.PaperSize = f.PaperSize;
    a.Orientation = f.Orientation;
    a.PrintQuality = f.PrintQuality;
    return confirmed;
}

} // namespace ui
