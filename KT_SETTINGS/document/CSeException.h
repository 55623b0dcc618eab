#pragma once
// A processor or system fault of the program as an exception: the fault's
// code in the system's numbering and the address it happened at.

#include "platform/mfc/CException.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The names of the fault codes the text knows; null for any other code.
[[nodiscard]] const char* SeExceptionName(std::uint32_t code);

// The fault's text into the buffer, terminated and cut to its room; its
// length. Safe in a signal handler.
std::size_t FormatSeText(std::uint32_t code, std::uintptr_t address, char* buffer, std::size_t room);

class CSeException : public CException {
public:
    CSeException(std::uint32_t code, std::uintptr_t address) : m_code(code), m_address(address) {}

    [[nodiscard]] std::uint32_t GetSeCode() const { return m_code; }
    [[nodiscard]] std::uintptr_t GetSeAddress() const { return m_address; }

    // "Exception NAME (0xcode) at address 0x...." with eight hexadecimal
    // digits each, more where the address needs them; "Unknown exception."
    // and FALSE for a code without a name.
    BOOL GetErrorMessage(std::string& text, UINT* helpContext = nullptr) const;
    // FALSE, with an empty buffer, when the text does not fit.
    BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const override;
    // The text in a message box of the type (a box type of the windows'
    // numbering; there is no help here, so the help id is not used); the
    // button chosen. Drawn by the windows' library, which defines it.
    int ReportError(UINT type = 0, UINT helpId = 0) const;
    [[nodiscard]] const char* what() const noexcept override { return "structured exception"; }

private:
    std::uint32_t m_code;
    std::uintptr_t m_address;
};
