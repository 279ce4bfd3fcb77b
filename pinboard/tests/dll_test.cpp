// Pinboard.dll as a host uses it: the exported factory, the window class, the interface
// and its numbered errors.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "pinboard/pinboard.h"

namespace {

// Test sink that counts Query callbacks and keeps the text of the last one. This lets the test
// check that Query(2) reaches the host with row 2's game type, which arrives in the parameter
// named HostName. The other callbacks do nothing.
class CountingSink : public pinboard::__myFaves {
public:
    int queries = 0;
    std::wstring lastGameType;
    void Query(const wchar_t* HostName) override
    {
        ++queries;
        lastGameType = HostName;
    }
    void ReQuery() override {}
    void OLEDragDrop(IDataObject*, int32_t&, int16_t&, int16_t&, float&, float&) override {}
    void ShowMenu() override {}
    void DurationChange(int32_t&) override {}
};

TEST(PinboardDll, CreatesTheControlAndWorksItThroughTheInterface)
{
    HWND parent = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 380, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    CountingSink sink;
    pinboard::_myFaves* list = nullptr;
    // Returns 0 on success and hands the interface back through the last argument. 7 becomes the
    // child window's control ID, which GetDlgCtrlID checks below.
    ASSERT_EQ(CreateMyFaves(parent, 0, 0, 377, 337, 7, &sink, &list), 0);
    ASSERT_NE(list, nullptr);
    wchar_t className[64] = {};
    GetClassNameW(list->hWnd(), className, 64);
    EXPECT_STREQ(className, L"Pinboard.myFaves");
    EXPECT_EQ(GetParent(list->hWnd()), parent);
    EXPECT_EQ(GetDlgCtrlID(list->hWnd()), 7);

    // Start values.
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->hostLength(), 110);
    EXPECT_EQ(list->Selected(), 0);
    EXPECT_FALSE(list->GU());

    EXPECT_EQ(list->AddItem(L"CTF", L"secret", L"10.0.0.1:2302", L"Blood Gulch"), 0);
    EXPECT_EQ(list->AddItem(L"Slayer", L"", L"10.0.0.2:2302", L"Hang 'Em High"), 0);
    EXPECT_EQ(list->GetData(2), 0);
    EXPECT_STREQ(list->gTitle(), L"Hang 'Em High");
    EXPECT_STREQ(list->gHostName(), L"10.0.0.2:2302");
    EXPECT_STREQ(list->gGameType(), L"Slayer");
    EXPECT_EQ(list->GetData(1), 0);
    EXPECT_STREQ(list->gPassWord(), L"secret");

    EXPECT_EQ(list->Query(2), 0);
    EXPECT_EQ(sink.queries, 1);
    EXPECT_EQ(sink.lastGameType, L"Slayer");

    // With only two rows, row 3 names no element, so the call returns error number 340 and
    // ErrorDescription holds its text.
    EXPECT_EQ(list->RefreshTitle(L"x", 3), 340);
    EXPECT_STREQ(list->ErrorDescription(), L"Control array element '3' doesn't exist");
    EXPECT_EQ(list->RefreshHostName(5, L"x", 1), 13);
    EXPECT_STREQ(list->ErrorDescription(), L"Type mismatch");
    EXPECT_EQ(list->Remove(1), 0);
    EXPECT_STREQ(list->ErrorDescription(), L"");
    EXPECT_EQ(list->ListCount(), 1);

    // The sink lives on this stack frame, so it is detached before the window goes. Destroying the
    // parent takes the child with it, after which hWnd() reads null. The interface object stays
    // alive until Release, which here returns a count of 0.
    list->SetEventSink(nullptr);
    DestroyWindow(parent);
    EXPECT_EQ(list->hWnd(), nullptr);
    EXPECT_EQ(list->Release(), 0u);
}

} // namespace
