// Pinboard.dll: the list control `myFaves` that shows the favourites and the buddies.
//
// A host creates the control as a child window through the one exported function
// `CreateMyFaves` and works it through the abstract interface `_myFaves`; the control
// reports to the host through the event sink `__myFaves` that the host implements.
// Nothing but plain values, wide strings and interface pointers crosses this edge: no
// C++ exception and no standard-library type. A member that fails returns a numbered
// run-time error (0 when it succeeded) and leaves its description in `ErrorDescription`;
// the host raises it in its own code. See pinboard/README.md.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstddef>
#include <cstdint>

namespace pinboard {

// The control's window class.
inline constexpr wchar_t kWindowClass[] = L"Pinboard.myFaves";

// The events, raised synchronously from inside the control's methods and input handlers.
// A handler may call the control, and may destroy the window that holds it: the control
// stays valid until its last reference is released. Handlers must not let a C++ exception
// escape.
class __myFaves {
public:
    // HostName carries the queried row's game type (a copy).
    virtual void Query(const wchar_t* HostName) = 0;
    virtual void ReQuery() = 0;
    virtual void OLEDragDrop(IDataObject* Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X,
                             float& Y) = 0;
    virtual void ShowMenu() = 0;
    // NewDuration is `SkupenČasSekund` itself.
    virtual void DurationChange(int32_t& NewDuration) = 0;

protected:
    ~__myFaves() = default;
};

// Where a host keeps the list's stored look: its window's stored layout. Keys are matched
// without regard to case. The control reads and writes through this, so no library type
// crosses the edge.
class StoredProperties {
public:
    // Each read gives false when the key is missing or holds no value of that kind; the
    // control then takes the key's default.
    virtual bool ReadLong(const wchar_t* key, int32_t& value) = 0;
    virtual bool ReadBool(const wchar_t* key, bool& value) = 0;
    // A picture: the bytes of its image file, valid until the next call of the store.
    virtual bool ReadPicture(const wchar_t* key, const uint8_t*& bytes, size_t& size) = 0;
    // Each write leaves the key out when the value equals the default.
    virtual void WriteLong(const wchar_t* key, int32_t value, int32_t def) = 0;
    virtual void WriteBool(const wchar_t* key, bool value, bool def) = 0;
    // size 0: no picture, which is the default.
    virtual void WritePicture(const wchar_t* key, const uint8_t* bytes, size_t size) = 0;

protected:
    ~StoredProperties() = default;
};

// The skin fields of the scroller, six per sprite, then three more.
#define PINBOARD_SKIN_FIELDS(X)                                                                                 \
    X(GUI_SSOzadjeŠirina) X(GUI_SSOzadjeVišina) X(GUI_SSOzadjeX) X(GUI_SSOzadjeY) X(GUI_SSOzadjeXD)           \
    X(GUI_SSOzadjeYD) X(GUI_SSDrsnikOzadjeŠirina) X(GUI_SSDrsnikOzadjeVišina) X(GUI_SSDrsnikOzadjeX)          \
    X(GUI_SSDrsnikOzadjeY) X(GUI_SSDrsnikOzadjeXD) X(GUI_SSDrsnikOzadjeYD) X(GUI_SSDrsnikGorŠirina)           \
    X(GUI_SSDrsnikGorVišina) X(GUI_SSDrsnikGorX) X(GUI_SSDrsnikGorY) X(GUI_SSDrsnikGorXD) X(GUI_SSDrsnikGorYD) \
    X(GUI_SSDrsnikDolŠirina) X(GUI_SSDrsnikDolVišina) X(GUI_SSDrsnikDolX) X(GUI_SSDrsnikDolY)                  \
    X(GUI_SSDrsnikDolXD) X(GUI_SSDrsnikDolYD) X(GUI_SSGorŠirina) X(GUI_SSGorVišina) X(GUI_SSGorX)              \
    X(GUI_SSGorY) X(GUI_SSGorXD) X(GUI_SSGorYD) X(GUI_SSDolŠirina) X(GUI_SSDolVišina) X(GUI_SSDolX)            \
    X(GUI_SSDolY) X(GUI_SSDolXD) X(GUI_SSDolYD) X(GUI_SSDrsnikMiniVišina)

// The control. Row numbers are 1 to ListCount. Texts returned as `const wchar_t*` stay
// valid until the next call of the control.
class _myFaves {
public:
    // Lifetime: the creator holds one reference; the window holds its own until it is
    // destroyed (with its parent, or by DestroyWindow on hWnd()).
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;
    virtual HWND hWnd() = 0;
    // Description of the error last returned (empty after a member that succeeded).
    virtual const wchar_t* ErrorDescription() = 0;
    // Replaces the event sink (nullptr: no events), e.g. before the host goes away.
    virtual void SetEventSink(__myFaves* sink) = 0;

