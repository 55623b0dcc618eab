#pragma once
// Base of the suite's exceptions. They are thrown by value and caught by
// reference; GetErrorMessage copies the text into a caller's buffer.

#include "platform/WinTypes.h"

#include <exception>

class CException : public std::exception {
public:
    ~CException() override = default;

    // Copies at most size - 1 characters of the message and terminates the
    // buffer; FALSE, and the buffer untouched, when there is no message.
    virtual BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const = 0;
};
