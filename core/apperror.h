// A numbered run-time error: what a failing step raises to the handler that traps it.
// Handlers show "Error # " with the number and description, or go on, as each decides.
#pragma once

#include <stdexcept>
#include <string>

namespace core {

class AppError : public std::runtime_error {
public:
    AppError(long number, std::wstring description)
        : std::runtime_error("application error"), number_(number), description_(std::move(description))
    {
    }
    long number() const { return number_; }
    const std::wstring& description() const { return description_; }

private:
    long number_;
    std::wstring description_;
};

// Error numbers the program tests for by value.
inline constexpr long kErrConnectionReset = 10054;
inline constexpr long kErrFileAccess = 75;

} // namespace core
