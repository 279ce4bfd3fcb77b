// Command lines and log lines of the lab programs.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

struct Options {
    std::map<std::wstring, std::wstring> values; // option name without "--" -> value
    std::wstring error;                          // empty when the command line was understood

    bool has(const std::wstring& name) const { return values.count(name) != 0; }
    std::wstring text(const std::wstring& name, const std::wstring& fallback = {}) const;
    // The option as a whole number in [low, high]; `fallback` when absent. A value that is not
    // such a number sets `error`.
    int number(const std::wstring& name, int fallback, int low, int high);
};

// "--name value" pairs; every name must be one of `known`.
Options ParseOptions(const std::vector<std::wstring>& arguments, const std::vector<std::wstring>& known);

// Bytes as one readable log line: printable ASCII as is, "\" as "\\", anything else as \xHH.
std::string EscapeBytes(std::string_view bytes);

// UTF-8 of a wide text (for log lines).
std::string Utf8(std::wstring_view text);

} // namespace lab
