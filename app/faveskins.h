// The look of the two list controls (favourites on the main window, buddies on the buddies
// window): the scroller's sprite sheet `picScroll` and the geometry of its sprites.
#pragma once

#include "app/faveslist.h"
#include "app/scrollskinsheet.h"

#include <windows.h>

namespace app {

// The picture box that holds a window's scroller sprite sheet (the browser's 91 x 41
// sheet): a memory device context the list control copies its sprites from.
class SkinPicture {
public:
    HDC hdc() const { return sheet_.dc(); }

private:
    ScrollSkinSheet sheet_;
};

// The sprite geometry of both lists (the same values on both windows).
void SetMainFavesSkin(FavesList& list);
void SetBuddiesFavesSkin(FavesList& list);

// Skins a list control from the sprite sheet in `sheet`: the geometry above, the scroller
// always shown, drawn from the sheet and sized from the geometry.
void SkinListControl(pinboard::_myFaves& control, HDC sheet);

// Skins the list: the sheet, the geometry, the scroller always shown, drawn from the sheet
// and sized from the geometry. The buddies' list is hidden meanwhile.
void InitMainFavesList(FavesList& list, const SkinPicture& picScroll);
void InitBuddiesFavesList(FavesList& list, const SkinPicture& picScroll);

} // namespace app
