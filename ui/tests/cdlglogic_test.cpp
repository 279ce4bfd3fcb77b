// The common-dialog class's text and flag rules.
#include "ui/cdlglogic.h"

#include <gtest/gtest.h>

namespace {

using namespace ui::cdlg;
using namespace std::string_literals;

TEST(CommonDialogText, ColonsAndBarsGiveTheSameFilterAndEntriesComeBackWhole)
{
    // The `s` suffix keeps the embedded NULs, which a plain wide literal would cut at the first
    // one. Each label and each pattern ends in a NUL, and the whole list ends in one more.
    const std::wstring list = L"Text files\0*.txt\0All\0*.*\0\0"s;
    EXPECT_EQ(DialogFilter(L"Text files|*.txt|All|*.*"), list);
    // Colons and bars both separate the parts, alone or mixed, so all three spellings give the
    // same list.
    EXPECT_EQ(DialogFilter(L"Text files:*.txt:All:*.*"), list);
    EXPECT_EQ(DialogFilter(L"Text files:*.txt|All|*.*"), list);
    // FilterEntry counts pairs from 1 and joins a label and its pattern again with a bar; an index
    // past the last pair, 0 or a negative index gives an empty string.
    struct Case {
        long index;
        std::wstring entry;
    } cases[] = {{1, L"Text files|*.txt"}, {2, L"All|*.*"}, {3, L""}, {0, L""}, {-1, L""}};
    for (const Case& c : cases)
        EXPECT_EQ(FilterEntry(list, c.index), c.entry) << c.index;
    // An empty filter string has no first entry to give back.
    EXPECT_EQ(FilterEntry(DialogFilter(L""), 1), L"");
}

TEST(CommonDialogText, ChosenNamesComeBackAsOneNameOrFolderAndNames)
{
    // The first buffer holds a single NUL-ended path, and that path is the result. The second
    // holds a folder followed by names, each NUL-ended, which comes back joined by bars. Trailing
    // NULs and blanks are dropped, and a buffer without any NUL is taken whole.
    struct Case {
        std::wstring buffer;
        std::wstring result;
    } cases[] = {
        {L"C:\\maps\\a.map\0\0\0\0"s, L"C:\\maps\\a.map"},
        {L"C:\\maps\0a.map\0b.map\0\0\0\0\0"s, L"C:\\maps|a.map|b.map"},
        {L"C:\\maps\\a.map  \0"s, L"C:\\maps\\a.map"}, // trailing blanks go
        {L"C:\\maps\\a.map"s, L"C:\\maps\\a.map"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenDialogResult(c.buffer), c.result);
    // UpToNul keeps only the text before the first NUL.
    EXPECT_EQ(UpToNul(L"name\0rest"s), L"name");
}

TEST(CommonDialogText, TheFileBufferHoldsALongGivenName)
{
    // The buffer is never smaller than 10240 characters; a name of n characters with n ≥ 10240
    // gets n + 1, one more for its terminator, so 10239 still fits in 10240 while 10240 needs
    // 10241.
    EXPECT_EQ(FileBufferChars(L"short"), 10240u);
    EXPECT_EQ(FileBufferChars(std::wstring(10239, L'a')), 10240u);
    EXPECT_EQ(FileBufferChars(std::wstring(10240, L'a')), 10241u);
    EXPECT_EQ(FileBufferChars(std::wstring(20000, L'a')), 20001u);
}

TEST(CommonDialogFlags, EachDialogGetsItsOwnAndLosesHooksAndTemplates)
{
    // Open: explorer style always; hook (0x20) and template (0x40) removed.
    EXPECT_EQ(OpenDialogFlags(0x60, false, false, false, false), kOFN_EXPLORER);
    // Each true option adds its own flag on top of the explorer style.
    EXPECT_EQ(OpenDialogFlags(0, true, true, true, true),
              kOFN_EXPLORER | kOFN_ALLOWMULTISELECT | kOFN_READONLY | kOFN_HIDEREADONLY | kOFN_FILEMUSTEXIST);
    // Save: no explorer flag added, read-only always hidden.
    EXPECT_EQ(SaveDialogFlags(0x60, false), kOFN_HIDEREADONLY);
    // Overwrite prompting is the only option the save flags take here.
    EXPECT_EQ(SaveDialogFlags(0, true), kOFN_HIDEREADONLY | kOFN_OVERWRITEPROMPT);
    // Colour.
    EXPECT_EQ(ColourDialogFlags(true, false, false), kCC_RGBINIT | kCC_ANYCOLOR);
    // RGBINIT is in every result; the first argument picks any colour, and the next two add solid
    // colour, full open and prevent full open.
    EXPECT_EQ(ColourDialogFlags(false, true, true), kCC_RGBINIT | kCC_SOLIDCOLOR | kCC_FULLOPEN | kCC_PREVENTFULLOPEN);
    // Font: screen fonts unless printer fonts; apply, hook and template removed.
    EXPECT_EQ(FontDialogFlags(0x218, false, 0, 0, 0), kCF_SCREENFONTS | kCF_INITTOLOGFONTSTRUCT);
    // Asking for printer fonts replaces the screen-fonts flag; the non-zero arguments here add
    // effects and a size limit, and INITTOLOGFONTSTRUCT is always present.
    EXPECT_EQ(FontDialogFlags(0, true, 0xFF, 8, 0), kCF_PRINTERFONTS | kCF_EFFECTS | kCF_LIMITSIZE | kCF_INITTOLOGFONTSTRUCT);
    // Print: hooks and templates removed, the device context always asked for.
    PrintOptions print;
    // Range 1 asks for page numbers and range 2 for the selection; none of the bits passed in as
    // 0xF000 reach the result.
    print.printRange = 1;
    print.showPrintToFile = false;
    print.preventWarning = true;
    EXPECT_EQ(PrintDialogFlags(0xF000, print), kPD_PAGENUMS | kPD_HIDEPRINTTOFILE | kPD_NOWARNING | kPD_RETURNDC_USEDEVMODECOPIES);
    print = {};
    print.printRange = 2;
    print.collate = true;
    EXPECT_EQ(PrintDialogFlags(0, print), kPD_SELECTION | kPD_COLLATE | kPD_RETURNDC_USEDEVMODECOPIES);
    // PrintRangeFrom reads the range back: page numbers give 1, selection gives 2, and any other
    // flag, such as collate, gives 0.
    EXPECT_EQ(PrintRangeFrom(kPD_PAGENUMS), 1);
    EXPECT_EQ(PrintRangeFrom(kPD_SELECTION), 2);
    EXPECT_EQ(PrintRangeFrom(kPD_COLLATE), 0);
    // Page setup: units pick the measure.
    EXPECT_EQ(PageSetupFlags(true, false, false, true, 0), kPSD_DISABLEMARGINS | kPSD_DISABLEPRINTER | kPSD_INTHOUSANDTHSOFINCHES);
    // Units 1 choose hundredths of millimetres where units 0 chose thousandths of inches.
    EXPECT_EQ(PageSetupFlags(false, true, true, false, 1), kPSD_DISABLEORIENTATION | kPSD_DISABLEPAPER | kPSD_INHUNDREDTHSOFMILLIMETERS);
    // The factor matches those units: a margin of 1 in units 0 goes to the dialog as 1000, and one
    // in units 1 as 100.
    EXPECT_EQ(PageSetupFactor(0), 1000);
    EXPECT_EQ(PageSetupFactor(1), 100);
}

} // namespace
