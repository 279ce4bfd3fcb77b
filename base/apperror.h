// A numbered run-time error: what a failing step raises to the handler that traps it.
// Handlers show "Error # " with the number and description, or go on, as each decides.
// Layers raise base::Error; ToAppError gives the number and text a trap shows for it.
#pragma once

#include "base/error.h"

#include <stdexcept>
#include <string>

namespace base {

class AppError : public std::runtime_error {
public:
    AppError(long number, std::wstring description)
        : std::runtime_error(Utf8(description)), number_(number), description_(std::move(description))
    {
    }
    long number() const { return number_; }
    const std::wstring& description() const { return description_; }

private:
    long number_;
    std::wstring description_;
};

// Error numbers the program tests for by value.
inline constexpr long kErrConnectionReset = 10054; // also the socket error number
inline constexpr long kErrFileAccess = 75;

// The run-time error a trap shows for a layer's failure: 9 for an index out of range, 13
// for no number, 6 for a number too large, 75 for a file, the socket's own number and text
// for a socket.
AppError ToAppError(const Error& error);

} // namespace base
