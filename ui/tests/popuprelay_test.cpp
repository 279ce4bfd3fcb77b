/*
 * Checks the pure helpers behind the popup relay without any window or component: the twenty
 * arguments built for the information balloon, the icon style table, leading-number parsing, the
 * auto-close delay and answer wait, and how an input answer is split and whether it needs a
 * message box.
 */
#include "ui/popuprelay.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using K = RelayArgument::Kind;

TEST(PopupRelay, ShowPopupGivesTheInformationBalloonArguments)
{
    struct Case {
        std::wstring title;
        std::wstring shown;
    } cases[] = {{L"", L"Torvane X"}, {L"Error Querying Server", L"Error Querying Server"}};
    for (const Case& c : cases) {
        RelayControls controls;
        FillForShowPopup(controls, L"Please query a server first.", c.title);
        const auto a = BalloonArguments(controls);
        // ASSERT rather than EXPECT, so the loop below never indexes past a shorter vector.
        ASSERT_EQ(a.size(), 20u);
        struct Expected {
            K kind;
            std::wstring text;
            double number;
            bool flag;
        } expected[] = {
            {K::Text, L"Please query a server first.", 0, false},
            {K::Text, c.shown, 0, false},
            {K::Long, L"", 64, false},
            {K::Int16, L"", 1, false},
            {K::Double, L"", 3, false},
            {K::Text, L"8", 0, false},
            {K::Text, L"Tahoma", 0, false},
            {K::Boolean, L"", 0, true},
            {K::Text, L"0", 0, false},
            {K::Text, L"0", 0, false},
            {K::Boolean, L"", 0, false},
            {K::Text, L"Abort", 0, false},
            {K::Boolean, L"", 0, false},
            {K::Text, L"Retry", 0, false},
            {K::Boolean, L"", 0, false},
            {K::Text, L"Ignore", 0, false},
            {K::Host, L"", 0, false},
            {K::Boolean, L"", 0, false},
            {K::Text, L"1", 0, false},
            {K::Text, L"Balloon", 0, false},
        };
        for (size_t i = 0; i < 20; ++i) {
            // Adds the argument's position, counted from one, to any failure message in this
            // iteration.
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(a[i].kind, expected[i].kind);
            EXPECT_EQ(a[i].text, expected[i].text);
            EXPECT_EQ(a[i].number, expected[i].number);
            EXPECT_EQ(a[i].flag, expected[i].flag);
        }
    }
}

TEST(PopupRelay, IconStyleLeadingNumberAndAutoClose)
{
    // Indexes 1, 2 and 3 map to styles 16, 48 and 64; index 0, anything past 3 and negatives give
    // 0.
    const std::pair<int, int> icons[] = {{0, 0}, {1, 16}, {2, 48}, {3, 64}, {4, 0}, {-1, 0}};
    for (const auto& [index, style] : icons)
        EXPECT_EQ(GetIconStyle(index), style) << index;

    const std::pair<const wchar_t*, double> numbers[] = {
        {L"3", 3}, {L"  12abc", 12}, {L"-2", -2}, {L"2.5s", 2.5}, {L"abc", 0}, {L"", 0}, {L".5", 0.5}, {L"+", 0}};
    for (const auto& [text, value] : numbers)
        EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << text;

    RelayControls controls;
    // A default RelayControls closes after 3 seconds; clearing Check2 gives 0, no auto-close.
    EXPECT_EQ(AutoCloseSeconds(controls), 3);
    controls.Check2 = 0;
    EXPECT_EQ(AutoCloseSeconds(controls), 0);

    // The wait is seconds times 1000 plus the margin; zero or negative seconds give no wait, and
    // 1e12 seconds is capped at 32767 before the margin is added.
    EXPECT_EQ(AnswerWaitMs(3), 3000 + kAnswerMarginMs);
    EXPECT_EQ(AnswerWaitMs(0), 0);
    EXPECT_EQ(AnswerWaitMs(-4), 0);
    EXPECT_EQ(AnswerWaitMs(1e12), 32767000 + kAnswerMarginMs);
}

TEST(PopupRelay, InputAnswersSplitAndWhatIsShown)
{
    struct Case {
        std::wstring message, first, last;
    } cases[] = {
        {L"A,B", L"A", L"B"}, {L"A,", L"A", L""}, {L"A,B,C", L"A", L"C"}, {L"Cancel", L"Cancel", L"Cancel"}, {L"", L"", L""},
    };
    for (const Case& c : cases) {
        const InputPieces p = SplitInputAnswer(c.message);
        EXPECT_EQ(p.first, c.first) << c.message;
        EXPECT_EQ(p.last, c.last) << c.message;
    }
    // A default piece, an empty answer and MiscEv need no box; another answer such as Retry does.
    EXPECT_FALSE(AnswerNeedsMessageBox({}));
    EXPECT_FALSE(AnswerNeedsMessageBox({true, L"MiscEv", L"", L""}));
    EXPECT_FALSE(AnswerNeedsMessageBox({true, L"", L"", L""}));
    EXPECT_TRUE(AnswerNeedsMessageBox({true, L"Retry", L"", L""}));
}

} // namespace
} // namespace ui
