// The sliding alert's arithmetic, apart from any window: its slots, where it stands on the
// screen, the steps of its slides and the checks made before it shows. Sizes are twips
// (15 per pixel) unless named pixels. No window-system header here.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace popup {

// The alert's body (picBackground) and the height it starts from before sliding in.
inline constexpr int kAlertBodyWidth = 2055;
inline constexpr int kAlertBodyHeight = 1695;
inline constexpr int kAlertStartHeight = 90;
// Slides: up in steps of 10, down in steps of 5 until the height is 120 or less.
inline constexpr int kSlideInStep = 10;
inline constexpr int kSlideOutStep = 5;
inline constexpr int kSlideOutEndHeight = 120;
// The alert's timer takes 0 to 65535 milliseconds.
inline constexpr long kMaxAlertDuration = 65535;
inline constexpr int kAlertSlots = 4;
// The sounds the library carries.
inline constexpr long kFirstAlertSound = 101;
inline constexpr long kLastAlertSound = 103;

// Answers of the alert to its host.
inline constexpr wchar_t kAlertOkAnswer[] = L"User Clicked Ok On Chime Style Popup";
inline constexpr wchar_t kAlertMessageAnswer[] = L"User Clicked On Alert Message";
// The timer's refusal of a duration, and a missing sound.
inline constexpr wchar_t kInvalidPropertyValue[] = L"Invalid property value";
std::wstring MissingResourceText(long id); // "Resource with identifier '104' not found"

// What stops an alert before it shows; DisplayAlert returns the description.
class AlertFailure : public std::exception {
public:
    explicit AlertFailure(std::wstring description) : description_(std::move(description)) {}
    const std::wstring& description() const { return description_; }
    const char* what() const noexcept override { return "the alert could not be shown"; }

private:
    std::wstring description_;
};

// Hands out the next slot: 1, 2, 3, 4, 1, ... `alertSlot` is the last one handed out (0: none).
int NextAlertSlot(int& alertSlot);
// An alert holding the most recently handed-out slot gives the count back when it closes.
void ReleaseAlertSlot(int& alertSlot, int slot);

bool AlertDurationAccepted(long duration);

// Where an alert stands while it slides: left, top and size of its window.
struct AlertRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int bottom() const { return top + height; }
};

// The window of an alert in `slot` as it is first shown, 90 twips high; `frame*` is the
// window's outer size less its client size.
AlertRect FirstAlertRect(int screenWidthPixels, int screenHeightPixels, int frameWidth, int frameHeight, int slot);
// The full height an alert slides in to.
inline int FullAlertHeight(int frameHeight) { return kAlertBodyHeight + frameHeight; }

// One step of each slide; nullopt when the slide has ended. The bottom edge stays put in
// both: the alert grows up out of it and shrinks back down into it.
std::optional<AlertRect> SlideInStep(const AlertRect& now, int fullHeight);
std::optional<AlertRect> SlideOutStep(const AlertRect& now);

} // namespace popup

namespace popup {

// The alert's pictures, made in code so that tests know their pixels. Colours are
// 0x00BBGGRR. The body picture is 151 x 144 pixels, drawn unscaled from the body's top
// left; the close image is 13 x 12 pixels, normal or hovered.
inline constexpr int kAlertPictureWidth = 151;
inline constexpr int kAlertPictureHeight = 144;
inline constexpr int kCloseImageWidth = 13;
inline constexpr int kCloseImageHeight = 12;
uint32_t AlertBodyPixel(int x, int y);
uint32_t CloseImagePixel(bool hover, int x, int y);

// Text colours of the message: at rest, under the mouse (underlined), and after the mouse
// has left it for the body.
inline constexpr uint32_t kAlertMessageColour = 0xE0E0E0;
inline constexpr uint32_t kAlertMessageHoverColour = 0xFFFFC0;
inline constexpr uint32_t kAlertMessageLeftColour = 0xC0C0FF;
inline constexpr uint32_t kAlertBackColour = 0xE0E0E0;
inline constexpr uint32_t kAlertOkFaceColour = 0xFAC2A5;

} // namespace popup
