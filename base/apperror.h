// A numbered run-time error: what a failing step raises to the handler that traps it.
// Handlers show "Error # " with the number and description, or go on, as each decides.
// Layers raise base::Error; ToAppError gives the number and text a trap shows for it.
#pragma once

#include "base/error.h"

#include <new>
#include <optional>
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

// Runs one step of a handler and gives the error its trap sees, or nothing when the step
// ends normally: a numbered error as it is, a layer's failure through ToAppError, running
// out of memory as 7, any other failure as 5 (with the text it carries, when it has one,
// read as UTF-8 as base::Error writes it).
template <typename Step>
std::optional<AppError> RunTrapped(Step&& step)
{
    try {
        step();
        return std::nullopt;
    } catch (const AppError& e) {
        return e;
    } catch (const Error& e) {
        return ToAppError(e);
    } catch (const std::bad_alloc&) {
        return AppError(7, L"Out of memory");
    } catch (const std::exception& e) {
        return AppError(5, FromUtf8(e.what()));
    } catch (...) {
        return AppError(5, L"Invalid procedure call or argument");
    }
}

} // namespace base
