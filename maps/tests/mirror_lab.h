// The lab's HTTP mirror for a test: started with a scenario of the test's own, on a port the
// system gives, stopped when the object goes.
#pragma once

#include "testsupport/test_support.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mapstest {

class MirrorLab {
public:
    // `scenario`: rule lines (see lab/README.md); empty serves the built-in content.
    // `files`: (name, bytes) written beside the scenario first.
    explicit MirrorLab(const std::string& scenario = {},
                       const std::vector<std::pair<std::wstring, std::string>>& files = {});
    std::wstring url(const std::wstring& path) const;
    std::string log() const;
    // Waits until the log holds `text` (the mirror logs a request as it arrives).
    bool logShows(const std::string& text, unsigned milliseconds = 10000) const;
    const testsupport::ScratchFolder& folder() const { return folder_; }
    int port() const { return port_; }

private:
    testsupport::ScratchFolder folder_;
    std::unique_ptr<testsupport::LabProcess> process_;
    int port_ = 0;
};

// Makes requests to everything but loopback go to a proxy that is not there, as a machine
// whose environment names a proxy would.
void UseDeadProxy();

} // namespace mapstest
