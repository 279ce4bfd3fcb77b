// Benchmark (not a test): the window-free routines that read outside input or long lists,
// each at about 1 KB, 64 KB and 1 MB of input. Prints the time of each size and the ratio
// of each step's time to its size step (64 times, then 16 times the input): about 1 when
// the work grows linearly with the input, and it must stay under 2. The machine's load is
// printed beside the figures. Runs natively and under Wine.
#include "core/inidoc.h"
#include "lab/zipwriter.h"
#include "launch/halourl.h"
#include "launch/htmlexport.h"
#include "maps/html2text.h"
#include "maps/mirrorlogic.h"
#include "maps/unzipengine.h"
#include "pinboard/rowmodel.h"
#include "ui/cdlglogic.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One run of a routine on an input of about `bytes`: the setup is not timed, the call is.
struct Run {
    std::function<void()> setup;
    std::function<void()> call;
};

// The best per-call time of three rounds, each repeating the call until the calls have
// taken 100 ms, or the round with the making of the inputs 2 s: a call that answers without
// reading its whole input would otherwise be repeated for as long as inputs can be made.
double Seconds(const std::function<Run(size_t)>& make, size_t bytes)
{
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto roundStart = Clock::now();
        double spent = 0;
        int calls = 0;
        while (spent < 0.1 && Clock::now() - roundStart < std::chrono::seconds(2)) {
            Run run = make(bytes);
            if (run.setup)
                run.setup();
            const auto start = Clock::now();
            run.call();
            spent += std::chrono::duration<double>(Clock::now() - start).count();
            ++calls;
        }
        best = std::min(best, spent / calls);
    }
    return best;
}

std::string LoadAverage()
{
    std::string line;
    std::ifstream file("/proc/loadavg");
    std::getline(file, line);
    if (line.empty()) {
        std::ifstream wine("Z:\\proc\\loadavg");
        std::getline(wine, line);
    }
    return line.empty() ? "unknown" : line;
}

std::wstring Repeat(const std::wstring& piece, size_t bytes)
{
    std::wstring text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    return text;
}

// A mirror page of table rows that never close, but for one at the end.
Run Html2Text(size_t bytes)
{
    auto page = std::make_shared<std::wstring>(L"<html><body>" + Repeat(L"<tr>", bytes) + L"</tr></body></html>");
    return {{}, [page] { maps::HTML2Text(*page, L"", {}); }};
}

// A mirror's index text of many line breaks, searched for a map it does not list.
Run MirrorSearch(size_t bytes)
{
    auto text = std::make_shared<std::wstring>(Repeat(L"a.zip\r\n", bytes));
    return {{}, [text] { maps::IndexListsMap(*text, L"b"); }};
}

// A game summary of red and blue players: each player about 32 bytes of the reply.
Run GameSummary(size_t bytes)
{
    auto s = std::make_shared<launch::GameSummary>();
    s->serverSettings = {L"01.00.09.0620", L"2302", L"16", L"False", L"bloodgulch", L"True", L"Team Play",
                         L"False", L"2", L"CTF", L"True", L"CTF", L"3"};
    s->teamScores = {L"1", L"0"};
    s->gameSettings.assign(16, L"On");
    s->vehicles = {L"Default", L"Default", L"Default"};
    s->serverName = L"Alpha";
    s->address = L"10.0.0.2";
    s->port = L"2302";
    for (size_t n = 0; n < bytes / 32; ++n)
        s->players.push_back({L"Player " + std::to_wstring(n), std::to_wstring(n % 50), n % 2 ? L"Red" : L"Blue"});
    const std::vector<std::wstring> lines = {L"<p>%SERVER_NAME</p>", L"%SERVER_RPLAYERS", L"%SERVER_BPLAYERS",
                                             L"%SERVER_PLAYERS"};
    return {{}, [s, lines] { launch::BuildGameSummaryHtml(lines, *s); }};
}

// An unzip folder that takes every file and keeps nothing.
class NoFolder : public maps::TargetFolder {
    class Nothing : public maps::PendingFile {
        bool write(const char*, std::size_t) override { return true; }
        bool commit(const std::wstring&, bool, maps::zip::DosDateTime) override { return true; }
    };

public:
    Kind kind(const std::vector<std::wstring>&) override { return Kind::Missing; }
    std::optional<maps::zip::DosDateTime> modified(const std::vector<std::wstring>&) override { return std::nullopt; }
    bool makeFolders(const std::vector<std::wstring>&) override { return true; }
    std::unique_ptr<maps::PendingFile> create(const std::vector<std::wstring>&) override
    {
        return std::make_unique<Nothing>();
    }
    std::wstring display(const std::vector<std::wstring>& path) override { return path.empty() ? L"" : path.back(); }
};

