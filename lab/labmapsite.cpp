// labmapsite: writes a map mirror's content for labmirror.exe: an index page naming one
// archive per map, each archive holding the map's file, and the scenario that serves them.
//
//   labmapsite.exe --folder DIR --maps NAME,NAME,... [--size BYTES] [--rate BYTES_PER_SECOND]
//
// Then `labmirror.exe --scenario DIR\scenario.txt` serves the index at /maps/ and the
// archives at /maps/NAME.zip (at most --rate bytes a second, so a download can be watched).
#include "lab/labhost.h"
#include "lab/mirror.h"
#include "lab/options.h"
#include "lab/zipwriter.h"

#include <windows.h>

#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    using namespace lab;
    Options options = ParseOptions(Arguments(argc, argv), {L"folder", L"maps", L"size", L"rate"});
    LabLog log(L"");
    const int size = options.number(L"size", 2000000, 1, 64 * 1024 * 1024);
    const int rate = options.number(L"rate", 0, 0, 1 << 30);
    if (!options.error.empty() || !options.has(L"folder") || !options.has(L"maps"))
        return Fail(log, L"labmapsite: --folder DIR --maps NAME,... [--size N] [--rate N]" + options.error, 2);
    std::wstring folder = options.text(L"folder");
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';

    std::vector<std::string> names;
    const std::string list = Utf8(options.text(L"maps"));
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty())
            names.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }

    std::string scenario = "/maps/ file=index.html\r\n";
    std::vector<std::pair<std::string, int64_t>> listed;
    uint32_t seed = 1;
    for (const std::string& name : names) {
        ZipEntrySpec entry;
        entry.name = name + ".map";
        entry.data = MapLikeBytes(static_cast<size_t>(size), seed++);
        const std::string archive = BuildZip({entry});
        if (!WriteWholeFile(folder + std::wstring(name.begin(), name.end()) + L".zip", archive))
            return Fail(log, L"labmapsite: cannot write into " + folder, 3);
        listed.emplace_back(name + ".zip", static_cast<int64_t>(archive.size()));
        scenario += "/maps/" + name + ".zip file=" + name + ".zip";
        if (rate > 0)
            scenario += " rate=" + std::to_string(rate);
        scenario += "\r\n";
    }
    if (!WriteWholeFile(folder + L"index.html", PreformattedIndex(listed)) ||
        !WriteWholeFile(folder + L"scenario.txt", scenario))
        return Fail(log, L"labmapsite: cannot write into " + folder, 3);
    return 0;
}
