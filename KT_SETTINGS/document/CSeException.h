#pragma once
// A processor or system fault of the program as an exception: the fault's
// code in the system's numbering and the address it happened at.

#include "platform/mfc/CException.h"

#include <cstdint>
#include <string>

// The names of the fault codes the text knows; null for any other code.
[[nodiscard]] const char* SeExceptionName(std::uint32_t code);

class CSeException : public CException {
public:
    CSeException(std::uint32_t code, std::uintptr_t address) : m_code(code), m_address(address) {}

    [[nodiscard]] std::uint32_t GetSeCode() const { return m_code; }
    [[nodiscard]] std::uintptr_t GetSeAddress() const { return m_address; }

    // "Exception NAME (0xcode) at address 0x...." with the address in full
    // width; "Unknown exception." and FALSE for a code without a name.
    BOOL GetErrorMessage(std::string& text, UINT* helpContext = nullptr) const;
    // FALSE, with an empty buffer, when the text does not fit.
    BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const override;
    [[nodiscard]] const char* what() const noexcept override { return "structured exception"; }

private:
    std::uint32_t m_code;
    std::uintptr_t m_address;
};
