#pragma once
// The exception for fatal failures of the program log and of the library's set-up.

#include "platform/mfc/CException.h"

#include <string>

class CUtilitiesException : public CException {
public:
    CUtilitiesException() = default;
    explicit CUtilitiesException(std::string message) : m_strMessage(std::move(message)) {}

    void SetErrorMessage(std::string message) { m_strMessage = std::move(message); }
    [[nodiscard]] std::string GetErrorMessage() const { return m_strMessage; }
    BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const override;

    [[nodiscard]] const char* what() const noexcept override { return m_strMessage.c_str(); }

private:
    std::string m_strMessage;
};
