// Text widths for tests: 6 pixels a character, 7 in bold, so every position is exact.
#pragma once

#include <string>
#include <vector>

#include "pinboard/rowmodel.h"

namespace pinboard_test {

class FixedMeasurer : public pinboard::TextMeasurer {
public:
    double TextWidth(std::wstring_view text, const pinboard::FontKey& font) override
    {
        return static_cast<double>(text.size()) * (font.bold ? 7 : 6);
    }
};

// Records the events in the order they come.
class RecordedEvents : public pinboard::ModelEvents {
public:
    std::vector<std::wstring> log;
    void RaiseQuery(const std::wstring& gameType) override { log.push_back(L"Query:" + gameType); }
    void RaiseReQuery() override { log.push_back(L"ReQuery"); }
    void RaiseShowMenu() override { log.push_back(L"ShowMenu"); }
    void RaiseDurationChange(int32_t& total) override { log.push_back(L"DurationChange:" + std::to_wstring(total)); }
};

} // namespace pinboard_test