    // Rows.
    virtual long AddItem(const wchar_t* gameType, const wchar_t* passWord, const wchar_t* HostName,
                         const wchar_t* ServerName) = 0;
    virtual long Clear() = 0;
    virtual long Remove(int16_t Index) = 0;
    virtual long MultiIzbris() = 0;
    virtual long RefreshTitle(const wchar_t* Title, int16_t Index) = 0;
    virtual long RefreshPassword(const wchar_t* passWord, int16_t Index) = 0;

    // Background picture layout flags.
    virtual bool CenterBackgroundPicture() = 0;
    virtual long CenterBackgroundPicture(bool value) = 0;
    virtual bool LockBackgroundPicture() = 0;
    virtual long LockBackgroundPicture(bool value) = 0;
    virtual bool StretchBackgroundPicture() = 0;
    virtual long StretchBackgroundPicture(bool value) = 0;

    // Scroller.
    virtual long GUI() = 0;
    virtual long SetScroller(int16_t sWidth, bool bUP, bool bDown, bool bScaleScroller, int16_t bUPWidth,
                             int16_t bUPHeight, int16_t bDownWidth, int16_t bDownHeight, int16_t ScrollerHeight) = 0;
    virtual long LegaDrsnika() = 0;
    virtual long Poravnaj() = 0;
    virtual long AlwaysShowScroller(bool Vrednost) = 0;

    // Selection, the queried row and row fields.
    virtual long SelectIndex(int16_t Index) = 0;
    virtual long Query(int16_t Index) = 0;
    virtual long MS(int16_t Index) = 0;
    virtual long NoMS() = 0;
    virtual long RefreshHostName(int32_t NewTimeInSeconds, const wchar_t* NewHostName, int16_t Index) = 0;
    virtual long RefreshHost(const wchar_t* NewHost, int16_t Index) = 0;
    virtual long RefreshGameType(const wchar_t* NewGameType, int16_t Index) = 0;
    virtual long GetHost(int16_t Index) = 0;
    virtual long GetData(int16_t Index) = 0;
    virtual long AddPassWord(const wchar_t* passWord, int16_t Index) = 0;

    // Colours (red in the low byte) and the background picture.
    virtual uint32_t BackgroundColor() = 0;
    virtual long BackgroundColor(uint32_t value) = 0;
    virtual uint32_t SelectedBorderColor() = 0;
    virtual long SelectedBorderColor(uint32_t value) = 0;
    virtual uint32_t SelectedTitleBackColor() = 0;
    virtual long SelectedTitleBackColor(uint32_t value) = 0;
    virtual uint32_t SelectedHostNameBackColor() = 0;
    virtual long SelectedHostNameBackColor(uint32_t value) = 0;
    virtual uint32_t BackgroundHostNameColor() = 0;
    virtual long BackgroundHostNameColor(uint32_t value) = 0;
    virtual uint32_t HostNameTextColor() = 0;
    virtual long HostNameTextColor(uint32_t value) = 0;
    virtual uint32_t TitleTextColor() = 0;
    virtual long TitleTextColor(uint32_t value) = 0;
    virtual uint32_t SelectedTitleTextColor() = 0;
    virtual long SelectedTitleTextColor(uint32_t value) = 0;
    virtual uint32_t SelectedHostNameTextColor() = 0;
    virtual long SelectedHostNameTextColor(uint32_t value) = 0;
    virtual uint32_t PlayedTitleTextColor() = 0;
    virtual long PlayedTitleTextColor(uint32_t value) = 0;
    virtual uint32_t PlayedHostNameTextColor() = 0;
    virtual long PlayedHostNameTextColor(uint32_t value) = 0;
    virtual uint32_t PlayedBorderColor() = 0;
    virtual long PlayedBorderColor(uint32_t value) = 0;
    // The control copies the bitmap (the caller keeps and frees its own; it must not be
    // selected into a device context); nullptr removes the picture. Reading gives the
    // control's copy, owned by the control and valid until the picture is set again.
    virtual HBITMAP BackgroundPicture() = 0;
    virtual long BackgroundPicture(HBITMAP picture) = 0;

