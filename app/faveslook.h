// The look stored with the browser's two list controls (their windows' layouts): the main
// window's favourites, a black list with white text on dark grey host boxes, and the
// buddies window's, white with blue highlights. No picture in either, and not centred.
#pragma once

#include "platform/controls/properties.h"

namespace app {

const controls::PropertyBag& MainFavesStoredLook();
const controls::PropertyBag& BuddiesFavesStoredLook();

} // namespace app
