#pragma once
// The fake game appends one record a start to "haloce.run.txt" beside itself: a "[start]"
// line, then key=value lines (pid, commandline, folder, priority, priority_class, seconds).
#include <map>
#include <string>
#include <vector>

namespace lab {

using GameStartRecord = std::map<std::string, std::string>;

// The records of a run file's text, oldest first. Lines before the first "[start]" and
// lines without "=" are passed over.
std::vector<GameStartRecord> GameStartRecords(const std::string& text);

} // namespace lab
