/*
 * Pure helpers behind the common-dialog class: they turn a "|"-separated filter into the
 * NUL-separated list the dialogs read and back into one entry, shape the open dialog's returned
 * buffer into one "|"-joined string, and build each dialog's flag word from the caller's flags and
 * option booleans. None touches a window or keeps state.
 */
#include "ui/cdlglogic.h"

#include <algorithm>

namespace ui::cdlg {

// E.g. an empty name gives 10,240 characters; a 20,000-character name gives 20,001, which leaves
// room for its NUL.
size_t FileBufferChars(const std::wstring& filename) { return std::max(kFileBufferChars, filename.size() + 1); }

std::wstring DialogFilter(const std::wstring& filter)
{
    // Both separators become NULs and two more NULs go on the end, so "Text files|*.txt|All|*.*"
    // becomes four NUL-ended texts followed by the empty text that ends the list.
    std::wstring list = filter;
    std::replace(list.begin(), list.end(), L'|', L'\0');
    std::replace(list.begin(), list.end(), L':', L'\0');
    list.push_back(L'\0');
    list.push_back(L'\0');
    return list;
}

std::wstring FilterEntry(const std::wstring& dialogFilter, long index)
{
    // Indexes start at 1, so 0 and negative indexes give empty text. With the list above, 2 gives
    // "All|*.*", and 3 reaches the empty text and gives empty text.
    if (index < 1)
        return {};
    // Entries are pairs of NUL-ended texts; the list ends at an empty text.
    size_t at = 0;
    for (long entry = 1;; ++entry) {
        const size_t descriptionEnd = dialogFilter.find(L'\0', at);
        if (descriptionEnd == std::wstring::npos || descriptionEnd == at)
            return {};
        const size_t patternEnd = dialogFilter.find(L'\0', descriptionEnd + 1);
        if (patternEnd == std::wstring::npos)
            return {};
        if (entry == index)
            return dialogFilter.substr(at, descriptionEnd - at) + L"|"
                   + dialogFilter.substr(descriptionEnd + 1, patternEnd - descriptionEnd - 1);
        at = patternEnd + 1;
    }
}

std::wstring OpenDialogResult(const std::wstring& buffer)
{
    // NULs read as "|", and the first "||" marks the end of the names.
    const auto bar = [](wchar_t c) { return c == L'\0' || c == L'|'; };
    // E.g. "C:\dir", "a.txt" and "b.txt", each NUL-ended and followed by another NUL, stop at the
    // double NUL and give "C:\dir|a.txt|b.txt"; a single name followed by two NULs comes back
    // bare.
    size_t end = 0;
    while (end < buffer.size() && !(bar(buffer[end]) && end + 1 < buffer.size() && bar(buffer[end + 1])))
        ++end;
    std::wstring names = buffer.substr(0, end);
    std::replace(names.begin(), names.end(), L'\0', L'|');
    // Without that mark the buffer ends the names: a last "|" and the blanks before it go.
    if (end == buffer.size()) {
        // E.g. "abc" followed by a single NUL has no double mark, becomes "abc|", and comes back
        // as "abc".
        if (!names.empty() && names.back() == L'|')
            names.pop_back();
        while (!names.empty() && names.back() == L' ')
            names.pop_back();
    }
    return names;
}

std::wstring UpToNul(const std::wstring& buffer) { return buffer.substr(0, buffer.find(L'\0')); }

uint32_t OpenDialogFlags(uint32_t flags, bool multiSelect, bool readOnly, bool hideReadOnly, bool fileMustExist)
{
    // Hook and template bits are cleared and the Explorer bit is set. The booleans only add bits,
    // so a bit the caller already set, such as read-only, stays even when its boolean is false.
    flags &= ~(kOFN_ENABLEHOOK | kOFN_ENABLETEMPLATE);
    flags |= kOFN_EXPLORER;
    if (multiSelect)
        flags |= kOFN_ALLOWMULTISELECT;
    if (readOnly)
        flags |= kOFN_READONLY;
    if (hideReadOnly)
        flags |= kOFN_HIDEREADONLY;
    if (fileMustExist)
        flags |= kOFN_FILEMUSTEXIST;
    return flags;
}

uint32_t SaveDialogFlags(uint32_t flags, bool overwritePrompt)
{
    flags &= ~(kOFN_ENABLEHOOK | kOFN_ENABLETEMPLATE);
    flags |= kOFN_HIDEREADONLY;
    if (overwritePrompt)
        flags |= kOFN_OVERWRITEPROMPT;
    return flags;
}

uint32_t ColourDialogFlags(bool anyColour, bool fullOpen, bool disableFullOpen)
{
    // RGB-init is always set, and the solid-colour bit replaces any-colour when AnyColor is false;
    // e.g. (true, false, true) gives 0x1 | 0x100 | 0x4 = 0x105.
    uint32_t flags = kCC_RGBINIT | (anyColour ? kCC_ANYCOLOR : kCC_SOLIDCOLOR);
    if (fullOpen)
        flags |= kCC_FULLOPEN;
    if (disableFullOpen)
        flags |= kCC_PREVENTFULLOPEN;
    return flags;
}

uint32_t FontDialogFlags(uint32_t flags, bool printerFonts, long colour, long minSize, long maxSize)
{
    if (printerFonts)
        flags |= kCF_PRINTERFONTS;
    // Screen fonts are added only when neither the argument nor the caller's flags ask for printer
    // fonts; a colour of 0 adds no effects bit.
    if (!(flags & kCF_PRINTERFONTS))
        flags |= kCF_SCREENFONTS;
    if (colour != 0)
        flags |= kCF_EFFECTS;
    if (minSize != 0 || maxSize != 0)
        flags |= kCF_LIMITSIZE;
    flags &= ~kCF_HOOK_TEMPLATE_APPLY;
    return flags | kCF_INITTOLOGFONTSTRUCT;
}

uint32_t PrintDialogFlags(uint32_t flags, const PrintOptions& o)
{
    if (o.disablePageNumbers)
        flags |= kPD_NOPAGENUMS;
    if (o.disablePrintToFile)
        flags |= kPD_DISABLEPRINTTOFILE;
    if (o.disableSelection)
        flags |= kPD_NOSELECTION;
    if (o.printToFile)
        flags |= kPD_PRINTTOFILE;
    if (!o.showPrintToFile)
        flags |= kPD_HIDEPRINTTOFILE;
    if (o.preventWarning)
        flags |= kPD_NOWARNING;
    if (o.collate)
        flags |= kPD_COLLATE;
    // The return-DC and device-mode-copies bits are always set. A printRange other than 1 or 2
    // adds no range bit, and the hook and template bits are removed last, so none of the caller's
    // survive.
    flags |= kPD_RETURNDC_USEDEVMODECOPIES;
    if (o.printRange == 1)
        flags |= kPD_PAGENUMS;
    else if (o.printRange == 2)
        flags |= kPD_SELECTION;
    return flags & ~kPD_HOOKS_AND_TEMPLATES;
}

long PrintRangeFrom(uint32_t flags)
{
    // Page numbers are tested first, so flags carrying both range bits give 1.
    if (flags & kPD_PAGENUMS)
        return 1;
    if (flags & kPD_SELECTION)
        return 2;
    return 0;
}

uint32_t PageSetupFlags(bool disableMargins, bool disableOrientation, bool disablePaper, bool disablePrinter, long units)
{
    uint32_t flags = units == 0 ? kPSD_INTHOUSANDTHSOFINCHES : kPSD_INHUNDREDTHSOFMILLIMETERS;
    if (disableMargins)
        flags |= kPSD_DISABLEMARGINS;
    if (disableOrientation)
        flags |= kPSD_DISABLEORIENTATION;
    if (disablePaper)
        flags |= kPSD_DISABLEPAPER;
    if (disablePrinter)
        flags |= kPSD_DISABLEPRINTER;
    return flags;
}

// E.g. a 0.75-inch margin with units 0 goes out as 750, and a 20 mm margin with units 1 as 2000;
// this matches the unit bit that PageSetupFlags sets for the same units.
int PageSetupFactor(long units) { return units == 0 ? 1000 : 100; }

} // namespace ui::cdlg
