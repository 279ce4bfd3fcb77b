// The balloon relay's parameters, apart from any window: what the relay window's controls
// hold, what ShowPopup writes into them, the twenty arguments they become, and the answers.
// No window-system header here.
#pragma once

#include "core/programname.h"

#include <array>
#include <string>
#include <vector>

namespace ui {

inline constexpr const wchar_t* kProgramTitle = core::kProgramName;
inline constexpr wchar_t kMiscEvAnswer[] = L"MiscEv";

// Entries of the relay window's drop-down lists.
inline const std::array<const wchar_t*, 4> kIconEntries = {L"No Icon", L"Critical", L"Exclamation", L"Information"};
inline const std::array<const wchar_t*, 8> kFontSizeEntries = {L"7", L"8", L"9", L"10", L"11", L"12", L"20", L"32"};
inline const std::array<const wchar_t*, 2> kBoxEntries = {L"1", L"2"};
inline const std::array<const wchar_t*, 2> kStyleEntries = {L"Input", L"Balloon"};

// frmPopup's controls with the values they have when the window loads.
struct RelayControls {
    std::wstring Text11 = L"This is a sample message.";
    std::wstring txtTitle = kProgramTitle;
    int Combo1 = 3; // selected entry of kIconEntries
    int Check3 = 1;
    int Check2 = 1;
    std::wstring Text2 = L"3";
    int Combo2 = 1; // kFontSizeEntries
    std::wstring Text1 = L"Tahoma";
    std::array<bool, 2> Option2 = {true, false};
    std::array<std::wstring, 2> Text3 = {L"34", L"34"};
    std::array<bool, 4> Option1 = {false, false, false, false};
    std::wstring txt1 = L"Abort";
    std::wstring txt2 = L"Retry";
    std::wstring txt3 = L"Ignore";
    int Combo5 = 0; // kBoxEntries
    int Combo4 = 0; // kStyleEntries
};

// Selects the entry of a drop-down list whose text is `text`; nothing when there is none.
template <size_t N>
void SelectEntry(int& index, const std::array<const wchar_t*, N>& entries, const std::wstring& text)
{
    for (size_t i = 0; i < N; ++i)
        if (text == entries[i])
            index = static_cast<int>(i);
}

// The text of a drop-down list's selected entry; empty when none is selected.
template <size_t N>
std::wstring EntryText(int index, const std::array<const wchar_t*, N>& entries)
{
    return index >= 0 && static_cast<size_t>(index) < N ? entries[static_cast<size_t>(index)] : L"";
}

// What ShowPopup writes into the controls.
void FillForShowPopup(RelayControls& controls, const std::wstring& message, const std::wstring& title);

// IconType of the icon list's entry: 0, 16, 48, 64; other indexes 0.
int GetIconStyle(int combo1Index);

// The number a text begins with (leading blanks skipped); 0 when it begins with none.
double LeadingNumber(const std::wstring& text);

// One argument of popUpBalloon as the relay passes it.
struct RelayArgument {
    enum class Kind { Text, Long, Int16, Double, Boolean, Host };
    Kind kind = Kind::Text;
    std::wstring text;
    double number = 0; // Long, Int16, Double
    bool flag = false; // Boolean
};

// The twenty arguments, in order, that the controls give.
std::vector<RelayArgument> BalloonArguments(const RelayControls& controls);

// Seconds of the balloon's auto-close that the controls ask for (0: none).
double AutoCloseSeconds(const RelayControls& controls);

// How long a relay waits for a balloon's answer: its auto-close and a margin; 0 when the
// balloon has no auto-close (then only the balloon's window going away ends the wait).
inline constexpr int kAnswerMarginMs = 5000;
// A wait whose balloon window cannot be seen and that has no auto-close ends after this.
inline constexpr int kUnseenBalloonWaitMs = 20000;
int AnswerWaitMs(double autoCloseSeconds);

// InputBack's text split at every ",": the first and the last piece; without a comma the
// whole text goes into both.
struct InputPieces {
    std::wstring first;
    std::wstring last;
};
InputPieces SplitInputAnswer(const std::wstring& message);

// One balloon's answer: a flag apart from the text, so an empty answer is still an answer.
struct BalloonAnswer {
    bool answered = false;
    std::wstring MsgAnswer;
    std::wstring InputAnswer1;
    std::wstring InputAnswer2;
};

// Whether an answered balloon's answer is shown in a message box.
bool AnswerNeedsMessageBox(const BalloonAnswer& answer);

} // namespace ui
