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

    // The controls beyond text. An exchange over a window without such
    // controls fails the exchange.
    // Check boxes: BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2.
    [[nodiscard]] virtual int GetCheck(int controlId) { return Unsupported(controlId); }
    virtual void SetCheck(int controlId, int state) { (void)Unsupported(controlId, state); }
    // The group of radio buttons that starts at the control: the index of the
    // checked one, -1 for none.
    [[nodiscard]] virtual int GetRadioIndex(int firstId) { return Unsupported(firstId); }
    virtual void SetRadioIndex(int firstId, int index) { (void)Unsupported(firstId, index); }
    // Drop-down lists: the selected index, -1 for none; the selected text;
    // selecting the first item that starts with a text (-1 when none does).
    [[nodiscard]] virtual int GetCurSel(int controlId) { return Unsupported(controlId); }
    virtual void SetCurSel(int controlId, int index) { (void)Unsupported(controlId, index); }
    [[nodiscard]] virtual std::string GetSelectedText(int controlId) {
        (void)Unsupported(controlId);
        return {};
    }
    virtual int SelectString(int controlId, const std::string& prefix) {
        (void)prefix;
        return Unsupported(controlId);
    }
    // Sliders and spin buttons: the position.
    [[nodiscard]] virtual int GetPos(int controlId) { return Unsupported(controlId); }
    virtual void SetPos(int controlId, int position) { (void)Unsupported(controlId, position); }

    [[noreturn]] void Fail() { throw DataExchangeFailure(); }

private:
    [[noreturn]] int Unsupported(int controlId, int = 0) {
        PrepareEditCtrl(controlId);
        Fail();
    }
};
