// What went wrong inside a layer, said in that layer's own terms. Layers raise base::Error;
// only the edge that shows a failure to the user turns it into a numbered run-time error
// (base/apperror.h).
#pragma once

#include <stdexcept>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class Fault {
    IndexOutOfRange, // an index outside what a list holds
    NotANumber,      // text read as a number is none
    NumberTooLarge,  // a number outside the range that must hold it
    FileAccess,      // a file that cannot be opened, read or written
    Socket,          // a socket failure; code() is the socket error number
};

class Error : public std::runtime_error {
public:
    // description: what went wrong, for a log or a developer (what() carries it as UTF-8).
    Error(Fault fault, const std::wstring& description, long code = 0);
    Fault fault() const { return fault_; }
    long code() const { return code_; }
    const std::wstring& description() const { return description_; }

private:
    Fault fault_;
    long code_;
    std::wstring description_;
};

// Wide text as UTF-8 (UTF-16 or UTF-32 wide characters, as the compiler has them).
std::string Utf8(const std::wstring& text);

// UTF-8 bytes as wide text; a byte that does not start a whole, shortest, valid sequence
// becomes U+FFFD.
std::wstring FromUtf8(std::string_view bytes);

// The UTF-8 sequence `bytes` starts with: its code point and its length in bytes. No code
// point when it is no whole, shortest, valid sequence; then `length` is what a reader skips:
// the whole sequence when it is complete (too long a form, a surrogate, beyond U+10FFFF),
// else the first byte. Needs at least one byte.
struct Utf8Sequence {
    std::optional<char32_t> point;
    std::size_t length = 1;
};
Utf8Sequence FirstUtf8Sequence(std::string_view bytes);

// Appends one code point (at most U+10FFFF) as the platform's wide characters hold it: two
// UTF-16 units above U+FFFF where they are 16 bits wide.
void AppendCodePoint(std::wstring& text, char32_t point);

} // namespace base
