/*
 * Turns the relay window's controls into the balloon call's arguments and reads the answers that
 * come back. FillForShowPopup sets the controls for ShowPopup, and BalloonArguments reads them
 * back in parameter order through GetIconStyle and AutoCloseSeconds, which relies on
 * LeadingNumber. AnswerWaitMs, SplitInputAnswer and AnswerNeedsMessageBox handle the reply.
 */
#include "ui/popuprelay.h"

#include <cmath>
#include <cwctype>

namespace ui {

void FillForShowPopup(RelayControls& c, const std::wstring& message, const std::wstring& title)
{
    c.Option2 = {true, false};
    SelectEntry(c.Combo1, kIconEntries, L"Information");
    SelectEntry(c.Combo4, kStyleEntries, L"Balloon");
    c.Text11 = message;
    // An empty title falls back to the program's name.
    c.txtTitle = title.empty() ? std::wstring(kProgramTitle) : title;
    // Both Text3 fields become "0" in place of the "34" the window loads with.
    c.Text3 = {L"0", L"0"};
}

int GetIconStyle(int combo1Index)
{
    // Positions of kIconEntries map as follows: Critical (1) gives 16, Exclamation (2) gives 48
    // and Information (3) gives 64. "No Icon" and any out-of-range index give 0.
    switch (combo1Index) {
    case 1:
        return 16;
    case 2:
        return 48;
    case 3:
        return 64;
    default:
        return 0;
    }
}

// Example: "  -1.5s" gives -1.5 and ".5" gives 0.5, while "abc", "-" and "" give 0 because no
// digit is seen.
double LeadingNumber(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
        sign = text[i] == L'-' ? -1 : 1;
        ++i;
    }
    double value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        digits = true;
    }
    if (i < text.size() && text[i] == L'.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
            value += (text[i] - L'0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    return digits ? sign * value : 0;
}

double AutoCloseSeconds(const RelayControls& c)
{
    // Check2 acts as a multiplier: unchecked (0) gives 0 whatever Text2 holds, and checked with
    // Text2 "3" gives 3.
    return c.Check2 * LeadingNumber(c.Text2);
}

std::vector<RelayArgument> BalloonArguments(const RelayControls& c)
{
    using K = RelayArgument::Kind;
    const auto text = [](const std::wstring& s) { return RelayArgument{K::Text, s, 0, false}; };
    const auto boolean = [](bool b) { return RelayArgument{K::Boolean, {}, 0, b}; };
    // Position in this list is the parameter position, so entries must keep their order; the Host
    // entry carries only its kind.
    return {
        text(c.Text11),
        text(c.txtTitle),
        {K::Long, {}, static_cast<double>(GetIconStyle(c.Combo1)), false},
        {K::Int16, {}, static_cast<double>(c.Check3), false},
        {K::Double, {}, AutoCloseSeconds(c), false},
        text(EntryText(c.Combo2, kFontSizeEntries)),
        text(c.Text1),
        boolean(c.Option2[0]),
        text(c.Text3[0]),
        text(c.Text3[1]),
        boolean(c.Option1[1]),
        text(c.txt1),
        boolean(c.Option1[2]),
        text(c.txt2),
        boolean(c.Option1[3]),
        text(c.txt3),
        {K::Host, {}, 0, false},
        boolean(false),
        text(EntryText(c.Combo5, kBoxEntries)),
        text(EntryText(c.Combo4, kStyleEntries)),
    };
}

int AnswerWaitMs(double autoCloseSeconds)
{
    if (!(autoCloseSeconds > 0))
        return 0;
    // The balloon takes the whole seconds (16-bit); anything larger it cannot be asked for.
    const double seconds = std::fmin(autoCloseSeconds, 32767.0);
    // Example: 2.0001 seconds gives ceil(2000.1) = 2001 plus the 5000 margin, so 7001 ms.
    return static_cast<int>(std::ceil(seconds * 1000)) + kAnswerMarginMs;
}

InputPieces SplitInputAnswer(const std::wstring& message)
{
    // "a,b,c" gives "a" and "c"; "a,b" gives "a" and "b".
    const size_t first = message.find(L',');
    if (first == std::wstring::npos)
        return {message, message};
    const size_t last = message.rfind(L',');
    return {message.substr(0, first), message.substr(last + 1)};
}

bool AnswerNeedsMessageBox(const BalloonAnswer& a)
{
    // An empty answer or the MiscEv answer shows no box, even when answered.
    return a.answered && !a.MsgAnswer.empty() && a.MsgAnswer != kMiscEvAnswer;
}

} // namespace ui
