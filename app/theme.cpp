/*
 * Keeps the main window's five theme colours and paints them onto its controls. LoadColors reads
 * each slot's text from the colours key, writing the slot's default where the value is absent, and
 * hands the five texts to ApplyColors, which calls one Apply method per slot. Each Apply method
 * converts its text with the slot's default, stores the number in applied_ and paints the controls
 * that slot feeds, the favourites list only once it has been created. applyThemeColour,
 * storeThemeColour and shownThemeColour work on one slot each: paint, write to the key, and read
 * back what the window shows. The colours dialog is built over this object and opened by
 * cmdColors.
 */
#include "app/theme.h"

#include "core/registry.h"
#include "core/settings.h"
#include "platform/controls/gdi.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <string_view>

namespace app {

namespace {

using ui::theme::Slot;

std::wstring g_colorsKey; // a test's own key; empty: the program's key below the settings root

size_t SlotIndex(Slot slot) { return static_cast<size_t>(slot); }

// Theme numbers are kept as given in applied_; this turns one into the COLORREF that is drawn.
COLORREF Drawn(uint32_t colour) { return controls::ResolveColour(colour); }

// A check box drawn with visual styles ignores the control colours; without them Windows
// shows what Wine shows.
void PlainCheckBox(HWND box)
{
    // A null handle is skipped.
    if (box)
        SetWindowTheme(box, L"", L"");
}

// The five list colours the theme paints, each converted with the default of the slot that
// feeds it.
void PaintFavourites(pinboard::_myFaves& list, std::wstring_view property, const std::wstring& text)
{
    // Maps a property name to its setter and to the slot whose default fills in; names not in the
    // table set nothing, and two names share the texts2 default.
    struct Target {
        const wchar_t* property;
        long (pinboard::_myFaves::*set)(uint32_t);
        Slot slot;
    };
    static constexpr Target kTargets[] = {
        {L"BackgroundColor", &pinboard::_myFaves::BackgroundColor, Slot::backColor},
        {L"TitleTextColor", &pinboard::_myFaves::TitleTextColor, Slot::texts2},
        {L"SelectedTitleTextColor", &pinboard::_myFaves::SelectedTitleTextColor, Slot::texts2},
        {L"SelectedHostNameTextColor", &pinboard::_myFaves::SelectedHostNameTextColor, Slot::texts},
        {L"SelectedHostNameBackColor", &pinboard::_myFaves::SelectedHostNameBackColor, Slot::shapes},
    };
    for (const Target& target : kTargets)
        if (property == target.property)
            (list.*target.set)(ui::theme::ColourOrDefault(text, target.slot));
}

} // namespace

std::wstring ColorTheme::ColorsKey() { return g_colorsKey.empty() ? core::ColorsKey() : g_colorsKey; }
void ColorTheme::SetColorsKey(const std::wstring& key) { g_colorsKey = key; }

// applied_ starts at each slot's default, so shownThemeColour has a number even before LoadColors.
ColorTheme::ColorTheme(frmMain& form) : form_(form), frmColors_(std::make_unique<ui::frmColors>(*this))
{
    for (Slot slot : ui::theme::kSlots)
        applied_[SlotIndex(slot)] = ui::theme::DefaultColour(slot);
    // Checks on every call whether the list exists, so the Apply methods may run before it is
    // created and then skip it.
    favouritesColour = [this](const wchar_t* property, const std::wstring& text) {
        if (form_.myFaves1.created())
            PaintFavourites(*form_.myFaves1.operator->(), property, text);
    };
    // The click is wired only if the button exists.
    if (form_.cmdColors)
        form_.cmdColors->events.Click = [this] { cmdColors_Click(); };
    for (HWND box : form_.chkOptions)
        PlainCheckBox(box);
    PlainCheckBox(form_.chkSplash);
    PlainCheckBox(form_.chkOldSplash);
}

ColorTheme::~ColorTheme() = default;

void ColorTheme::cmdColors_Click() { frmColors_->Show(); }

void ColorTheme::LoadColors()
{
    std::array<std::wstring, 5> texts;
    // A value not found in the key is replaced by the slot's default text and written back, so the
    // next run finds it.
    for (Slot slot : ui::theme::kSlots) {
        std::wstring text = core::RegGetString(HKEY_CURRENT_USER, ColorTheme::ColorsKey(), ui::theme::ValueName(slot));
        if (text == core::kNotFound) {
            text = ui::theme::DefaultText(slot);
            core::RegSetValue(HKEY_CURRENT_USER, ColorTheme::ColorsKey(), ui::theme::ValueName(slot), REG_SZ, text);
        }
        texts[SlotIndex(slot)] = text;
    }
    // ApplyColors takes its texts in the order back, shapes, border, texts, texts2, but paints
    // back, texts, texts2, shapes, border.
    ApplyColors(texts[SlotIndex(Slot::backColor)], texts[SlotIndex(Slot::shapes)], texts[SlotIndex(Slot::shapesbrdr)],
                texts[SlotIndex(Slot::texts)], texts[SlotIndex(Slot::texts2)]);
}

void ColorTheme::ApplyColors(const std::wstring& backColor, const std::wstring& shapes, const std::wstring& shapesbrdr,
                             const std::wstring& texts, const std::wstring& texts2)
{
    ApplyBackColor(backColor);
    ApplyTextColor(texts);
    ApplyText2Color(texts2);
    ApplyShapeColor(shapes);
    ApplyShapeBorderColor(shapesbrdr);
}

// A stored text that is not a colour counts as the slot's default for this run; the stored
// text stays as it is.

void ColorTheme::ApplyBackColor(const std::wstring& text)
{
    const uint32_t colour = ui::theme::ColourOrDefault(text, Slot::backColor);
    applied_[SlotIndex(Slot::backColor)] = colour;
    const COLORREF drawn = Drawn(colour);
    form_.grdServers.setRowBackColor(drawn);
    for (Panel* panel : {&form_.PicBG, &form_.picFaves, &form_.picFaves2, &form_.PicAbout, &form_.picSettings,
                         &form_.picRef, &form_.picLaunch, &form_.picScore, &form_.picTools, &form_.PicServers,
                         &form_.PicChat})
        panel->setBackColor(drawn);
    form_.BackColor(colour);
    SetControlBackColor(form_.chkSplash, drawn);
    SetControlBackColor(form_.chkOldSplash, drawn);
    favouritesColour(L"BackgroundColor", text);
    // Only the loaded elements of cmdMenu are painted.
    for (size_t i = 0; i < form_.cmdMenu.size(); ++i)
        if (form_.cmdMenu.loaded(i))
            form_.cmdMenu[i].BackColor(colour);
}

void ColorTheme::ApplyTextColor(const std::wstring& text)
{
    const uint32_t colour = ui::theme::ColourOrDefault(text, Slot::texts);
    applied_[SlotIndex(Slot::texts)] = colour;
    const COLORREF drawn = Drawn(colour);
    // lblText2 element 0 and lblText from element 1 take the dark text colour; the lists are
    // invalidated so they redraw with it.
    SetControlForeColor(form_.lblText2[0], drawn);
    for (size_t i = 1; i < form_.lblText.size(); ++i)
        SetControlForeColor(form_.lblText[i], drawn);
    for (HWND box : form_.chkOptions)
        SetControlForeColor(box, drawn);
    SetControlForeColor(form_.lblPlayers, drawn);
    // The selected favourite's host stands on a box of the label colour, like the text of the
    // label boxes and the detail lists: it takes their text colour, not the light one.
    favouritesColour(L"SelectedHostNameTextColor", text);
    for (HWND list : {form_.ListView1, form_.ListView2, form_.ListView3, form_.ListView4, form_.ListView5}) {
        ListView_SetTextColor(list, drawn);
        InvalidateRect(list, nullptr, TRUE);
    }
    for (size_t i = 0; i < form_.cmdMenu.size(); ++i)
        if (form_.cmdMenu.loaded(i))
            form_.cmdMenu[i].ForeColor(colour);
}

// Runs after ApplyTextColor in ApplyColors, so lblText 26 to 32 and the menu buttons' text end up
// in this colour, not the dark one.
void ColorTheme::ApplyText2Color(const std::wstring& text)
{
    const uint32_t colour = ui::theme::ColourOrDefault(text, Slot::texts2);
    applied_[SlotIndex(Slot::texts2)] = colour;
    const COLORREF drawn = Drawn(colour);
    // Elements 1 to 9 of lblText2; element 11 keeps its own colours.
    for (size_t i = 1; i <= 9; ++i)
        SetControlForeColor(form_.lblText2[i], drawn);
    for (size_t i = 26; i <= 32; ++i)
        SetControlForeColor(form_.lblText[i], drawn);
    SetControlForeColor(form_.lblFaveHeading, drawn);
    for (HWND caption : form_.lblFaveCaption)
        SetControlForeColor(caption, drawn);
    for (const wchar_t* property : {L"TitleTextColor", L"SelectedTitleTextColor"})
        favouritesColour(property, text);
    SetControlForeColor(form_.chkSplash, drawn);
    SetControlForeColor(form_.chkOldSplash, drawn);
    SetControlForeColor(form_.lblData, drawn);
    for (size_t i = 0; i < form_.cmdMenu.size(); ++i)
        if (form_.cmdMenu.loaded(i))
            form_.cmdMenu[i].ForeColor(colour);
}

// Fills every shpInfo shape and invalidates its owner to repaint it; the option boxes and the five
// lists take this colour as background.
void ColorTheme::ApplyShapeColor(const std::wstring& text)
{
    const uint32_t colour = ui::theme::ColourOrDefault(text, Slot::shapes);
    applied_[SlotIndex(Slot::shapes)] = colour;
    const COLORREF drawn = Drawn(colour);
    for (Shape& shape : form_.shpInfo) {
        shape.fill = drawn;
        shape.filled = true;
        if (shape.owner)
            InvalidateRect(shape.owner, nullptr, TRUE);
    }
    for (HWND box : form_.chkOptions)
        SetControlBackColor(box, drawn);
    for (HWND list : {form_.ListView1, form_.ListView2, form_.ListView3, form_.ListView4, form_.ListView5}) {
        ListView_SetBkColor(list, drawn);
        ListView_SetTextBkColor(list, drawn);
        InvalidateRect(list, nullptr, TRUE);
    }
    favouritesColour(L"SelectedHostNameBackColor", text);
    form_.picRefresh.setBackColor(drawn);
    form_.picJoin.setBackColor(drawn);
    for (size_t i = 0; i < form_.cmdMenu.size(); ++i)
        if (form_.cmdMenu.loaded(i))
            form_.cmdMenu[i].GradientColor(colour);
}

// The same shapes get this colour as border, and ln1 as background.
void ColorTheme::ApplyShapeBorderColor(const std::wstring& text)
{
    const uint32_t colour = ui::theme::ColourOrDefault(text, Slot::shapesbrdr);
    applied_[SlotIndex(Slot::shapesbrdr)] = colour;
    const COLORREF drawn = Drawn(colour);
    for (Shape& shape : form_.shpInfo) {
        shape.border = drawn;
        if (shape.owner)
            InvalidateRect(shape.owner, nullptr, TRUE);
    }
    SetControlBackColor(form_.ln1, drawn);
}

// Paints one slot and leaves the key unchanged; storeThemeColour only writes the text and paints
// nothing.
void ColorTheme::applyThemeColour(Slot slot, const std::wstring& text)
{
    switch (slot) {
    case Slot::backColor:
        ApplyBackColor(text);
        break;
    case Slot::texts:
        ApplyTextColor(text);
        break;
    case Slot::texts2:
        ApplyText2Color(text);
        break;
    case Slot::shapes:
        ApplyShapeColor(text);
        break;
    case Slot::shapesbrdr:
        ApplyShapeBorderColor(text);
        break;
    }
}

void ColorTheme::storeThemeColour(Slot slot, const std::wstring& text)
{
    core::RegSetValue(HKEY_CURRENT_USER, ColorTheme::ColorsKey(), ui::theme::ValueName(slot), REG_SZ, text);
}

// For the text and shape slots: when the control has no colour of its own, or shows exactly
// Drawn(applied), the applied number comes back, so a system colour stays a system colour; any
// other shown colour, for example one set by setLabelTextColour, comes back as its COLORREF. The
// back colour is read from the form, and a slot outside the switch gives 0.
uint32_t ColorTheme::shownThemeColour(Slot slot)
{
    // As the window shows it: lblText(1) and lblText2(1) for the text colours (which "dark
    // text" and "light text" change), the window and shpInfo(1) for the others. A colour
    // painted by the theme reads back as the number it was given (a system colour as such).
    const auto read = [this, slot](std::optional<COLORREF> shown) {
        const uint32_t applied = applied_[SlotIndex(slot)];
        if (!shown || *shown == Drawn(applied))
            return applied;
        return static_cast<uint32_t>(*shown);
    };
    switch (slot) {
    case Slot::texts:
        return read(ControlForeColor(form_.lblText[1]));
    case Slot::texts2:
        return read(ControlForeColor(form_.lblText2[1]));
    case Slot::backColor:
        return form_.BackColor();
    case Slot::shapes:
        return read(form_.shpInfo[1].fill);
    case Slot::shapesbrdr:
        return read(form_.shpInfo[1].border);
    }
    return 0;
}

// Sets lblText 1 to 47 only and leaves applied_ alone, so shownThemeColour(texts) then reports the
// label's colour unless it equals the applied one.
void ColorTheme::setLabelTextColour(uint32_t colour)
{
    for (size_t i = 1; i <= 47; ++i)
        SetControlForeColor(form_.lblText[i], Drawn(colour));
}

void ColorTheme::showNotice(const std::wstring& text) { form_.showNotice(text); }

// The form takes ownership of the theme as one of its features.
void InstallColorTheme(frmMain& form) { form.addFeature(std::make_unique<ColorTheme>(form)); }

} // namespace app
