// mUnzip: the one procedure that runs the zip reader for a cUnzip, and the call-backs that
// turn the run's notices into the wrapper's events.
#pragma once

#include "maps/cunzip.h"
#include "maps/munzipnames.h"

#include <string>
#include <vector>

namespace maps::mUnzip {

// Returned when a run is asked for while another is under way.
inline constexpr long kUnzipBusy = 81;

// What one run does: list the archive, or extract into `unzipFolder`.
struct RunRequest {
    bool listOnly = false;
    std::wstring zipFile;
    std::wstring unzipFolder;
    std::vector<std::wstring> includeNames; // "/" separated entry paths; empty: all
};

// Runs the reader with `wrapper` as the current wrapper, whose events the call-backs
// raise; returns the run's result code (0 success).
long VBUnzip(cUnzip& wrapper, const UnzipOptions& options, const RunRequest& request);

// The wrapper of the last run, kept after a run that succeeded; none after a failed one.
const cUnzip* CurrentWrapper();

// The call-backs' effects, for the wrapper of the run under way.
class Callbacks : public UnzipEvents {
public:
    explicit Callbacks(cUnzip& wrapper) : wrapper_(wrapper) {}
    bool cancel(const std::wstring& entryName) override;           // the service call-back
    long overwritePrompt(const std::wstring& filePath) override;   // the replace call-back
    std::optional<std::string> passwordRequest() override;         // the password call-back
    void print(const std::wstring& text) override;                 // the print call-back
    bool pump() override;                                           // the wrapper's Pump
    void directoryEntry(const ListedEntry& entry);                  // the directory-entry call-back

private:
    cUnzip& wrapper_;
    bool passwordCancelled_ = false;
};

// The password as handed to the reader: blanks trimmed from both ends, in the system's
// ANSI code page, at most 254 bytes.
std::string PasswordBytes(const std::wstring& password);

} // namespace maps::mUnzip
