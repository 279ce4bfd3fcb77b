// The colour theme of the main window: LoadColors reads the five theme colours from the
// settings (writing the default of any that is missing) and ApplyColors paints them onto the
// window's panels, labels, check boxes, lists, grid, favourites list and command buttons.
// The colour button opens the theme editor, which applies and stores one colour at a time
// through this feature.
#pragma once

#include "app/frmMain.h"
#include "ui/frmcolors.h"
#include "ui/themelogic.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace app {

class ColorTheme final : public Feature, public ui::ThemeHost {
public:
    explicit ColorTheme(frmMain& form);
    ~ColorTheme() override;

    void LoadColors();
    void ApplyColors(const std::wstring& backColor, const std::wstring& shapes, const std::wstring& shapesbrdr,
                     const std::wstring& texts, const std::wstring& texts2);
    void ApplyBackColor(const std::wstring& colour);
    void ApplyTextColor(const std::wstring& colour);
    void ApplyText2Color(const std::wstring& colour);
    void ApplyShapeColor(const std::wstring& colour);
    void ApplyShapeBorderColor(const std::wstring& colour);

    // The favourites list control takes its five theme colours by property name
    // ("BackgroundColor", "TitleTextColor", "SelectedTitleTextColor",
    // "SelectedHostNameTextColor", "SelectedHostNameBackColor") as colour texts; by default
    // they go to the main window's list.
    std::function<void(const wchar_t* property, const std::wstring& colourText)> favouritesColour;

    ui::frmColors& colorsWindow() { return *frmColors_; }

    // The key the theme lives under ("Colors" of the settings); tests give each program
    // its own.
    static std::wstring ColorsKey();
    static void SetColorsKey(const std::wstring& key);

    // ui::ThemeHost: what the theme editor uses.
    void applyThemeColour(ui::theme::Slot slot, const std::wstring& colourText) override;
    void storeThemeColour(ui::theme::Slot slot, const std::wstring& colourText) override;
    uint32_t shownThemeColour(ui::theme::Slot slot) override;
    void setLabelTextColour(uint32_t colour) override;
    void showNotice(const std::wstring& text) override;

private:
    void cmdColors_Click();

    frmMain& form_;
    std::unique_ptr<ui::frmColors> frmColors_;
    // The colour number each slot's applier painted last (system colours as numbers).
    std::array<uint32_t, 5> applied_{};
};

void InstallColorTheme(frmMain& form);

} // namespace app
