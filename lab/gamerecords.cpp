#include "lab/gamerecords.h"

namespace lab {

std::vector<GameStartRecord> GameStartRecords(const std::string& text)
{
    std::vector<GameStartRecord> records;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        if (line == "[start]")
            records.emplace_back();
        else if (const auto equals = line.find('='); equals != std::string::npos && !records.empty())
            records.back()[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return records;
}

} // namespace lab
