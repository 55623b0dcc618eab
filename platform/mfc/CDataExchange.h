#pragma once
// Moves values between a dialog's controls and the program's variables, in
// the direction the exchange was made for. The window layer implements the
// control access; the conversions above it are plain code.

#include <exception>
#include <string>

// Thrown by Fail: the dialog stays open with the focus on the failing control.
class DataExchangeFailure : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "data exchange failed"; }
};

class CDataExchange {
public:
    explicit CDataExchange(bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate) {}
    virtual ~CDataExchange() = default;

    // True: from the controls into the variables; false: the other way.
    const bool m_bSaveAndValidate;

    [[nodiscard]] virtual std::string GetControlText(int controlId) = 0;
    virtual void SetControlText(int controlId, const std::string& text) = 0;
    // Marks the control that Fail leaves the focus on.
    virtual void PrepareEditCtrl(int controlId) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;

    [[noreturn]] void Fail() { throw DataExchangeFailure(); }
};
