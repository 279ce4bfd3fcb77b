// The common-dialog class's text and flag rules, apart from any window: filter lists,
// the shape of a chosen file name, the flags each dialog is given. No window-system
// header here; the flag values are those of the common-dialog interface.
#pragma once

#include <cstdint>
#include <string>

namespace ui::cdlg {

// Open and save.
inline constexpr uint32_t kOFN_READONLY = 0x1;
inline constexpr uint32_t kOFN_OVERWRITEPROMPT = 0x2;
inline constexpr uint32_t kOFN_HIDEREADONLY = 0x4;
inline constexpr uint32_t kOFN_ENABLEHOOK = 0x20;
inline constexpr uint32_t kOFN_ENABLETEMPLATE = 0x40;
inline constexpr uint32_t kOFN_ALLOWMULTISELECT = 0x200;
inline constexpr uint32_t kOFN_FILEMUSTEXIST = 0x1000;
inline constexpr uint32_t kOFN_EXPLORER = 0x80000;
// Colour.
inline constexpr uint32_t kCC_RGBINIT = 0x1;
inline constexpr uint32_t kCC_FULLOPEN = 0x2;
inline constexpr uint32_t kCC_PREVENTFULLOPEN = 0x4;
inline constexpr uint32_t kCC_SOLIDCOLOR = 0x80;
inline constexpr uint32_t kCC_ANYCOLOR = 0x100;
// Font.
inline constexpr uint32_t kCF_SCREENFONTS = 0x1;
inline constexpr uint32_t kCF_PRINTERFONTS = 0x2;
inline constexpr uint32_t kCF_INITTOLOGFONTSTRUCT = 0x40;
inline constexpr uint32_t kCF_EFFECTS = 0x100;
inline constexpr uint32_t kCF_LIMITSIZE = 0x2000;
inline constexpr uint32_t kCF_HOOK_TEMPLATE_APPLY = 0x218;
inline constexpr uint32_t kBOLD_FONTTYPE = 0x100;
// Print.
inline constexpr uint32_t kPD_SELECTION = 0x1;
inline constexpr uint32_t kPD_PAGENUMS = 0x2;
inline constexpr uint32_t kPD_NOSELECTION = 0x4;
inline constexpr uint32_t kPD_NOPAGENUMS = 0x8;
inline constexpr uint32_t kPD_COLLATE = 0x10;
inline constexpr uint32_t kPD_PRINTTOFILE = 0x20;
inline constexpr uint32_t kPD_NOWARNING = 0x80;
inline constexpr uint32_t kPD_RETURNDC_USEDEVMODECOPIES = 0x40100;
inline constexpr uint32_t kPD_DISABLEPRINTTOFILE = 0x80000;
inline constexpr uint32_t kPD_HIDEPRINTTOFILE = 0x100000;
inline constexpr uint32_t kPD_HOOKS_AND_TEMPLATES = 0x1000 | 0x2000 | 0x4000 | 0x8000;
// Page setup.
inline constexpr uint32_t kPSD_INTHOUSANDTHSOFINCHES = 0x4;
inline constexpr uint32_t kPSD_INHUNDREDTHSOFMILLIMETERS = 0x8;
inline constexpr uint32_t kPSD_DISABLEMARGINS = 0x10;
inline constexpr uint32_t kPSD_DISABLEPRINTER = 0x20;
inline constexpr uint32_t kPSD_DISABLEORIENTATION = 0x100;
inline constexpr uint32_t kPSD_DISABLEPAPER = 0x200;

// The file buffers hold 10,240 characters, or the whole given name and its end when longer.
inline constexpr size_t kFileBufferChars = 10240;
size_t FileBufferChars(const std::wstring& filename);

// "Text files|*.txt|All|*.*" (or with ":") as the dialog's list: each "|" and ":" a NUL,
// ended by two NULs.
std::wstring DialogFilter(const std::wstring& filter);
// The entry `index` (from 1) of such a list as "description|pattern"; empty when none.
std::wstring FilterEntry(const std::wstring& dialogFilter, long index);

// The open dialog's file buffer as the caller gets it: one name, or the folder and the
// names joined by "|".
std::wstring OpenDialogResult(const std::wstring& buffer);
// The text up to the first NUL.
std::wstring UpToNul(const std::wstring& buffer);

uint32_t OpenDialogFlags(uint32_t flags, bool multiSelect, bool readOnly, bool hideReadOnly, bool fileMustExist);
uint32_t SaveDialogFlags(uint32_t flags, bool overwritePrompt);
uint32_t ColourDialogFlags(bool anyColour, bool fullOpen, bool disableFullOpen);
// `printerFonts`: a printer device context is at hand.
uint32_t FontDialogFlags(uint32_t flags, bool printerFonts, long colour, long minSize, long maxSize);
struct PrintOptions {
    long printRange = 0; // 1 page numbers, 2 selection
    bool disablePageNumbers = false;
    bool disableSelection = false;
    bool showPrintToFile = true;
    bool disablePrintToFile = false;
    bool printToFile = false;
    bool collate = false;
    bool preventWarning = false;
};
uint32_t PrintDialogFlags(uint32_t flags, const PrintOptions& options);
// PrintRange from the returned flags: 1 page numbers, 2 selection, else 0.
long PrintRangeFrom(uint32_t flags);
uint32_t PageSetupFlags(bool disableMargins, bool disableOrientation, bool disablePaper, bool disablePrinter,
                        long units);
// Margins go to the dialog in thousandths of an inch (units 0) or hundredths of a millimetre.
int PageSetupFactor(long units);

} // namespace ui::cdlg
