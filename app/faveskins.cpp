/*
 * Applies one fixed set of scroller sprite positions and sizes to a list control, then has the
 * control build its look from a sprite sheet. Both windows' lists get the same geometry.
 */
#include "app/faveskins.h"

namespace app {

namespace {

// Every sprite's size and its two source positions in the sheet, plus the scroller's minimum
// height, no scaling, and always shown, are set as the control's properties.
void SetSkinGeometry(pinboard::_myFaves& c)
{
    c.GUI_SSOzadjeŠirina(13);
    c.GUI_SSOzadjeVišina(40);
    c.GUI_SSOzadjeX(26);
    c.GUI_SSOzadjeY(0);
    c.GUI_SSOzadjeXD(26);
    c.GUI_SSOzadjeYD(0);
    c.GUI_SSDrsnikOzadjeŠirina(13);
    c.GUI_SSDrsnikOzadjeVišina(40);
    c.GUI_SSDrsnikOzadjeX(65);
    c.GUI_SSDrsnikOzadjeY(0);
    c.GUI_SSDrsnikOzadjeXD(78);
    c.GUI_SSDrsnikOzadjeYD(0);
    c.GUI_SSDrsnikGorŠirina(13);
    c.GUI_SSDrsnikGorVišina(21);
    c.GUI_SSDrsnikGorX(39);
    c.GUI_SSDrsnikGorY(0);
    c.GUI_SSDrsnikGorXD(52);
    c.GUI_SSDrsnikGorYD(0);
    c.GUI_SSDrsnikDolŠirina(13);
    c.GUI_SSDrsnikDolVišina(20);
    c.GUI_SSDrsnikDolX(39);
    c.GUI_SSDrsnikDolY(21);
    c.GUI_SSDrsnikDolXD(52);
    c.GUI_SSDrsnikDolYD(21);
    c.GUI_SSGorŠirina(13);
    c.GUI_SSGorVišina(17);
    c.GUI_SSGorX(0);
    c.GUI_SSGorY(0);
    c.GUI_SSGorXD(13);
    c.GUI_SSGorYD(0);
    c.GUI_SSDolŠirina(13);
    c.GUI_SSDolVišina(17);
    c.GUI_SSDolX(0);
    c.GUI_SSDolY(17);
    c.GUI_SSDolXD(13);
    c.GUI_SSDolYD(17);
    c.GUI_SSDrsnikMiniVišina(41);
    c.GUI_SSDrsnikScale(false);
    c.GUI_SSVednoKaži(true);
}

} // namespace

void SetMainFavesSkin(FavesList& list) { SetSkinGeometry(*list.operator->()); }
void SetBuddiesFavesSkin(FavesList& list) { SetSkinGeometry(*list.operator->()); }

void SkinListControl(pinboard::_myFaves& c, HDC sheet)
{
    // The order matters. The sheet and geometry are set before GUI(), and SetScroller reads back
    // the sizes just set.
    c.PictureData(sheet);
    SetSkinGeometry(c);
    c.AlwaysShowScroller(true);
    c.GUI();
    c.SetScroller(c.GUI_SSOzadjeŠirina(), true, true, true, c.GUI_SSGorŠirina(), c.GUI_SSGorVišina(),
                  c.GUI_SSDolŠirina(), c.GUI_SSDolVišina(), c.GUI_SSDrsnikMiniVišina());
}

void InitMainFavesList(FavesList& list, const SkinPicture& picScroll)
{
    if (list.created())
        SkinListControl(*list.operator->(), picScroll.hdc());
}

void InitBuddiesFavesList(FavesList& list, const SkinPicture& picScroll)
{
    // The buddies list is hidden while it is skinned and shown again afterwards. Skinning is
    // skipped when the control was never created.
    HWND window = list.hwnd();
    if (window)
        ShowWindow(window, SW_HIDE);
    if (list.created())
        SkinListControl(*list.operator->(), picScroll.hdc());
    if (window)
        ShowWindow(window, SW_SHOW);
}

} // namespace app
