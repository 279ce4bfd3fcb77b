/*
 * Maps a layer's fault to the numbered error a trap shows. Socket faults, and any fault not
 * listed, keep the error's own code and description.
 */
#include "base/apperror.h"

namespace base {

AppError ToAppError(const Error& error)
{
    switch (error.fault()) {
    case Fault::IndexOutOfRange:
        return AppError(9, L"Subscript out of range");
    case Fault::NotANumber:
        return AppError(13, L"Type mismatch");
    case Fault::NumberTooLarge:
        return AppError(6, L"Overflow");
    case Fault::FileAccess:
        return AppError(kErrFileAccess, L"Path/file access error");
    case Fault::Socket:
        break;
    }
    return AppError(error.code(), error.description());
}

} // namespace base
