/*
 * Parses the two list controls' stored looks from built-in layout text once, on first use, and
 * hands out each control's property bag by its window-qualified name.
 */
#include "app/faveslook.h"

namespace app {

namespace {

// As the windows' saved layouts hold them: keys in lower case, defaults left out.
constexpr wchar_t kLayout[] = LR"(
[frmMain.myFaves1 myFaves]
backgroundcolor = &H0
selectedbordercolor = &HFFFFFF
selectedtitlebackcolor = &H404040
selectedhostnamebackcolor = &HE0E0E0
backgroundhostnamecolor = &H404040
hostnametextcolor = &HFFFFFF
titletextcolor = &HFFFFFF
selectedtitletextcolor = &HFFFFFF
selectedhostnametextcolor = &HFFFFFF
playedhostnametextcolor = &H808080
playedtitletextcolor = &H808080
playedbordercolor = &HC0C0C0
backgroundpicture = picture("")
centerbackgroundpicture = False

[frmBuddies.myFaves1 myFaves]
backgroundcolor = &HFFFFFF
selectedbordercolor = &H404040
selectedtitlebackcolor = &HFF8080
selectedhostnamebackcolor = &H0
backgroundhostnamecolor = &HFFFFFF
selectedtitletextcolor = &HFFFFFF
playedhostnametextcolor = &HE0E0E0
playedtitletextcolor = &H400000
playedbordercolor = &HFF8080
backgroundpicture = picture("")
centerbackgroundpicture = False
)";

const controls::FormLayout& Layout()
{
    // Parsed once into a function-local static, whose initialisation C++ runs only once even when
    // several threads ask at the same time.
    static const controls::FormLayout layout = [] {
        controls::FormLayout parsed;
        controls::ParseLayout(kLayout, parsed);
        return parsed;
    }();
    return layout;
}

const controls::PropertyBag& Bag(const wchar_t* control)
{
    // A control missing from the layout gets this shared empty bag, so callers always receive a
    // valid reference.
    static const controls::PropertyBag none;
    const controls::ControlLayout* found = Layout().find(control);
    return found ? found->props : none;
}

} // namespace

const controls::PropertyBag& MainFavesStoredLook() { return Bag(L"frmMain.myFaves1"); }
const controls::PropertyBag& BuddiesFavesStoredLook() { return Bag(L"frmBuddies.myFaves1"); }

} // namespace app
