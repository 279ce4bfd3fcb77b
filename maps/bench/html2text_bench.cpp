// Prints the time HTML2Text takes on index pages of both lab shapes and on one long comment
// full of ">", at 1, 2 and 4 MB, to show that it grows linearly (not a test).
#include "lab/mirror.h"
#include "maps/cp1252.h"
#include "maps/html2text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// An index page naming enough archives to reach about `bytes`.
std::string Listing(bool table, size_t bytes)
{
    std::vector<std::pair<std::string, int64_t>> files;
    for (size_t j = 0; j < bytes / 120; ++j)
        files.emplace_back("map" + std::to_string(j) + ".zip", static_cast<int64_t>(1000 + j));
    return table ? lab::TableIndex(files) : lab::PreformattedIndex(files);
}

std::string Comment(size_t bytes)
{
    std::string page = "<html><body>start <!-- ";
    while (page.size() < bytes)
        page += "a > b -> c >> ";
    return page + " --> end</body></html>";
}

// The best of five runs: the build machine is shared, and one run is a few milliseconds.
double Seconds(const std::string& page)
{
    const std::wstring text = maps::DecodeCp1252(page);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const std::wstring out = maps::HTML2Text(text, L"", [] { return true; });
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(end - start).count());
    }
    return best;
}

} // namespace

int main()
{
    std::printf("%-14s %10s %10s %10s %12s\n", "page", "~1 MB", "~2 MB", "~4 MB", "4 MB / 1 MB");
    for (int shape = 0; shape < 3; ++shape) {
        double t[3];
        for (int i = 0; i < 3; ++i) {
            const size_t bytes = (size_t{1} << 20) << i;
            const std::string page = shape == 0 ? Listing(false, bytes) : shape == 1 ? Listing(true, bytes) : Comment(bytes);
            t[i] = Seconds(page);
        }
        std::printf("%-14s %9.3fs %9.3fs %9.3fs %12.2f\n", shape == 0 ? "preformatted" : shape == 1 ? "table" : "long comment",
                    t[0], t[1], t[2], t[2] / t[0]);
    }
    std::ifstream load("/proc/loadavg");
    std::string line;
    std::getline(load, line);
    if (line.empty()) {
        std::ifstream wineLoad("Z:\\proc\\loadavg");
        std::getline(wineLoad, line);
    }
    std::printf("load average: %s\n", line.empty() ? "unknown" : line.c_str());
    return 0;
}