class Quiet : public maps::UnzipEvents {
    bool cancel(const std::wstring&) override { return false; }
    long overwritePrompt(const std::wstring&) override { return 100; }
    std::optional<std::string> passwordRequest() override { return std::nullopt; }
    void print(const std::wstring&) override {}
};

// An archive of empty entries (about 100 bytes each with their headers), all but the first
// selected by name.
Run Unzip(size_t bytes)
{
    std::vector<lab::ZipEntrySpec> specs;
    auto include = std::make_shared<std::vector<std::wstring>>();
    for (size_t n = 0; n < std::max<size_t>(bytes / 100, 2); ++n) {
        const std::string name = "maps/entry" + std::to_string(n) + ".map";
        specs.push_back({.name = name, .data = "", .method = 0});
        if (n > 0)
            include->push_back(std::wstring(name.begin(), name.end()));
    }
    auto archive = std::make_shared<std::string>(lab::BuildZip(specs));
    return {{}, [archive, include] {
                maps::zip::MemorySource source(*archive);
                NoFolder folder;
                Quiet events;
                maps::ExtractArchive(source, L"x.zip", {}, *include, folder, events);
            }};
}

class Widths : public pinboard::TextMeasurer {
    double TextWidth(std::wstring_view text, const pinboard::FontKey&) override { return 6.0 * static_cast<double>(text.size()); }
};

class NoEvents : public pinboard::ModelEvents {
    void RaiseQuery(const std::wstring&) override {}
    void RaiseReQuery() override {}
    void RaiseShowMenu() override {}
    void RaiseDurationChange(int32_t&) override {}
};

// A favourites list of rows of about 32 bytes (title, host, game type), the first half
// marked, removed with MultiIzbris.
Run RemoveMarkedRows(size_t bytes)
{
    struct List {
        Widths widths;
        NoEvents events;
        pinboard::RowModel model{widths, events};
    };
    auto list = std::make_shared<List>();
    const int rows = static_cast<int>(std::min<size_t>(bytes / 32, 32767));
    return {[list, rows] {
                list->model.SetControlSize(377, 337);
                for (int n = 1; n <= rows; ++n) {
                    const std::wstring s = std::to_wstring(n);
                    list->model.AddItem(L"CTF", L"", L"10.0.0.1:" + s, L"Server " + s);
                }
                list->model.SelectIndex(1);
                list->model.NačinMultiSelect = 1;
                list->model.MS(std::max(1, rows / 2));
            },
            [list] { list->model.MultiIzbris(); }};
}

// Keys of about 16 bytes written one by one into one section.
Run IniKeys(size_t bytes)
{
    return {{}, [bytes] {
                core::IniDocument doc;
                for (size_t n = 0; n < bytes / 16; ++n)
                    doc.Write(L"1", L"key" + std::to_wstring(n), L"value");
            }};
}

// A halo:// link behind a long run of quotation marks.
Run LinkQuotes(size_t bytes)
{
    auto line = std::make_shared<std::wstring>(Repeat(L"\"", bytes) + L"halo://10.0.0.1:2302/");
    return {{}, [line] { launch::ParseHaloUrl(*line); }};
}

// The open dialog's buffer holding nothing but NULs.
Run DialogNuls(size_t bytes)
{
    auto buffer = std::make_shared<std::wstring>(bytes, L'\0');
    return {{}, [buffer] { ui::cdlg::OpenDialogResult(*buffer); }};
}

} // namespace

int main()
{
    const struct {
        const char* name;
        Run (*make)(size_t);
    } cases[] = {
        {"HTML2Text, unclosed rows", Html2Text},
        {"mirror search, line breaks", MirrorSearch},
        {"game summary, players", GameSummary},
        {"unzip, entries by name", Unzip},
        {"list control, marked rows", RemoveMarkedRows},
        {"INI, keys of one section", IniKeys},
        {"halo:// link, quotes", LinkQuotes},
        {"open dialog, NULs", DialogNuls},
    };
    std::printf("load average before: %s\n", LoadAverage().c_str());
    std::printf("%-28s %11s %11s %11s %9s %9s\n", "input", "1 KB", "64 KB", "1 MB", "64K/1K", "1M/64K");
    std::printf("%-28s %11s %11s %11s %9s %9s\n", "", "", "", "", "/ 64", "/ 16");
    for (const auto& c : cases) {
        double t[3];
        const size_t sizes[3] = {size_t{1} << 10, size_t{1} << 16, size_t{1} << 20};
        for (int i = 0; i < 3; ++i)
            t[i] = Seconds(c.make, sizes[i]);
        std::printf("%-28s %9.3fms %9.3fms %9.3fms %9.2f %9.2f\n", c.name, t[0] * 1e3, t[1] * 1e3, t[2] * 1e3,
                    t[1] / t[0] / 64, t[2] / t[1] / 16);
        std::fflush(stdout);
    }
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return 0;
}