    // The stored look: the twelve colours, the picture and its three flags, read when the
    // host's window loads (before any row is added) and written when its layout is saved.
    virtual long ReadStoredProperties(StoredProperties& bag) = 0;
    virtual long WriteStoredProperties(StoredProperties& bag) = 0;

    // Public fields, in declaration order.
    virtual bool GU() = 0;
    virtual void GU(bool value) = 0;
    virtual int16_t VelikostVrstice() = 0;
    virtual void VelikostVrstice(int16_t value) = 0;
    virtual int16_t ListCount() = 0; // follows the rows; not written by hosts
    virtual int16_t Selected() = 0;
    virtual void Selected(int16_t value) = 0;
    virtual int16_t Querying() = 0;
    virtual void Querying(int16_t value) = 0;
    virtual int32_t PoložajZgoraj() = 0;
    virtual void PoložajZgoraj(int32_t value) = 0;
    virtual int16_t hostLength() = 0;
    virtual void hostLength(int16_t value) = 0;
    virtual bool AShowScroller() = 0;
    virtual void AShowScroller(bool value) = 0;
    virtual int16_t bDrsnikMiniVišina() = 0;
    virtual void bDrsnikMiniVišina(int16_t value) = 0;
    virtual bool DrsnikScale() = 0;
    virtual void DrsnikScale(bool value) = 0;
    virtual bool MultiSelect() = 0;
    virtual void MultiSelect(bool value) = 0;
    virtual int16_t NačinMultiSelect() = 0;
    virtual void NačinMultiSelect(int16_t value) = 0;
    virtual int16_t prvaMultiSelect() = 0;
    virtual void prvaMultiSelect(int16_t value) = 0;
    virtual bool ZačetMS() = 0;
    virtual void ZačetMS(bool value) = 0;
    virtual bool NePredvajaj() = 0;
    virtual void NePredvajaj(bool value) = 0;
    virtual int32_t SkupenČasSekund() = 0;
    virtual void SkupenČasSekund(int32_t value) = 0;
    virtual const wchar_t* gGameType() = 0;
    virtual void gGameType(const wchar_t* value) = 0;
    virtual const wchar_t* gPassWord() = 0;
    virtual void gPassWord(const wchar_t* value) = 0;
    virtual const wchar_t* gTitle() = 0;
    virtual void gTitle(const wchar_t* value) = 0;
    virtual const wchar_t* gHostName() = 0;
    virtual void gHostName(const wchar_t* value) = 0;
    // The skin picture of the scroller: a device context to copy sprites from.
    virtual HDC PictureData() = 0;
    virtual void PictureData(HDC value) = 0;
#define PINBOARD_SKIN_MEMBER(name)             \
    virtual int16_t name() = 0;                \
    virtual void name(int16_t value) = 0;
    PINBOARD_SKIN_FIELDS(PINBOARD_SKIN_MEMBER)
#undef PINBOARD_SKIN_MEMBER
    virtual bool GUI_SSDrsnikScale() = 0;
    virtual void GUI_SSDrsnikScale(bool value) = 0;
    virtual bool GUI_SSVednoKaži() = 0;
    virtual void GUI_SSVednoKaži(bool value) = 0;

protected:
    ~_myFaves() = default;
};

} // namespace pinboard

// (Plain C calling convention, so the exported name is the same on 32 and 64 bits.)
// Creates the control as a child window of `parent` at (left, top), width × height
// pixels, with the child id `id`; `sink` may be nullptr. On success *control holds one
// reference and the result is 0; otherwise the result is an error number.
extern "C" long CreateMyFaves(HWND parent, int left, int top, int width, int height, int id,
                                     pinboard::__myFaves* sink, pinboard::_myFaves** control);
